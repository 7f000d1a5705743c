/*
 * Moves one dot at a time across a started screen and checks, pixel by pixel, what the move drew,
 * what it put back and what it left behind. A test writes a body's position into the global state,
 * calls the move routine for the space, sky or satellite view, and reads the screen together with
 * the saved screen position and under-colour. A saved screen x of 1000 lies off the 640-pixel
 * screen and means that no dot is there yet, so nothing is put back on the first move. After a
 * change of view direction the matrix has to be built again before anything is projected. The
 * trail tests call the trail routines directly and use the same screen and point list.
 */
#include "spaceview/moving_dots.h"
#include "spaceview/sky_marks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "spaceview/space_fixture.h"

using spacetest::Display;

namespace {

// Runs each of its tests once per display, since rows and pixel aspect differ between the two. The
// place helpers invert the pole view's projection, so a test can name the pixel where a dot must
// land.
class MovingDotsTest : public ::testing::TestWithParam<Display> {
 protected:
  void SetUp() override {
    spacetest::StartScreen(GetParam());
    spacetest::SetViewDirection(90.0f, 270.0f);  // from the pole: x right, y up
    spacetest::SetFieldScale(2.0f);               // 2 (10^6 km) per pixel, magnification 64
    SetViewArea(false);
    platform::ClearViewPort();
    BuildSpaceMatrix(1.0);
    // The two orbit colours differ from each other, from the trail colour 1 and from the label
    // range that starts at 13, so a pixel's value tells which rule produced it.
    for (int p = 1; p <= 9; ++p) {
      screenLayer.orbitColours[p] = 6;
      screenLayer.orbitColoursAlt[p] = 7;
    }
  }
  // Positions in 10^6 km of the screen point (x, y) on the ecliptic.
  double WorldX(int x) const { return (x - projection.projCentreX) * 2.0; }
  // Screen rows grow downwards while y grows upwards, hence the reversed difference. The aspect
  // factor cancels the vertical scaling of the projection, so the same row works on both displays.
  double WorldY(int y) const { return (projection.projCentreY - y) * 2.0 * screenLayer.pixelAspect; }
  void PlacePlanet(int i, int x, int y) {
    state.planetX[i] = WorldX(x);
    state.planetY[i] = WorldY(y);
    state.planetZ[i] = 0;
  }
  // The same inverse for the minor bodies. It holds only for z = 0 seen from the pole; after a
  // change of direction the body lands elsewhere.
  void PlaceMinor(int i, int x, int y) {
    state.minorX[i] = WorldX(x);
    state.minorY[i] = WorldY(y);
    state.minorZ[i] = 0;
  }
  // Copies the page, because the pointer refers to the live screen and a later drawing would
  // change both sides of a comparison.
  std::vector<uint8_t> Snapshot() const {
    const uint8_t* p = platform::VisiblePageIndices();
    return std::vector<uint8_t>(p, p + platform::kScreenWidth * platform::ScreenHeight());
  }
};

TEST_P(MovingDotsTest, PlanetDotRestoresWhatItCovered) {
  platform::PutPixel(400, 100, 14);  // a label pixel: 13 and more is put back as it was
  PlacePlanet(5, 400, 100);
  projection.planetScreenX[5] = 1000;
  MovePlanetDotSpace(5);
  EXPECT_EQ(spaceView.planetUnderColour[5], 14);
  EXPECT_EQ(platform::GetPixel(400, 100), 6);  // far side of the pole view: orbit colour
  PlacePlanet(5, 402, 101);
  MovePlanetDotSpace(5);
  EXPECT_EQ(platform::GetPixel(400, 100), 14);
  EXPECT_EQ(platform::GetPixel(402, 101), 6);
  // An ordinary background pixel becomes the orbit colour 1 when the dot leaves.
  PlacePlanet(5, 404, 102);
  MovePlanetDotSpace(5);
  EXPECT_EQ(platform::GetPixel(402, 101), 1);
}

// The threshold for Mars is 0.27 * 228 = 61.6. At y = -100 the planet is nearer to the viewer than
// that and takes the alternative colour 7; at y = -20 it is on the viewer's side but within the
// threshold and keeps 6, as does y = 100 on the far side.
TEST_P(MovingDotsTest, NearSideDotsTakeTheOtherOrbitColour) {
  spacetest::SetViewDirection(10.0f, 270.0f);  // the viewer at longitude 270, low over the plane
  BuildSpaceMatrix(1.0);
  const struct {
    double y;
    int colour;
  } cases[] = {{-100.0, 7}, {100.0, 6}, {-20.0, 6}};  // Mars: a = 228, near side beyond 0.27 a
  for (const auto& c : cases) {
    state.planetX[4] = 30;
    state.planetY[4] = c.y;
    state.planetZ[4] = 0;
    // Forgets the dot of the previous case, so that each case draws afresh and restores nothing.
    projection.planetScreenX[4] = 1000;
    MovePlanetDotSpace(4);
    EXPECT_EQ(platform::GetPixel(projection.planetScreenX[4], projection.planetScreenY[4]), c.colour) << c.y;
  }
}

// A move that ends on the same pixel has to return before drawing. The 3 painted over the dot
// shows this: a redraw would turn it back into the orbit colour 6.
TEST_P(MovingDotsTest, UnmovedPlanetIsNotRedrawn) {
  PlacePlanet(6, 300, 120);
  projection.planetScreenX[6] = 1000;
  MovePlanetDotSpace(6);
  platform::PutPixel(300, 120, 3);  // anything drawn over it stays
  MovePlanetDotSpace(6);
  EXPECT_EQ(platform::GetPixel(300, 120), 3);
}

// Column 700 is beyond the right edge. The move then neither erases the old dot nor stores the new
// place, so the saved position still matches the dot that is visible at 300.
TEST_P(MovingDotsTest, PlanetOffTheViewKeepsItsLastPosition) {
  PlacePlanet(7, 300, 120);
  projection.planetScreenX[7] = 1000;
  MovePlanetDotSpace(7);
  PlacePlanet(7, 700, 120);
  MovePlanetDotSpace(7);
  EXPECT_EQ(projection.planetScreenX[7], 300);
  EXPECT_EQ(platform::GetPixel(300, 120), 6);
}

// The bar of colour 9 stands in for the disk. With 2 million km to a pixel, x = 4 falls 2 pixels
// right of the centre and x = 10 falls 5 pixels right, both inside the bar. In front the dot is
// black; behind, the disk colour stays. On leaving, the 9 is put back as it was, not turned into
// the trail colour 1, which would leave specks on the disk.
TEST_P(MovingDotsTest, OnTheSunsDiskOnlyThePlanetInFrontShowsBlack) {
  spacetest::SetViewDirection(0.0f, 270.0f);  // edge-on from -y
  BuildSpaceMatrix(1.0);
  platform::SetFillStyle(platform::kSolidFill, 9);
  platform::Bar(projection.projCentreX - 20, projection.projCentreY - 20, projection.projCentreX + 20, projection.projCentreY + 20);
  state.planetX[2] = 4;
  state.planetY[2] = -100;  // towards the viewer (longitude 270)
  state.planetZ[2] = 0;
  projection.planetScreenX[2] = 1000;
  MovePlanetDotSpace(2);
  EXPECT_EQ(platform::GetPixel(projection.planetScreenX[2], projection.planetScreenY[2]), 0);
  EXPECT_EQ(spaceView.planetUnderColour[2], 9);
  state.planetX[2] = 10;
  state.planetY[2] = 100;  // behind the Sun
  MovePlanetDotSpace(2);
  EXPECT_EQ(platform::GetPixel(projection.planetScreenX[2], projection.planetScreenY[2]), 9);
  EXPECT_EQ(platform::GetPixel(projection.projCentreX + 2, projection.projCentreY), 9);  // the old place restored
}

// The Sun is at the projection centre, so a planet 100 pixels to its right gets a tic on the three
// pixels further right. The two later moves restore only the dot's own pixel and must not take the
// tic with it.
TEST_P(MovingDotsTest, TimeTicsStayAndPointAwayFromTheSun) {
  PlacePlanet(5, projection.projCentreX + 100, projection.projCentreY);
  projection.planetScreenX[5] = 1000;
  state.ticDue = true;
  MovePlanetDotSpace(5);
  state.ticDue = false;
  for (int k = 1; k <= 3; ++k) EXPECT_EQ(platform::GetPixel(projection.projCentreX + 100 + k, projection.projCentreY), 1) << k;
  PlacePlanet(5, projection.projCentreX + 100, projection.projCentreY - 30);
  MovePlanetDotSpace(5);
  PlacePlanet(5, projection.projCentreX + 100, projection.projCentreY - 60);
  MovePlanetDotSpace(5);
  for (int k = 1; k <= 3; ++k) EXPECT_EQ(platform::GetPixel(projection.projCentreX + 100 + k, projection.projCentreY), 1) << k;
  // From here TimeTic is called alone on an empty view, so any lit pixel would come from the call
  // being checked.
  platform::ClearViewPort();
  TimeTic(projection.projCentreX + 5, projection.projCentreY);  // too near the centre for a direction
  EXPECT_EQ(spacetest::CountPixels(-1), 0);
  TimeTic(700, 10);  // outside the view
  EXPECT_EQ(spacetest::CountPixels(-1), 0);
  state.skyMode = true;
  TimeTic(200, 100);  // sky: a vertical stroke upwards
  EXPECT_EQ(platform::GetPixel(200, 97), 1);
  EXPECT_EQ(platform::GetPixel(200, 101), 0);
  state.skyMode = false;
}

// A dot that arrives on a label pixel saves the colour but does not draw, so the label stays
// readable.
TEST_P(MovingDotsTest, MinorDotRestoresLabelPixelsAndLeavesTrailPoints) {
  state.minorCount = 1;
  state.minorOn[1] = true;
  screenLayer.minorColour[1] = 12;
  platform::PutPixel(200, 100, 13);
  PlaceMinor(1, 200, 100);
  spaceView.minorScreenX[1] = 1000;
  spaceView.dotUnderColour[1] = 15;
  MoveMinorDot(1, 100.0);
  EXPECT_EQ(spaceView.dotUnderColour[1], 13);
  EXPECT_EQ(platform::GetPixel(200, 100), 13);  // not drawn over a label
  PlaceMinor(1, 203, 100);
  MoveMinorDot(1, 100.0);
  EXPECT_EQ(platform::GetPixel(200, 100), 13);
  EXPECT_EQ(platform::GetPixel(203, 100), 12);
  PlaceMinor(1, 206, 100);
  MoveMinorDot(1, 100.0);
  EXPECT_EQ(platform::GetPixel(203, 100), 1);  // a trail point
  // trailCount is the next free slot, so 2 means one stored point, the one at column 203. Leaving
  // the label at column 200 stored none.
  EXPECT_EQ(trails.trailCount, 2);
  EXPECT_EQ(platform::GetPixel(206, 100), 12);
}

// A tail is drawn and taken away at each step over a picture with a line and a label pixel.
// Whatever it covers has to come back exactly, or the comet would smear the picture along its
// path.
TEST_P(MovingDotsTest, CometTailsLeaveNothingBehindWhenErased) {
  state.minorCount = 1;
  state.minorOn[1] = true;
  state.isComet[1] = true;
  screenLayer.minorColour[1] = 12;
  // Some picture under the comet's path.
  platform::SetColour(4);
  platform::Line(100, 50, 500, 300);
  platform::PutPixel(330, 160, 14);
  const std::vector<uint8_t> before = Snapshot();
  PlaceMinor(1, 300, 150);
  spaceView.minorScreenX[1] = spaceView.minorPrevScreenX[1] = 1000;
  spaceView.dotUnderColour[1] = 15;
  for (int step = 0; step < 12; ++step) {
    PlaceMinor(1, 300 + 3 * step, 150 - step);
    MoveMinorDot(1, 20.0 + step);  // near the Sun: a long tail
  }
  const std::vector<uint8_t> moving = Snapshot();
  // Makes sure that a tail was drawn at all; without this count the comparison after the erase
  // would also pass for a comet with no tail.
  int tailPixels = 0;
  for (size_t k = 0; k < moving.size(); ++k) tailPixels += moving[k] != before[k];
  EXPECT_GT(tailPixels, 20);  // the tail is on the screen while the comet moves
  EraseDots(0);
  const std::vector<uint8_t> after = Snapshot();
  // The first of the 12 steps has no old dot, so 11 steps leave a trail point and EraseDots clears
  // the last dot: 12 pixels, within the limit of 13. A changed pixel that is neither 1 nor 0 would
  // be a remnant of the tail.
  int changed = 0;
  for (size_t k = 0; k < after.size(); ++k) {
    if (after[k] == before[k]) continue;
    ++changed;
    EXPECT_TRUE(after[k] == 1 || after[k] == 0) << "pixel " << k % 640 << "," << k / 640 << " = " << int(after[k]);
  }
  EXPECT_LE(changed, 13);  // the trail points and the erased dot only
}

// The tail ends at t times the comet's position vector from the Sun. The three cases fit t = 1 +
// (30 / r)^2 with a ceiling of 3: r = 300 gives 1.01, r = 30 gives 2, and r = 10 would give 10 and
// is cut to 3. The distance is passed separately, so it need not agree with the position.
TEST_P(MovingDotsTest, TailLengthFollowsTheSunDistance) {
  state.minorCount = 1;
  state.minorOn[1] = true;
  state.isComet[1] = true;
  screenLayer.minorColour[1] = 12;
  spaceView.minorScreenX[1] = spaceView.minorPrevScreenX[1] = 1000;
  struct Case {
    double r, t;
  } cases[] = {{10.0, 3.0}, {300.0, 1.01}, {30.0, 2.0}};
  int x = 350;
  for (const auto& c : cases) {
    PlaceMinor(1, x, 150);
    // Gives every case a new place, so that no call finds the comet where it already stands.
    x += 4;
    MoveMinorDot(1, c.r);
    EXPECT_EQ(spaceView.minorPrevScreenX[1], Project(c.t * state.minorX[1], c.t * state.minorY[1], 0).x) << c.r;
  }
}

// sunGrazer holds the index of the body to switch off, with 0 for none. Moving another body must
// leave the request pending; only the body's own move carries it out and clears it.
TEST_P(MovingDotsTest, SunGrazerIsSwitchedOffAtItsNextDrawnStep) {
  state.minorCount = 2;
  for (int i = 1; i <= 2; ++i) {
    state.minorOn[i] = true;
    screenLayer.minorColour[i] = 12;
    spaceView.minorScreenX[i] = 1000;
  }
  PlaceMinor(1, 330, 150);
  PlaceMinor(2, 200, 150);
  state.sunGrazer = 1;
  MoveMinorDot(2, 50.0);
  EXPECT_TRUE(state.minorOn[2]);
  EXPECT_EQ(state.sunGrazer, 1);
  MoveMinorDot(1, 1.0);
  EXPECT_FALSE(state.minorOn[1]);
  EXPECT_EQ(state.sunGrazer, 0);
}

// Positions and under-colours are set by hand, with no dot drawn before. A saved 13 belongs to a
// label and is put back, while a saved 4 gives way to the colour passed in. The position then
// becomes 1000, so that the next move does not restore a dot that is already gone.
TEST_P(MovingDotsTest, EraseDotsPutsBackLabelsAndMarksDotsGone) {
  state.planetOn[5] = true;
  projection.planetScreenX[5] = 100;
  projection.planetScreenY[5] = 100;
  spaceView.planetUnderColour[5] = 13;
  projection.planetScreenX[6] = 120;
  projection.planetScreenY[6] = 100;
  spaceView.planetUnderColour[6] = 4;
  EraseDots(1);
  EXPECT_EQ(platform::GetPixel(100, 100), 13);
  EXPECT_EQ(platform::GetPixel(120, 100), 1);
  EXPECT_EQ(projection.planetScreenX[5], 1000);
}

INSTANTIATE_TEST_SUITE_P(BothDisplays, MovingDotsTest, ::testing::Values(Display::kVga, Display::kEga),
                         [](const auto& info) { return std::string(info.param == Display::kVga ? "vga" : "ega"); });

// The coordinates encode the point number: point 1800 is at (520, 12). When the list is full, the
// next call keeps every second point, so slot 10 then holds point 20. The 900 survivors are
// followed by the new point in slot 901, and the next free slot is 902.
TEST(Trail, HalvesAtPoint1801) {
  spacetest::StartScreen(Display::kVga);
  trails.trailCount = 1;
  for (int k = 1; k <= 1800; ++k) TrailPoint(k % 640, 10 + k / 640);
  EXPECT_EQ(trails.trailCount, 1801);
  EXPECT_EQ(trails.trailX[1800], 1800 % 640);
  TrailPoint(17, 300);
  EXPECT_EQ(trails.trailCount, 902);
  for (int j = 1; j <= 900; ++j) {
    ASSERT_EQ(trails.trailX[j], (2 * j) % 640) << j;
    ASSERT_EQ(trails.trailY[j], 10 + (2 * j) / 640) << j;
  }
  EXPECT_EQ(trails.trailX[901], 17);
  EXPECT_EQ(trails.trailY[901], 300);
  EXPECT_EQ(platform::GetPixel(17, 300), 1);
}

// The bottom row here is 349. Row 326 belongs to the bar and is blacked without using a slot; row
// 325, one higher, is the first that takes a trail point.
TEST(Trail, BarAreaPointsAreBlackAndNotStored) {
  spacetest::StartScreen(Display::kEga);
  SetFullScreen();
  trails.trailCount = 1;
  platform::PutPixel(50, 349 - 23, 5);
  TrailPoint(50, 349 - 23);
  EXPECT_EQ(platform::GetPixel(50, 349 - 23), 0);
  EXPECT_EQ(trails.trailCount, 1);
  TrailPoint(50, 349 - 24);
  EXPECT_EQ(trails.trailCount, 2);
}

// With 30 points stored a redraw shows nothing; with 32 it shows just the last two, at columns 310
// and 400. keepTrail spares the trail for a single reset, which clears the flag, so the count
// stays at 32 + 1 = 33 and falls to 1 on the second reset.
TEST(Trail, RedrawSkipsTheThirtyOldestAndResetEmpties) {
  spacetest::StartScreen(Display::kVga);
  trails.trailCount = 1;
  for (int k = 1; k <= 30; ++k) TrailPoint(10 * k, 50);
  platform::ClearViewPort();
  RedrawTrail(5);
  EXPECT_EQ(spacetest::CountPixels(-1), 0);  // 30 stored: all of them skipped
  TrailPoint(310, 50);
  TrailPoint(400, 60);
  platform::ClearViewPort();
  RedrawTrail(5);
  EXPECT_EQ(spacetest::CountPixels(5), 2);
  EXPECT_EQ(platform::GetPixel(310, 50), 5);
  EXPECT_EQ(platform::GetPixel(300, 50), 0);
  trails.keepTrail = true;
  ResetTrail();
  EXPECT_EQ(trails.trailCount, 33);
  EXPECT_FALSE(trails.keepTrail);
  ResetTrail();
  EXPECT_EQ(trails.trailCount, 1);
}

}  // namespace

