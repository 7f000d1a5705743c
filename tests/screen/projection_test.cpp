/*
 * Checks the way from a point in space to a pixel, and the shapes built on it: orbits, ellipse
 * points and the Sun symbol. View direction and field scale are global, and BuildSpaceMatrix turns
 * them into the matrix that Project uses, so it has to run after the view is set and before a
 * point is projected. The parameterised tests run on both displays, since vertical distances are
 * divided by the pixel aspect, which differs between them. Results stay in the global projection
 * record, which several tests set or restore by hand.
 */
#include "screen/projection.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "spaceview/space_fixture.h"

using spacetest::Display;

namespace {

// The parameter is the display, so each TEST_P runs once on VGA and once on EGA with a newly
// started screen.
class ProjectionTest : public ::testing::TestWithParam<Display> {
 protected:
  void SetUp() override { spacetest::StartScreen(GetParam()); }
};

TEST_P(ProjectionTest, OriginFallsOnTheProjectionCentre) {
  BuildSpaceMatrix(1.0);
  const ScreenXY p = Project(0, 0, 0);
  EXPECT_EQ(p.x, projection.projCentreX);
  EXPECT_EQ(p.y, projection.projCentreY);
}

TEST_P(ProjectionTest, DefaultViewShowsXToTheRightAndTheFarSideHigher) {
  BuildSpaceMatrix(1.0);
  ScreenXY p = Project(640, 0, 0);  // ten pixels at field scale 64
  EXPECT_EQ(p.x, projection.projCentreX + 10);
  EXPECT_EQ(p.y, projection.projCentreY);
  p = Project(0, 6400, 0);  // 100 pixels away, seen 10 degrees from the plane
  EXPECT_EQ(p.x, projection.projCentreX);
  // Screen y grows downwards, so a higher point has a smaller y. The offset is 100 * sin(10
  // degrees) = 17.36, which gives 17 pixels on VGA with aspect 1 and 13 on EGA with aspect 1.366.
  EXPECT_EQ(p.y, projection.projCentreY - std::lrint(100 * std::sin(10 / 57.29578) / screenLayer.pixelAspect));
  p = Project(0, 0, 6400);
  // Seen from 10 degrees above the plane, a height of 100 pixels keeps 100 * cos(10 degrees) =
  // 98.5 of its length, so 90 leaves room for rounding.
  EXPECT_LT(p.y, projection.projCentreY - 90 / screenLayer.pixelAspect);
}

TEST_P(ProjectionTest, PoleViewLooksDownOnTheEcliptic) {
  spacetest::SetViewDirection(90.0f, 270.0f);
  BuildSpaceMatrix(1.0);
  // At field scale 64 the height alone would be 15625 pixels, so even a small share of it leaking
  // into y would show.
  const ScreenXY p = Project(0, 6400, 1.0e6);  // height above the plane does not move the point
  EXPECT_EQ(p.x, projection.projCentreX);
  EXPECT_EQ(p.y, projection.projCentreY - std::lrint(100 / screenLayer.pixelAspect));
}

TEST_P(ProjectionTest, FarPointsStayInRangeAndClampTowardsTheCentre) {
  BuildSpaceMatrix(1.0);
  // Infinity and NaN are included because an ordinary range comparison is false for NaN and could
  // let it through. Project has to return a bounded pixel for them as well, which ClampFarPoint
  // then brings within 10000.
  const double far[] = {1e12, -1e300, std::numeric_limits<double>::infinity(),
                        std::numeric_limits<double>::quiet_NaN()};
  for (double v : far) {
    ScreenXY p = Project(v, v, v);
    EXPECT_LE(std::abs(static_cast<double>(p.x)), 1.0e9);
    p = ClampFarPoint(p);
    EXPECT_LE(std::abs(p.x), 10000);
    EXPECT_LE(std::abs(p.y), 10000);
  }
}

TEST(ClampFarPoint, HalvesTheOffsetUntilWithinTenThousand) {
  projection.projCentreX = 320;
  projection.projCentreY = 165;
  const ScreenXY p = ClampFarPoint({40000, 165});
  // The offset from the centre is 39680. Halved it is 19840 and then 9920, which still puts x at
  // 10240, so a third halving to 4960 gives 320 + 4960 = 5280.
  EXPECT_EQ(p.x, 5280);
  EXPECT_EQ(p.y, 165);
}

// Halving the offset leads towards the centre, and here the centre itself lies beyond 10000. The
// function therefore needs an end that does not depend on the offset getting small.
TEST(ClampFarPoint, EndsEvenWhenTheCentreIsFarAway) {
  projection.projCentreX = 30000;  // a saved centre far off the screen
  projection.projCentreY = -32000;
  const ScreenXY p = ClampFarPoint({40000, 165});
  EXPECT_LE(std::abs(p.x), 10000);
  EXPECT_LE(std::abs(p.y), 10000);
  // This test has no fixture, so it puts an ordinary centre back into the global record itself.
  projection.projCentreX = 320;
  projection.projCentreY = 240;
}

TEST_P(ProjectionTest, InViewAreaEdgesAndMargins) {
  const int bottom = ScreenBottom();
  EXPECT_TRUE(InViewArea(1, bottom - 1, 0));   // the bar counts with margin 0
  EXPECT_FALSE(InViewArea(1, bottom, 0));
  EXPECT_FALSE(InViewArea(0, 10, 0));
  EXPECT_FALSE(InViewArea(639, 10, 0));
  // With a positive margin the 23 rows of the bar are left out as well: bottom - 23 - 5 = bottom -
  // 28 is the last row inside. On the left, x has to be greater than the margin, so 6 is the first
  // column.
  EXPECT_TRUE(InViewArea(6, bottom - 28, 5));
  EXPECT_FALSE(InViewArea(6, bottom - 27, 5));
  EXPECT_TRUE(InViewArea(-9, bottom + 9, -10));  // a negative margin extends the area
  EXPECT_FALSE(InViewArea(-10, 10, -10));
  // A margin of -300 moves the right edge to 639 + 300 = 939, so the extended area is still
  // limited.
  EXPECT_FALSE(InViewArea(40000, 10, -300));
}

TEST_P(ProjectionTest, MarkFittingOrbitsDropsOrbitsWiderThanTheScreen) {
  spacetest::PlanetsOf1991();
  spacetest::SetFieldScale(64.0f);
  // The flags are stored in orbitFits and are not updated by a change of view, so the call is
  // repeated after each new direction or scale. At scale 64 the widest orbit has a radius of about
  // 5910 / 64 = 92 pixels.
  MarkFittingOrbits();
  for (int i = 1; i <= 9; ++i) EXPECT_TRUE(projection.orbitFits[i]) << i;
  spacetest::SetViewDirection(90.0f, 270.0f);
  spacetest::SetFieldScale(4.0f);  // 5910 / 4 is far beyond 639 pixels
  MarkFittingOrbits();
  EXPECT_TRUE(projection.orbitFits[1]);
  EXPECT_TRUE(projection.orbitFits[5]);   // 778 / 4 = 195
  EXPECT_FALSE(projection.orbitFits[7]);  // 2875 / 4 = 719
  EXPECT_FALSE(projection.orbitFits[9]);
  spacetest::SetViewDirection(0.0f, 270.0f);  // edge-on the orbits are thin: all fit
  MarkFittingOrbits();
  EXPECT_TRUE(projection.orbitFits[9]);
}

// The generator turns the parameter into the suffix vga or ega, so a failure names its display.
INSTANTIATE_TEST_SUITE_P(BothDisplays, ProjectionTest, ::testing::Values(Display::kVga, Display::kEga),
                         [](const auto& info) { return std::string(info.param == Display::kVga ? "vga" : "ega"); });

TEST(TrigTables, WholeDegreesScaledBy4096) {
  BuildTrigTables();
  EXPECT_EQ(projection.sinTable[0], 0);
  EXPECT_EQ(projection.sinTable[30], 2048);
  EXPECT_EQ(projection.sinTable[90], 4096);
  EXPECT_EQ(projection.cosTable[60], 2048);
  EXPECT_EQ(projection.cosTable[180], -4096);
  // Angle 360 has an entry of its own, so a full turn can be looked up without reducing it to 0
  // first.
  EXPECT_EQ(projection.sinTable[360], 0);
  EXPECT_EQ(projection.cosTable[45], 2896);
}

class EllipsePointsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    spacetest::StartScreen(Display::kVga);
    // The count is the index of the next free entry and starts at 1, so it is always one more than
    // the number of points stored.
    projection.ellipsePointCount = 1;
  }
};

