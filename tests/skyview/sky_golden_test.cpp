/*
 * Composes the 1991 night sky under different overlays, field scales and displays and writes each
 * result as a PNG to the test output directory. The overlay switches and the field scale are
 * globals that carry over from one picture to the next.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/png_image.h"
#include "skyview/sky_scene.h"

namespace {

void Shot(const char* name) {
  std::filesystem::create_directories(LUMEN_TEST_OUTPUT_DIR);
  platform::WriteScreenPng(std::string(LUMEN_TEST_OUTPUT_DIR) + "/" + name);
}

TEST(SkyGolden, Probe) {
  std::string error;
  ASSERT_TRUE(skyscene::StartSky(skyscene::Display::kVga, &error)) << error;
  skyscene::NightOf1991();
  skyscene::ComposeEarthView();
  Shot("p_plain.png");
  constellationsOn = true;
  skyscene::ComposeEarthView();
  Shot("p_const.png");
  constellationsOn = false;
  celestialGridOn = true;
  skyscene::ComposeEarthView();
  Shot("p_grid.png");
  celestialGridOn = false;
  for (int c = 0; c < 9; ++c) deepSkyClassOn[c] = true;
  skyscene::ComposeEarthView();
  Shot("p_deep.png");
  // Cleared so that the wide and narrow pictures show only constellations and grid.
  for (int c = 0; c < 9; ++c) deepSkyClassOn[c] = false;
  constellationsOn = true;
  celestialGridOn = true;
  state.fieldScale = 96;
  skyscene::ComposeEarthView();
  Shot("p_wide.png");
  state.fieldScale = 4;
  skyscene::ComposeEarthView();
  Shot("p_narrow.png");
  // Draws onto the narrow view still on screen, without composing it again.
  DrawSkyObjects(2);
  Shot("p_narrow_labels.png");
  ASSERT_TRUE(skyscene::StartSky(skyscene::Display::kEga, &error)) << error;
  skyscene::NightOf1991();
  constellationsOn = true;
  celestialGridOn = true;
  skyscene::ComposeEarthView();
  Shot("p_ega.png");
}

}  // namespace