namespace {

// The observer is on planet 3 at x = 150 and looks along +y, so dy is the distance ahead and dx
// the offset to the side. In a sky view slot 3 of the planets' screen positions holds the Sun's
// point, not a dot of the home planet.
class SkyDotsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    spacetest::StartScreen(Display::kVga);
    state.skyMode = true;
    state.viewMode = 2;
    state.homePlanet = 3;
    state.planetX[3] = 150;
    state.planetY[3] = 0;
    state.planetZ[3] = 0;
    spacetest::SetViewDirection(0.0f, 270.0f);  // looking along +y
    // closeup_scene.h derives this limit from the squared cosine of half the field, so 0.5
    // corresponds to 45 degrees off the axis. The widest offset used here, 20 at a distance of
    // 100, is about 11 degrees.
    projection.coneLimit = 0.5f;
    SetViewArea(false);
    platform::ClearViewPort();
    BuildSpaceMatrix(1.0);
    projection.planetScreenX[3] = projection.planetScreenY[3] = 1000;  // the Sun is not in view
    movingDots.sunRadiusPxSky = 3;
    spaceView.skyPlanetColours[4] = 6;
    for (int i = 1; i <= 9; ++i) movingDots.planetTransit[i] = 0;
  }
  void TearDown() override {
    state.skyMode = false;
    state.viewMode = 1;
  }
  void PlaceMars(double dx, double dy) {
    state.planetX[4] = 150 + dx;
    state.planetY[4] = dy;
    state.planetZ[4] = 0;
  }
};