TEST_F(EllipsePointsTest, FullTurnStoresOnePointPerStepWithoutTheEnd) {
  EllipsePoints(300, 200, 0, 360, 100, 50, 10, 0.0);
  // The number of points is the span divided by the step: 360 / 10 = 36 points fill the entries
  // 1..36. The end is left out because it would repeat the start.
  EXPECT_EQ(projection.ellipsePointCount, 37);
  EXPECT_EQ(projection.ellipsePoints[1].x, 400);  // angle 0: ra along x
  EXPECT_EQ(projection.ellipsePoints[1].y, 200);
  EXPECT_EQ(projection.ellipsePoints[10].x, 300);  // angle 90: rb upwards
  EXPECT_EQ(projection.ellipsePoints[10].y, 150);
}

// The ring bands walk their inner edge backwards (from > to): the points run downwards
// from 350 to 20, the end angle not stored.
TEST_F(EllipsePointsTest, FromAboveToWalksBackwards) {
  EllipsePoints(300, 200, 350, 10, 100, 100, 10, 0.0);
  // The walk from 350 down to 20 in tens gives 34 points, so the next free entry is 35.
  ASSERT_EQ(projection.ellipsePointCount, 35);
  EXPECT_EQ(projection.ellipsePoints[1].x, 300 + std::lrint(projection.cosTable[350] * 100 / 4096.0));
  EXPECT_EQ(projection.ellipsePoints[34].x, 300 + std::lrint(projection.cosTable[20] * 100 / 4096.0));
  EXPECT_EQ(projection.ellipsePoints[34].y, 200 - std::lrint(projection.sinTable[20] * 100 / 4096.0));
}

