#include "skyview/sky_view.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "astro/sidereal.h"
#include "state/state.h"
#include "screen/projection.h"
#include "screen/screen_layer.h"

namespace {

constexpr int kUp = 72, kDown = 80, kLeft = 75, kRight = 77;
constexpr double kObliquity = 23.4393;  // degrees, about 1991

class SkyViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetSimulationState();
    obliquity.sinObliquity = std::sin(kObliquity / 57.29578);
    obliquity.cosObliquity = std::cos(kObliquity / 57.29578);
    screenLayer.pixelAspect = 1.0f;
    skyView.panLon = skyView.panLat = 0.0f;
    EarthView();
  }
  static void EarthView() {
    state.viewMode = 2;
    state.skyMode = true;
    state.planetMode = false;
    state.globeMode = false;
    state.trackedObject = 0;
  }
  static void SpaceView() {
    state.viewMode = 1;
    state.skyMode = false;
    state.planetMode = false;
  }
};

TEST_F(SkyViewTest, EarthViewZoomLadderAndItsEnds) {
  // Wider from the standard width: 64 -> 96 ("min"), then the limit.
  state.fieldScale = 64.0f;
  EXPECT_FALSE(ZoomStep(kDown));
  EXPECT_FLOAT_EQ(state.fieldScale, 96.0f);
  EXPECT_EQ(menuBar.magnificationText, "min");
  EXPECT_TRUE(ZoomStep(kDown));
  EXPECT_FLOAT_EQ(state.fieldScale, 96.0f);

  // Narrower: 96 -> 64 -> 32 -> 16 -> 8 -> 4, then the limit of the Earth View.
  const struct {
    float scale;
    const char* text;
  } ladder[] = {{64, "0.5"}, {32, "1X"}, {16, "2X"}, {8, "4X"}, {4, "8X"}};
  for (const auto& rung : ladder) {
    EXPECT_FALSE(ZoomStep(kUp)) << rung.scale;
    EXPECT_FLOAT_EQ(state.fieldScale, rung.scale);
    EXPECT_EQ(menuBar.magnificationText, rung.text);
  }
  EXPECT_TRUE(ZoomStep(kUp));
  EXPECT_FLOAT_EQ(state.fieldScale, 4.0f);
  EXPECT_EQ(state.magnification, 32);
}

TEST_F(SkyViewTest, ZoomScalesThePanWithTheField) {
  state.fieldScale = 96.0f;
  skyView.panLon = 3.0f;
  skyView.panLat = -6.0f;
  ZoomStep(kUp);  // 96 -> 128 (pan x 128/96) -> 64 (pan x 1/2)
  EXPECT_FLOAT_EQ(state.fieldScale, 64.0f);
  EXPECT_NEAR(skyView.panLon, 2.0f, 1e-5);
  EXPECT_NEAR(skyView.panLat, -4.0f, 1e-5);
}

TEST_F(SkyViewTest, SmallestFieldPerView) {
  const struct {
    uint8_t mode;
    bool sky, planet, globe;
    uint8_t tracked;
    float expected;
  } cases[] = {
      {5, false, true, true, 0, 16.0f},        {4, true, true, false, 5, 0.0625f},
      {4, true, true, false, 4, 0.03125f},     {3, false, true, false, 5, 1.0f / 1024},
      {4, true, false, false, 10, 2.0f},       {4, true, false, false, 11, 2.0f},
      {2, true, false, false, 0, 4.0f},        {1, false, false, false, 0, 1.0f / 256},
  };
  for (const auto& c : cases) {
    state.viewMode = c.mode;
    state.skyMode = c.sky;
    state.planetMode = c.planet;
    state.globeMode = c.globe;
    state.trackedObject = c.tracked;
    EXPECT_FLOAT_EQ(MinimumFieldScale(), c.expected) << int(c.mode) << " " << int(c.tracked);
  }
}

