#include "skyview/star_renderer.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/state.h"
#include "skyview/catalogs.h"

namespace {

TEST(StarTables, BinaryAnglesMatchTheLibrarySineAndCosine) {
  BuildStarTables();
  double worst = 0.0;
  for (int v = 0; v < 65536; v += 37) {
    const double a = v * 6.283185307179586 / 65536.0;
    const uint8_t h = v >> 8, l = v & 255;
    worst = std::fmax(worst, std::fabs(BinarySin(h, l) - std::sin(a)));
    worst = std::fmax(worst, std::fabs(BinaryCos(h, l) - std::cos(a)));
  }
  EXPECT_LT(worst, 2e-6);
}

TEST(StarTables, ShapeSizes) {
  BuildStarTables();
  const float expected[16] = {0,    1.4f, 1.9f, 2.7f, 3.8f, 5.3f,  7.4f,  10.3f,
                              14.4f, 20.1f, 28.0f, 39.1f, 54.6f, 76.2f, 106.3f, 150.0f};
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(shapeSize[i], expected[i], 1e-4) << i;
}

TEST(StarBrightness, LimitsAndStepsByMagnification) {
  const struct {
    int32_t m;
    int limit, steps;
  } cases[] = {{1, 45, 0}, {2, 50, 0}, {3, 55, 1}, {4, 60, 1}, {5, 65, 2},  {8, 80, 2},
               {9, 70, 3}, {32, 70, 3}, {33, 70, 4}, {128, 70, 4}, {129, 70, 5}, {4096, 70, 5}};
  for (const auto& c : cases) {
    EXPECT_EQ(LimitingMagnitude(c.m), c.limit) << c.m;
    EXPECT_EQ(BrightnessSteps(c.m), c.steps) << c.m;
  }
}

TEST(StarBrightness, PlainScaleClasses) {
  const struct {
    int f;
    uint8_t centre, neighbour;
    bool plus;
  } cases[] = {{-60, 4, 3, true}, {-11, 4, 3, true}, {-10, 3, 3, true}, {-1, 3, 3, true},
               {0, 4, 4, false},  {9, 4, 4, false},  {10, 4, 3, false}, {19, 4, 3, false},
               {20, 4, 0, false}, {29, 4, 0, false}, {30, 3, 0, false}, {39, 3, 0, false},
               {40, 2, 0, false}, {70, 2, 0, false}};
  for (const auto& c : cases) {
    const StarShape s = PlainStarShape(c.f, false);
    EXPECT_EQ(s.centre, c.centre) << c.f;
    EXPECT_EQ(s.neighbour, c.neighbour) << c.f;
    EXPECT_EQ(s.plus, c.plus) << c.f;
  }
  EXPECT_EQ(PlainStarShape(55, true).centre, 3);
}

TEST(StarBrightness, ColouredAndStripScales) {
  const struct {
    int f;
    uint8_t coloured, strip;
  } cases[] = {{-50, 7, 4}, {10, 7, 4}, {11, 6, 4}, {20, 6, 4}, {21, 5, 3}, {30, 5, 3},
               {31, 4, 3},  {40, 4, 3}, {41, 3, 2}, {55, 3, 2}, {56, 2, 2}, {70, 2, 2}};
  for (const auto& c : cases) {
    EXPECT_EQ(ColouredStarColour(c.f), c.coloured) << c.f;
    EXPECT_EQ(PlainStripColour(c.f), c.strip) << c.f;
  }
}

// Any centre and any pan keep the band inside the latitude index.
TEST(SkyBandTest, BandStaysOnTheSphere) {
  int north, south;
  SkyBand(0.0, 2, 0, north, south);
  EXPECT_EQ(north, 20);  // Round(40 / 2 + 0.5): the tie goes to the even 20
  EXPECT_EQ(south, -20);
  for (double lat = -90.0; lat <= 90.0; lat += 15.0) {
    for (int pan : {-100000, -500, 0, 500, 100000}) {
      for (int32_t m : {1, 2, 32, 4096}) {
        SkyBand(lat, m, pan, north, south);
        EXPECT_GE(north, -90);
        EXPECT_LE(north, 90);
        EXPECT_GE(south, -90);
        EXPECT_LE(south, 90);
      }
    }
  }
}

}  // namespace