TEST_F(SkyDotsTest, DotMovesAndLeavesATrailPoint) {
  PlaceMars(0, 100);
  projection.planetScreenX[4] = 1000;
  MovePlanetDotSky(4);
  const int x0 = projection.planetScreenX[4], y0 = projection.planetScreenY[4];
  EXPECT_EQ(x0, projection.projCentreX);
  EXPECT_EQ(platform::GetPixel(x0, y0), 6);
  PlaceMars(5, 100);
  MovePlanetDotSky(4);
  EXPECT_NE(projection.planetScreenX[4], x0);
  EXPECT_EQ(platform::GetPixel(x0, y0), 1);
  EXPECT_EQ(platform::GetPixel(projection.planetScreenX[4], projection.planetScreenY[4]), 6);
  EXPECT_EQ(trails.trailCount, 2);  // the first move came from off the screen: no point for it
}

TEST_F(SkyDotsTest, BehindTheViewerNothingIsDrawn) {
  PlaceMars(0, -100);
  projection.planetScreenX[4] = 1000;
  MovePlanetDotSky(4);
  EXPECT_EQ(projection.planetScreenX[4], 1000);
  EXPECT_EQ(spacetest::CountPixels(-1), 0);
}

// Nearness is judged from the Sun's screen point, so that slot has to be written before the move.
// It is set by hand because the Sun's real direction, along -x, is out of this view. Once the
// point is gone, the next move must reset the transit mark and return to the planet's own colour.
TEST_F(SkyDotsTest, APlanetHiddenNearTheSunComesBackAwayFromIt) {
  PlaceMars(0, 100);
  projection.planetScreenX[4] = 1000;
  MovePlanetDotSky(4);
  projection.planetScreenX[3] = projection.planetScreenX[4] + 4;  // the Sun next to the dot, off the centre
  projection.planetScreenY[3] = projection.planetScreenY[4];
  PlaceMars(3, 100);
  MovePlanetDotSky(4);
  EXPECT_EQ(movingDots.planetTransit[4], -1);  // near, but not in front of the Sun: a black dot
  EXPECT_EQ(platform::GetPixel(projection.planetScreenX[4], projection.planetScreenY[4]), 0);
  projection.planetScreenX[3] = projection.planetScreenY[3] = 1000;
  PlaceMars(8, 100);
  MovePlanetDotSky(4);
  EXPECT_EQ(movingDots.planetTransit[4], 0);
  EXPECT_EQ(platform::GetPixel(projection.planetScreenX[4], projection.planetScreenY[4]), 6);
}