TEST_F(SkyViewTest, SpaceViewZoomsToItsFloorAndTheTinyScaleFloor) {
  SpaceView();
  state.fieldScale = 1.0f / 128;
  EXPECT_FALSE(ZoomStep(kUp));
  EXPECT_FLOAT_EQ(state.fieldScale, 1.0f / 256);
  EXPECT_EQ(menuBar.magnificationText, "8kX");
  EXPECT_TRUE(ZoomStep(kUp));

  // A planet-centred space view goes to 1/1024, where the 0.00098 floor holds it.
  state.viewMode = 3;
  state.planetMode = true;
  state.fieldScale = 1.0f / 512;
  EXPECT_FALSE(ZoomStep(kUp));
  EXPECT_FLOAT_EQ(state.fieldScale, 1.0f / 1024);
  EXPECT_TRUE(ZoomStep(kUp));
}

TEST_F(SkyViewTest, TurnStopsAtThePolesAndWrapsRightAscension) {
  state.viewLat = 88.0f;
  EXPECT_FALSE(TurnStep(kUp, 5));
  EXPECT_FLOAT_EQ(state.viewLat, 90.0f);
  EXPECT_TRUE(TurnStep(kUp, 5));
  EXPECT_FLOAT_EQ(state.viewLat, 90.0f);

  state.viewLat = -87.0f;
  EXPECT_FALSE(TurnStep(kDown, 5));
  EXPECT_FLOAT_EQ(state.viewLat, -90.0f);
  EXPECT_TRUE(TurnStep(kDown, 1));

  state.viewLon = 2.0f;
  TurnStep(kLeft, 5);
  EXPECT_FLOAT_EQ(state.viewLon, 357.0f);
  TurnStep(kRight, 5);
  TurnStep(kRight, 5);
  EXPECT_FLOAT_EQ(state.viewLon, 7.0f);
  for (int i = 0; i < 1000; ++i) TurnStep(kLeft, 5);  // a long pan stays in range
  EXPECT_GE(state.viewLon, 0.0f);
  EXPECT_LT(state.viewLon, 360.0f);
}

TEST_F(SkyViewTest, UpMovesNorthInBothViews) {
  state.viewLat = 10.0f;
  TurnStep(kUp, 5);
  EXPECT_FLOAT_EQ(state.viewLat, 15.0f);  // declination grows
  SpaceView();
  state.viewLat = 10.0f;
  TurnStep(kUp, 5);
  EXPECT_FLOAT_EQ(state.viewLat, 5.0f);  // the negated latitude shrinks
  EXPECT_EQ(menuBar.latitudeText, std::string("5\xF8S"));
}

TEST_F(SkyViewTest, DirectionTexts) {
  const struct {
    float ra;
    const char* text;
  } ras[] = {{359.99f, "0h00"}, {90.0f, "6h00"}, {7.6f, "0h30"}, {187.5f, "12h30"}, {76.75f, "5h07"}};
  for (const auto& r : ras) {
    state.viewLon = r.ra;
    LongitudeText();
    EXPECT_EQ(menuBar.longitudeText, r.text) << r.ra;
  }
  const struct {
    float dec;
    const char* text;
  } decs[] = {{-12.34f, "12.3S"}, {51.0f, "51.0N"}, {0.0f, "0\xF8"}, {-90.0f, "90.0S"}};
  for (const auto& d : decs) {
    state.viewLat = d.dec;
    LatitudeText();
    EXPECT_EQ(menuBar.latitudeText, d.text) << d.dec;
  }
  SpaceView();
  state.viewLat = -10.0f;  // negated: 10 degrees north
  state.viewLon = 90.0f;   // longitude + 180
  LatitudeText();
  LongitudeText();
  EXPECT_EQ(menuBar.latitudeText, std::string("10\xF8N"));
  EXPECT_EQ(menuBar.longitudeText, std::string("270\xF8"));
  EXPECT_FLOAT_EQ(state.centreLon, 90.0f);
  EXPECT_NEAR(state.sinCentreLon, 1.0, 1e-6);
}

