// Golden images of the Earth View: the default site (51 N, 0 E) at 22:00 on 1 January
// 1991, looking south at altitude 35 degrees. Orion stands a little east of the centre,
// Taurus and the Hyades above it, the Pleiades towards the upper right.
#include <gtest/gtest.h>

#include "skyview/sky_scene.h"
#include "support/golden.h"

namespace {

class SkyImages : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(skyscene::StartSky(skyscene::Display::kVga, &error)) << error;
    skyscene::NightOf1991();
  }
  static void Expect(const char* name) {
    skyscene::ComposeEarthView();
    EXPECT_SCREEN_MATCHES_GOLDEN(golden::GoldenPath(name));
  }
};

TEST_F(SkyImages, StarsOnly) { Expect("sky_stars.png"); }

TEST_F(SkyImages, Constellations) {
  viewSwitches.constellationsOn = true;
  Expect("sky_constellations.png");
}

TEST_F(SkyImages, CelestialGrid) {
  viewSwitches.celestialGridOn = true;
  Expect("sky_grid.png");
}

TEST_F(SkyImages, DeepSkyClasses) {
  for (bool& on : viewSwitches.deepSkyClassOn) on = true;
  Expect("sky_deepsky.png");
}

TEST_F(SkyImages, WidestField) {
  viewSwitches.constellationsOn = viewSwitches.celestialGridOn = true;
  state.fieldScale = 96.0f;
  Expect("sky_widest.png");
}

TEST_F(SkyImages, NarrowestFieldWithLabels) {
  viewSwitches.constellationsOn = viewSwitches.celestialGridOn = true;
  for (bool& on : viewSwitches.deepSkyClassOn) on = true;
  state.fieldScale = 4.0f;
  skyscene::ComposeEarthView();
  // "Label" shows the labels in the sky-line colour with kinds 1 and 4.
  DrawSkyObjects(1);
  DrawSkyObjects(4);
  EXPECT_SCREEN_MATCHES_GOLDEN(golden::GoldenPath("sky_narrowest.png"));
}

// Orion's belt at the tightest zoom: Alnitak, Alnilam and Mintaka with their names and
// letters, the deep-sky symbols at their largest.
TEST_F(SkyImages, OrionsBeltAtTheTightestZoom) {
  viewSwitches.constellationsOn = true;
  for (bool& on : viewSwitches.deepSkyClassOn) on = true;
  state.viewLon = 83.5f;  // 5h34
  state.viewLat = -1.5f;
  state.fieldScale = 4.0f;
  skyscene::ComposeEarthView();
  DrawSkyObjects(1);
  DrawSkyObjects(4);
  EXPECT_SCREEN_MATCHES_GOLDEN(golden::GoldenPath("sky_belt.png"));
}

TEST(SkyImagesEga, ConstellationsAndGridIn640x350) {
  std::string error;
  ASSERT_TRUE(skyscene::StartSky(skyscene::Display::kEga, &error)) << error;
  skyscene::NightOf1991();
  viewSwitches.constellationsOn = viewSwitches.celestialGridOn = true;
  skyscene::ComposeEarthView();
  EXPECT_SCREEN_MATCHES_GOLDEN(golden::GoldenPath("sky_ega.png"));
}

}  // namespace