// The mark is a plus around the dot that fills only free pixels. Erasing must likewise spare an
// arm that was not drawn, or the star at cx + 1 would vanish when the planet moves on.
TEST_F(SkyDotsTest, BrightPlanetsCarryAMarkThatMovesWithThem) {
  PlaceMars(0, 100);
  projection.planetScreenX[4] = 1000;
  // A star right of where the dot will stand: the mark leaves it as it is.
  const int cx = projection.projCentreX, cy = projection.projCentreY;
  platform::PutPixel(cx + 1, cy, 5);
  MovePlanetDotSky(4);
  ASSERT_EQ(projection.planetScreenX[4], cx);
  EXPECT_EQ(platform::GetPixel(cx - 1, cy), 6);
  EXPECT_EQ(platform::GetPixel(cx, cy - 1), 6);
  EXPECT_EQ(platform::GetPixel(cx, cy + 1), 6);
  EXPECT_EQ(platform::GetPixel(cx + 1, cy), 5);
  PlaceMars(0, 100);
  state.planetX[4] += 20;  // well away: the old mark goes, the star stays
  MovePlanetDotSky(4);
  EXPECT_EQ(platform::GetPixel(cx - 1, cy), 0);
  EXPECT_EQ(platform::GetPixel(cx, cy - 1), 0);
  EXPECT_EQ(platform::GetPixel(cx, cy + 1), 0);
  EXPECT_EQ(platform::GetPixel(cx + 1, cy), 5);
  EXPECT_EQ(platform::GetPixel(cx, cy), 1);  // the trail point of the dot
  const int x = projection.planetScreenX[4], y = projection.planetScreenY[4];
  EXPECT_EQ(platform::GetPixel(x - 1, y), 6);
  EXPECT_EQ(platform::GetPixel(x, y + 1), 6);
  // EraseDots takes the mark with the dot.
  EraseDots(0);
  EXPECT_EQ(platform::GetPixel(x - 1, y), 0);
  EXPECT_EQ(platform::GetPixel(x, y + 1), 0);
  // Uranus, too faint for the eye, stays a plain dot.
  EXPECT_FALSE(PlanetMarked(7));
  EXPECT_TRUE(PlanetMarked(1) && PlanetMarked(2) && PlanetMarked(5) && PlanetMarked(6));
}