// Right ascension and declination against an independent rotation of the unit vector.
TEST_F(SkyViewTest, ViewCentreIsTheEclipticFormOfTheEquatorialDirection) {
  const double eps = kObliquity / 57.29578;
  for (float dec = -80.0f; dec <= 80.0f; dec += 20.0f) {
    for (float ra = 0.0f; ra < 360.0f; ra += 30.0f) {
      state.viewLat = dec;
      state.viewLon = ra;
      UpdateViewCentre();
      const double a = ra / 57.29578, d = dec / 57.29578;
      const double x = std::cos(d) * std::cos(a);
      const double y = std::cos(d) * std::sin(a) * std::cos(eps) + std::sin(d) * std::sin(eps);
      const double z = -std::cos(d) * std::sin(a) * std::sin(eps) + std::sin(d) * std::cos(eps);
      const double lon = std::atan2(y, x) * 57.29578;
      const double lat = std::asin(z) * 57.29578;
      double dl = std::fmod(state.centreLon - 180.0 - lon + 720.0, 360.0);
      if (dl > 180.0) dl -= 360.0;
      EXPECT_NEAR(dl, 0.0, 2e-3) << ra << " " << dec;
      EXPECT_NEAR(-state.centreLat, lat, 2e-3) << ra << " " << dec;
      EXPECT_NEAR(state.sinCentreLat, std::sin(state.centreLat / 57.29578), 1e-9);
    }
  }
}

TEST_F(SkyViewTest, PoleDeclinationKeepsTheCentreDefined) {
  state.viewLat = -90.0f;
  state.viewLon = 0.0f;
  UpdateViewCentre();
  EXPECT_TRUE(std::isfinite(state.centreLon));
  // The south celestial pole lies at ecliptic longitude 270, latitude -(90 - obliquity);
  // centreLat holds the negated latitude, centreLon the longitude + 180.
  EXPECT_NEAR(state.centreLat, 90.0 - kObliquity, 0.15);
  EXPECT_NEAR(state.centreLon, 90.0, 0.5);
}

TEST_F(SkyViewTest, AimAtTheSun) {
  // The Earth on the -x axis: the Sun at ecliptic longitude 0.
  state.planetX[3] = -150.0;
  state.planetY[3] = state.planetZ[3] = 0.0;
  AimAtBody(11);
  EXPECT_NEAR(std::fmod(state.viewLon + 180.0, 360.0) - 180.0, 0.0, 1e-3);
  EXPECT_NEAR(state.viewLat, 0.0, 1e-3);
  // A quarter of a year later: longitude 90, so RA 6h and declination +obliquity.
  state.planetX[3] = 0.0;
  state.planetY[3] = -150.0;
  AimAtBody(11);
  EXPECT_NEAR(state.viewLon, 90.0, 1e-3);
  EXPECT_NEAR(state.viewLat, kObliquity, 1e-3);
  EXPECT_EQ(menuBar.longitudeText, "6h00");
}

TEST_F(SkyViewTest, TopocentricShiftIsOneEarthRadiusTowardsTheSite) {
  state.ticksPerDay = 2400;
  state.timeTicks = 1000000000 / 2400 * 2400 + 1200;  // noon
  state.planetX[3] = 150.0;  // Sun on the -x side
  state.planetY[3] = state.planetZ[3] = 0.0;
  const double r = 0.006378;

  // From the north pole the site lies towards the celestial pole, whatever the hour.
  state.siteLatitude = 900;
  double x = 0, y = 0, z = 0;
  TopocentricCorrection(x, y, z);
  EXPECT_NEAR(x, 0.0, 1e-6);
  EXPECT_NEAR(y, -r * 0.398, 1e-6);
  EXPECT_NEAR(z, -r * 0.917, 1e-6);

  // On the equator at Greenwich at noon, the site faces the Sun: a vector pointing
  // at the Sun gets shorter by one Earth radius.
  state.siteLatitude = 0;
  state.siteLongitude = 0;
  x = -150.0, y = 0.0, z = 0.0;
  TopocentricCorrection(x, y, z);
  EXPECT_NEAR(std::sqrt(x * x + y * y + z * z), 150.0 - r, 1e-5);

  // Half a day later it faces away.
  state.timeTicks += 1200;
  x = -150.0, y = 0.0, z = 0.0;
  TopocentricCorrection(x, y, z);
  EXPECT_NEAR(std::sqrt(x * x + y * y + z * z), 150.0 + r, 1e-5);
}

}  // namespace
