// The Earth View of 25 December 2026, 22:00 at the default site, at the narrowest field on
// where the planetary theory puts Uranus: with --precise the planet stands just below the centre; with
// the mean elements, which are fitted to 1980-2004, it stands almost a degree to the west.
#include <gtest/gtest.h>

#include <cmath>

#include "astro/precise_planets.h"
#include "skyview/sky_scene.h"
#include "support/golden.h"

namespace {

constexpr double kDegrees = 180.0 / 3.14159265358979323846;

void NightOf2026() {
  skyscene::NightOf1991();
  state.baseYear = 2026;
  state.month = 12;
  state.day = 25;
  SetYearTable(2026);
  ComputePlanetElements(1, 9);
  for (int k = 1; k <= 9; ++k) PlanetState(k, false);
}

// Right ascension and declination (degrees) of planet k from the Earth, from the state vectors.
void Geocentric(int k, float& ra, float& dec) {
  const double x = state.planetX[k] - state.planetX[3], y = state.planetY[k] - state.planetY[3];
  const double z = state.planetZ[k] - state.planetZ[3];
  const double ye = y * obliquity.cosObliquity - z * obliquity.sinObliquity, ze = y * obliquity.sinObliquity + z * obliquity.cosObliquity;
  ra = static_cast<float>(std::fmod(std::atan2(ye, x) * kDegrees + 360.0, 360.0));
  dec = static_cast<float>(std::atan2(ze, std::hypot(x, ye)) * kDegrees);
}

class PreciseSky : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(skyscene::StartSky(skyscene::Display::kVga, &error)) << error;
    precise.precisePlanets = true;
    NightOf2026();
    Geocentric(7, uranusRa, uranusDec);
  }
  void TearDown() override { precise.precisePlanets = false; }
  void Compose(bool preciseOn) {
    precise.precisePlanets = preciseOn;
    NightOf2026();
    state.viewLon = uranusRa;
    state.viewLat = uranusDec + 0.25f;  // Uranus a little below the centre's cross
    state.fieldScale = 4.0f;
    skyscene::ComposeEarthView();
  }
  float uranusRa = 0, uranusDec = 0;
};

TEST_F(PreciseSky, UranusTonightWithTheTheory) {
  Compose(true);
  EXPECT_SCREEN_MATCHES_GOLDEN(golden::GoldenPath("sky_uranus_2026_precise.png"));
}

TEST_F(PreciseSky, UranusTonightFromTheMeanElements) {
  Compose(false);
  float ra = 0, dec = 0;
  Geocentric(7, ra, dec);
  EXPECT_GT(std::fabs(ra - uranusRa), 0.8f);  // about 0.95 degree in longitude tonight
  EXPECT_SCREEN_MATCHES_GOLDEN(golden::GoldenPath("sky_uranus_2026_mean.png"));
}

}  // namespace
