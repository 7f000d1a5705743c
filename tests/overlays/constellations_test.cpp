/*
 * Checks the constellation overlay by counting pixels of one colour in rectangles around a known
 * screen point. AimAt turns the Earth View to a constellation and composes it, so it must run
 * before DrawConstellations, which draws over that view. The checks cover name placement, removal
 * and the figures.
 */
#include "overlays/constellations.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "data/constellations.h"
#include "skyview/sky_scene.h"

namespace {

// Records count from 1, which leaves 0 free to mean that no name matched exactly.
int IndexOf(const char* name) {
  for (int k = 1; k <= kConstellationCount; ++k)
    if (std::strcmp(constellationNames[k], name) == 0) return k;
  return 0;
}

class ConstellationNames : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    // A failed start ends SetUp here, and GoogleTest then skips the test body.
    ASSERT_TRUE(skyscene::StartSky(skyscene::Display::kVga, &error)) << error;
    skyscene::NightOf1991();
  }
  // Aim the Earth View at the centre of constellation k and give its screen point.
  static void AimAt(int k, int& x, int& y) {
    const ConstellationRecord& c = constellationTable[k];
    // Longitude is stored with 65535 for the full circle and latitude with 32768 for 90 degrees,
    // so a stored latitude of 16384 means 45. Precession is added in degrees, before the
    // conversion to radians.
    const double lon = c.lon * 360.0 / 65535.0 + PrecessionSinceJ2000();
    const double lat = c.lat * 90.0 / 32768.0;
    const RaDec d = EclipticToEquatorial(static_cast<float>(lon / 57.29578), static_cast<float>(lat / 57.29578));
    state.viewLat = d.dec;
    state.viewLon = d.ra;
    skyscene::ComposeEarthView();
    x = projection.projCentreX;
    y = projection.projCentreY;
  }
  // Both corners are included, so y0 equal to y1 counts a single row.
  static int CountColour(int colour, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) n += platform::GetPixel(x, y) == colour;
    return n;
  }
};

TEST_F(ConstellationNames, TwoWordNamesAreWrittenOnTwoLines) {
  int x, y;
  AimAt(IndexOf("Canes Venatici"), x, y);
  platform::ClearViewPort();  // no stars in the way
  DrawConstellations(1);  // names only, colour 3 on the 640x480 display
  EXPECT_GT(CountColour(3, x, y - 10, x + 40, y - 2), 10) << "\"Canes\" above the centre";
  EXPECT_GT(CountColour(3, x + 8, y + 2, x + 60, y + 10), 10) << "\"Venatici\" below it";
  EXPECT_EQ(CountColour(3, x - 2, y, x + 60, y), 0) << "nothing on the centre's own row";
  EXPECT_EQ(CountColour(3, x - 40, y - 10, x - 3, y + 10), 0) << "left-justified at the centre";

  // The view is not composed again in between, so the erasing names must land on the same pixels.
  DrawConstellations(2);  // the same names in colour 0 remove them
  EXPECT_EQ(CountColour(3, 0, 0, 639, ScreenBottom()), 0);
}

TEST_F(ConstellationNames, OneWordNamesSitOnTheCentreRow) {
  int x, y;
  AimAt(IndexOf("Orion"), x, y);
  DrawConstellations(1);
  EXPECT_GT(CountColour(3, x, y - 4, x + 40, y + 4), 10);
  EXPECT_EQ(CountColour(3, x, y - 12, x + 40, y - 8), 0);
}

TEST_F(ConstellationNames, FiguresAreDrawnInTheSkyLineColourOnlyInMode0) {
  int x, y;
  AimAt(IndexOf("Orion"), x, y);
  platform::ClearViewPort();
  // Names go first on the cleared view, which shows that they add no colour 1. What mode 0 then
  // adds in that colour comes from the figures.
  DrawConstellations(1);
  const int namesOnly = CountColour(1, 0, 0, 639, ScreenBottom());
  EXPECT_EQ(namesOnly, 0);
  DrawConstellations(0);
  EXPECT_GT(CountColour(1, 0, 0, 639, ScreenBottom()), 500);
}

}  // namespace