// One unit is one pixel, so from the pole a satellite's x is its offset from the centre column.
// The letters "AB" make satellites 1 and 2 the drawn ones, and a disk radius of 0 keeps them plain
// dots.
class SatelliteDotsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    spacetest::StartScreen(Display::kVga);
    state.planetMode = true;
    state.selectedPlanet = 5;
    spacetest::SetViewDirection(90.0f, 270.0f);
    spacetest::SetFieldScale(1.0f);
    SetViewArea(false);
    platform::ClearViewPort();
    BuildSpaceMatrix(1.0);
    std::strcpy(movingDots.satelliteLetters, "AB");
    movingDots.discReachSquared = 20 * 20;
    projection.selectedRadiusPx = 10;
    for (int k = 1; k <= 20; ++k) {
      movingDots.satelliteColours[k] = 7;
      planetDisks.satelliteDiscRadius[k] = 0;
      movingDots.satelliteScreenX[k] = 1000;
      spaceView.dotUnderColour[k] = 15;
    }
  }
  void TearDown() override {
    state.planetMode = false;
    state.selectedPlanet = 0;
  }
  void Place(int k, double x, double y) {
    state.satX[k] = x;
    state.satY[k] = y;
    state.satZ[k] = 0;
  }
};

// Satellite 3 has no letter, so its move draws nothing and leaves its saved position at 1000.
TEST_F(SatelliteDotsTest, OnlyTheDrawnLettersMove) {
  Place(1, 50, 0);
  Place(3, 60, 0);
  MoveSatelliteDot(1);
  MoveSatelliteDot(3);
  EXPECT_EQ(platform::GetPixel(projection.projCentreX + 50, projection.projCentreY), 7);
  EXPECT_EQ(platform::GetPixel(projection.projCentreX + 60, projection.projCentreY), 0);
  EXPECT_EQ(movingDots.satelliteScreenX[3], 1000);
  // 50 * 50 = 2500 exceeds discReachSquared = 400, so the background 0 is saved as 1 and the
  // ordinary restore on the next move paints the trail point.
  EXPECT_EQ(spaceView.dotUnderColour[1], 1);  // on the background outside the planet: a trail point
  Place(1, 52, 0);
  MoveSatelliteDot(1);
  EXPECT_EQ(platform::GetPixel(projection.projCentreX + 50, projection.projCentreY), 1);
  EXPECT_EQ(platform::GetPixel(projection.projCentreX + 52, projection.projCentreY), 7);
}