TEST_F(EllipsePointsTest, NeverWritesPastTheLastEntry) {
  // A marker in the last usable entry. It has to be overwritten, which shows that the list is
  // filled to its very end and not cut off early.
  projection.ellipsePoints[kEllipsePointMax] = {-7, -7};
  EllipsePoints(300, 200, 0, 360, 80, 40, 1, 0.5);   // 360 points
  EXPECT_EQ(projection.ellipsePointCount, kEllipsePointMax + 1);
  EllipsePoints(300, 200, 0, 360, 80, 40, 1, 0.5);   // the list is full: nothing more
  EXPECT_EQ(projection.ellipsePointCount, kEllipsePointMax + 1);
  EXPECT_NE(projection.ellipsePoints[kEllipsePointMax].x, -7);
}

TEST_F(EllipsePointsTest, OddArgumentsAreHarmless) {
  EllipsePoints(300, 200, 0, 360, 80, 40, 0, 0.0);  // a zero step would never end
  EXPECT_EQ(projection.ellipsePointCount, 1);
  EllipsePoints(300, 200, -1000, -900, 80, 40, 10, 0.0);  // below -360 still a table angle
  EXPECT_EQ(projection.ellipsePointCount, 11);
  // Adding three full turns to -1000 gives 80, so the first point uses table angle 80. The ten
  // points end at -910, since -900 is the excluded end.
  EXPECT_EQ(projection.ellipsePoints[1].x, 300 + std::lrint(projection.cosTable[80] * 80 / 4096.0));
  EllipsePoints(300, 200, 5, 10, 80, 40, 10, 0.0);  // less than a step: nothing
  EXPECT_EQ(projection.ellipsePointCount, 11);
}

TEST(SunSymbol, DitherNeedsFivePixelsAndRepeatsItsPattern) {
  spacetest::StartScreen(Display::kVga);
  SetViewArea(false);
  DitherSunDisk(4);
  EXPECT_EQ(spacetest::CountPixels(-1), 0);
  DitherSunDisk(40);
  const int first = spacetest::CountPixels(screenLayer.sunDiskColour);
  EXPECT_GT(first, 20);
  // Only the outer ring is dotted.
  EXPECT_EQ(platform::GetPixel(projection.sunScreenX, projection.sunScreenY), 0);
  EXPECT_EQ(platform::GetPixel(projection.sunScreenX + 20, projection.sunScreenY), 0);
  platform::ClearDevice();
  DitherSunDisk(40);
  // The same count on a cleared screen shows that the dots come from a fixed pattern which starts
  // afresh with each call.
  EXPECT_EQ(spacetest::CountPixels(screenLayer.sunDiskColour), first);
}

TEST(SunSymbol, SmallAtLowMagnificationADiskWhenMagnified) {
  spacetest::StartScreen(Display::kVga);
  SetViewArea(false);
  DrawSun();
  EXPECT_EQ(projection.sunRadiusPx, 0);
  EXPECT_EQ(platform::GetPixel(projection.sunScreenX, projection.sunScreenY), 7);        // core, RGB colours
  EXPECT_EQ(platform::GetPixel(projection.sunScreenX + 1, projection.sunScreenY - 1), 0);  // a plus, not a block
  EXPECT_EQ(platform::GetPixel(projection.sunScreenX + 5, projection.sunScreenY), 2);    // ray: log2(2) + 4 = 5
  platform::ClearDevice();
  // The magnification is 128 divided by the field scale, so 1/64 gives 8192 and the default 64
  // gives 2.
  spacetest::SetFieldScale(1.0f / 64);  // magnification 8192
  DrawSun();
  // 0.696 * 64 = 44.5 rounds to a radius of 45, so the pixel 60 columns to the right, checked
  // last, lies outside the disk.
  EXPECT_EQ(projection.sunRadiusPx, 45);  // 0.696 * 64
  EXPECT_EQ(platform::GetPixel(projection.sunScreenX + 10, projection.sunScreenY + 10), 9);  // fill beyond 1024
  EXPECT_EQ(platform::GetPixel(projection.sunScreenX + 60, projection.sunScreenY), 0);
}

}  // namespace
