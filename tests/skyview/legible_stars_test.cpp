#include "skyview/legible_stars.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "sky_scene.h"

namespace {

struct DrawnStar {
  int32_t x, y;
  int magnitude;
};
std::vector<DrawnStar> drawn;
void Collect(int32_t x, int32_t y, int magnitude) { drawn.push_back({x, y, magnitude}); }

// London (51.5 N, 0.1 W) at 21:00 UT on 3 January 2027, the Earth View as the London replay
// has it.
void LondonTonight() {
  skyscene::NightOf1991();
  state.baseYear = 2027;
  state.month = 1;
  state.day = 3;
  state.siteLatitude = 515;
  state.siteLongitude = -1;
  state.timeTicks = 1000000000 / 2400 * 2400 + 21 * 100;
  state.dayFraction = 21.0 / 24.0;
  SetYearTable(2027);
  ComputePlanetElements(1, 9);
  for (int k = 1; k <= 9; ++k) PlanetState(k, false);
  state.viewLat = 13.0f;
  state.viewLon = 90.0f;
}

class LegibleSky : public ::testing::TestWithParam<skyscene::Display> {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(skyscene::StartSky(GetParam(), &error)) << error;
    LondonTonight();
  }
  void TearDown() override {
    screenLayer.legible = false;
    starRenderer.starDrawn = nullptr;
  }
  // The view drawn in the look; the stars drawn, brightest first.
  static std::vector<DrawnStar> Compose(bool legible) {
    screenLayer.legible = legible;
    drawn.clear();
    starRenderer.starDrawn = Collect;
    skyscene::ComposeEarthView();
    starRenderer.starDrawn = nullptr;
    std::vector<DrawnStar> stars = drawn;
    std::stable_sort(stars.begin(), stars.end(), [](const DrawnStar& a, const DrawnStar& b) { return a.magnitude < b.magnitude; });
    return stars;
  }
};

// The 20 brightest stars of the view are squares of 2 x 2 pixels at least in the two
// brightest star colours (white and the grey below it; on the EGA screen its white and
// light grey); in the plain look none of them is.
TEST_P(LegibleSky, TheTwentyBrightestStarsAreLargeAndBright) {
  const bool vga = GetParam() == skyscene::Display::kVga;
  const uint8_t brightest = vga ? 7 : 4, next = vga ? 6 : 3;
  auto squareBright = [&](const DrawnStar& s) {
    for (int dy = 0; dy <= 1; ++dy)
      for (int dx = 0; dx <= 1; ++dx) {
        const int c = platform::GetPixel(s.x + dx, s.y + dy);
        if (c != brightest && c != next) return false;
      }
    return true;
  };
  auto inView = [](const DrawnStar& s) { return s.x >= 1 && s.x < 638 && s.y >= 1 && s.y < ScreenBottom() - 25; };
  std::vector<DrawnStar> legible = Compose(true);
  legible.erase(std::remove_if(legible.begin(), legible.end(), [&](const DrawnStar& s) { return !inView(s); }), legible.end());
  ASSERT_GE(legible.size(), 100u) << "a real view";
  for (size_t k = 0; k < 20; ++k)
    EXPECT_TRUE(squareBright(legible[k])) << "star " << k << " of magnitude " << legible[k].magnitude / 10.0 << " at " << legible[k].x << "," << legible[k].y;
  std::vector<DrawnStar> plain = Compose(false);
  plain.erase(std::remove_if(plain.begin(), plain.end(), [&](const DrawnStar& s) { return !inView(s); }), plain.end());
  ASSERT_EQ(plain.size(), legible.size());
  int large = 0;
  for (size_t k = 0; k < 20; ++k) large += squareBright(plain[k]);
  EXPECT_EQ(large, 0) << "the plain look keeps its single pixels and pairs";
}

INSTANTIATE_TEST_SUITE_P(Displays, LegibleSky, ::testing::Values(skyscene::Display::kVga, skyscene::Display::kEga),
                         [](const auto& info) { return info.param == skyscene::Display::kVga ? "vga" : "ega"; });

// Brighter stars are never smaller or dimmer than fainter ones, on either scale.
TEST(LegibleStars, SizeAndColourFallWithMagnitude) {
  for (bool coloured : {true, false}) {
    LegibleStarShape before = LegibleShape(-30, coloured);
    EXPECT_EQ(before.across, 3);
    for (int f = -29; f <= 90; ++f) {
      const LegibleStarShape s = LegibleShape(f, coloured);
      EXPECT_LE(s.across, before.across) << f;
      EXPECT_LE(s.colour, before.colour) << f;
      before = s;
    }
    EXPECT_EQ(before.across, 1);
  }
}

}  // namespace