// Seen from 10 degrees above the plane, y = -5 falls within a pixel of the centre, well inside the
// radius of 10. The hidden satellite still updates its saved position and under-colour, so the
// next move restores the right pixel.
TEST_F(SatelliteDotsTest, FarSideInsideThePlanetIsHidden) {
  // The viewer looks from longitude 270 + 180: a satellite at -y is beyond the planet.
  spacetest::SetViewDirection(10.0f, 90.0f);
  BuildSpaceMatrix(1.0);
  platform::SetFillStyle(platform::kSolidFill, 9);
  platform::Bar(projection.projCentreX - 15, projection.projCentreY - 15, projection.projCentreX + 15, projection.projCentreY + 15);
  Place(2, 0, -5);
  MoveSatelliteDot(2);
  EXPECT_EQ(platform::GetPixel(movingDots.satelliteScreenX[2], movingDots.satelliteScreenY[2]), 9);
  EXPECT_EQ(spaceView.dotUnderColour[2], 9);
  Place(2, 0, 5);  // in front of the disk: drawn over it
  MoveSatelliteDot(2);
  EXPECT_EQ(platform::GetPixel(movingDots.satelliteScreenX[2], movingDots.satelliteScreenY[2]), 7);
}

// The slot after the planet's own satellites is drawn without a letter of its own, unlike
// satellite 3 in the test of the letters.
TEST_F(SatelliteDotsTest, AnAttachedBodyIsAlwaysDrawn) {
  const int k = satelliteCount[5] + 1;
  Place(k, -70, 0);
  MoveSatelliteDot(k);
  EXPECT_EQ(platform::GetPixel(projection.projCentreX - 70, projection.projCentreY), 7);
  MoveSatelliteDot(21);  // beyond the arrays: ignored
}

}  // namespace
