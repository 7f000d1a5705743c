// Golden pictures of the Space View on 1 January 1991, built from the state directly.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "astro/elements.h"
#include "platform/png_image.h"
#include "spaceview/space_fixture.h"

using spacetest::Display;

namespace {

// Compares the visible page, indices and palette, with tests/fixtures/golden/<name>. The
// actual picture is always written to the test output directory; LUMEN_UPDATE_GOLDEN=1
// makes it the new golden image.
void ExpectGoldenScreen(const std::string& name) {
  namespace fs = std::filesystem;
  const fs::path expected = fs::path(LUMEN_SOURCE_DIR) / "tests/fixtures/golden" / name;
  const fs::path actual = fs::path(LUMEN_TEST_OUTPUT_DIR) / name;
  fs::create_directories(actual.parent_path());
  std::string error;
  ASSERT_TRUE(platform::WriteScreenPng(actual.string(), &error)) << error;
  const char* update = std::getenv("LUMEN_UPDATE_GOLDEN");
  if (update && *update == '1') fs::copy_file(actual, expected, fs::copy_options::overwrite_existing);
  platform::IndexedImage want, got;
  ASSERT_TRUE(platform::ReadIndexedPng(expected.string(), want, &error)) << name << ": " << error;
  ASSERT_TRUE(platform::ReadIndexedPng(actual.string(), got, &error)) << error;
  ASSERT_EQ(got.width, want.width) << name;
  ASSERT_EQ(got.height, want.height) << name;
  EXPECT_EQ(got.palette, want.palette) << name << ": palette differs; actual in " << actual;
  size_t differing = 0;
  for (size_t k = 0; k < want.indices.size(); ++k) differing += got.indices[k] != want.indices[k];
  EXPECT_EQ(differing, 0u) << name << ": pixels differ; actual in " << actual;
}

// What the composition and the sky layer's Sun leave on the screen.
void Compose() {
  ComposeSpaceView();
  if (!state.threeDOrbits) {
    SetSkyColour();  // the composition blacked colour 1 out while drawing
    DrawSun();
  }
}

void StartView(Display d) {
  spacetest::StartScreen(d);
  spacetest::PlanetsOf1991();
  spacetest::StartupPalette();
}

TEST(SpaceGolden, StartupViewVga) {
  StartView(Display::kVga);
  Compose();
  ExpectGoldenScreen("space_startup_vga.png");
}

TEST(SpaceGolden, StartupViewEga) {
  StartView(Display::kEga);
  Compose();
  ExpectGoldenScreen("space_startup_ega.png");
}

TEST(SpaceGolden, ZoomedInTwice) {
  StartView(Display::kVga);
  spacetest::SetFieldScale(16.0f);
  SelectOrbitColours(state.fieldScale);
  Compose();
  ExpectGoldenScreen("space_zoom16_vga.png");
}

TEST(SpaceGolden, FromThePole) {
  StartView(Display::kVga);
  spacetest::SetViewDirection(90.0f, 270.0f);
  spacetest::SetFieldScale(16.0f);
  Compose();
  ExpectGoldenScreen("space_pole_vga.png");
}

TEST(SpaceGolden, ThreeDOrbits) {
  StartView(Display::kVga);
  state.threeDOrbits = true;
  spacetest::SetViewDirection(20.0f, 270.0f);
  spacetest::SetFieldScale(32.0f);
  Compose();
  ExpectGoldenScreen("space_3d_vga.png");
  state.threeDOrbits = false;
}

TEST(SpaceGolden, CometWithTail) {
  StartView(Display::kVga);
  spacetest::SetViewDirection(40.0f, 300.0f);
  spacetest::SetFieldScale(1.0f);
  // A short-period comet a week past perihelion (0.33 au), on the 1991 date.
  spacetest::AddMinorBody(true, 0.33f, 0.85f, 11.8f, 334.6f, 186.5f, 12);
  state.minorElements[1].perihelionA = 1990.0f;
  state.minorElements[1].perihelionB = 0.1225f;
  SmallBodyState(1, true);
  Compose();
  const double r = std::sqrt(state.minorX[1] * state.minorX[1] + state.minorY[1] * state.minorY[1] +
                             state.minorZ[1] * state.minorZ[1]);
  state.minorX[1] += state.minorVX[1] * 0.72;  // three days on (a step is 100 hours): the dot moves, the tail grows
  state.minorY[1] += state.minorVY[1] * 0.72;
  state.minorZ[1] += state.minorVZ[1] * 0.72;
  MoveMinorDot(1, r);
  ExpectGoldenScreen("space_comet_vga.png");
}

}  // namespace
