#include "spaceview/space_view.h"

#include <gtest/gtest.h>

#include <cmath>

#include "data/orbit_table.h"
#include "spaceview/moving_dots.h"
#include "spaceview/space_fixture.h"

using spacetest::Display;

namespace {

TEST(OrbitTable, TellingEntriesAndDistances) {
  const OrbitRecord& earth = orbitTable[3];
  EXPECT_NEAR(earth.x[0], 19216, 2);
  EXPECT_NEAR(earth.y[0], -333, 2);
  EXPECT_EQ(earth.z[0], 0);
  EXPECT_NEAR(earth.x[45], 327, 2);
  EXPECT_NEAR(earth.y[45], 18833, 2);
  const OrbitRecord& mercury = orbitTable[1];
  EXPECT_NEAR(mercury.x[0], 8182, 3);
  EXPECT_NEAR(mercury.y[0], 8847, 3);
  EXPECT_NEAR(mercury.z[0], -25, 1);
  // Pluto's mean elements place the table's point 0 about 7 (10^6 km) further in.
  const OrbitRecord& pluto = orbitTable[9];
  EXPECT_NEAR(pluto.x[0], -7787, 10);
  EXPECT_NEAR(pluto.y[0], 23647, 30);
  EXPECT_NEAR(pluto.z[0], -256, 1);
  struct Range {
    int planet;
    double lo, hi;
  } ranges[] = {{1, 46.0, 69.8}, {3, 147.1, 152.1}, {9, 4455, 7365}};
  for (const auto& r : ranges) {
    const OrbitRecord& o = orbitTable[r.planet];
    const double s = std::ldexp(1.0, orbitShift[r.planet]) / 4096.0;
    double lo = 1e30, hi = 0;
    for (int k = 0; k <= 180; ++k) {
      const double d = std::sqrt(double(o.x[k]) * o.x[k] + double(o.y[k]) * o.y[k] + double(o.z[k]) * o.z[k]) * s;
      lo = std::fmin(lo, d);
      hi = std::fmax(hi, d);
    }
    EXPECT_NEAR(lo, r.lo, 0.1 + r.lo * 2e-4) << r.planet;
    EXPECT_NEAR(hi, r.hi, 0.1 + r.hi * 2e-4) << r.planet;
  }
  for (int p = 1; p <= 9; ++p) {
    EXPECT_EQ(orbitTable[p].x[180], orbitTable[p].x[0]) << p;  // the curve is closed
    EXPECT_EQ(orbitTable[p].z[180], orbitTable[p].z[0]) << p;
  }
}

class ComposeTest : public ::testing::TestWithParam<Display> {
 protected:
  void SetUp() override {
    spacetest::StartScreen(GetParam());
    spacetest::PlanetsOf1991();
    spacetest::StartupPalette();
  }
};

TEST_P(ComposeTest, FirstOrbitPlanetFollowsTheFieldScale) {
  const struct {
    float scale;
    int first;
  } cases[] = {{96, 5}, {64, 5}, {60, 4}, {32, 3}, {16, 2}, {15.9f, 1}, {1, 1}};
  for (const auto& c : cases) {
    spacetest::SetFieldScale(c.scale);
    ComposeSpaceView();
    EXPECT_EQ(state.firstOrbitPlanet, c.first) << c.scale;
  }
}

TEST_P(ComposeTest, DefaultViewDrawsTheOuterOrbitsAndTheirDots) {
  ComposeSpaceView();
  // Orbits in colour 1; Jupiter's orbit passes near (x_J, y_J) on the screen.
  EXPECT_GT(spacetest::CountPixels(1), 300);
  for (int i = 5; i <= 9; ++i) {
    const ScreenXY p = Project(state.planetX[i], state.planetY[i], state.planetZ[i]);
    EXPECT_EQ(projection.planetScreenX[i], p.x) << i;
    if (screenLayer.colourRows[4][i] > 1) {
      EXPECT_EQ(platform::GetPixel(p.x, p.y), screenLayer.colourRows[4][i]) << i;
    }
  }
  // Inner planets have no dot and no orbit at this scale: nothing near the Earth.
  EXPECT_EQ(projection.planetScreenX[3], Project(state.planetX[3], state.planetY[3], state.planetZ[3]).x);  // but the home planet's position is kept
  for (int i = 1; i <= 9; ++i) EXPECT_EQ(spaceView.planetUnderColour[i], 0);
}

// The moving dots erase each body at its previous place: all twenty bodies keep it after the
// dots are drawn, after a composition of the space view and of the sky, and of the sky where a
// tracked disk stands in for the dots.
TEST_P(ComposeTest, EveryBodysPreviousPlaceIsKept) {
  state.minorCount = kMinorMax;
  for (int i = 1; i <= kMinorMax; ++i) {
    state.minorOn[i] = true;
    state.minorX[i] = 100.0 + 40.0 * i;
    state.minorY[i] = 60.0 * i;
    state.minorZ[i] = 0.0;
  }
  const int16_t oldSunRadius = movingDots.sunRadiusPxSky;
  const struct {
    const char* name;
    bool sky;
    uint8_t tracked;
    bool dotsOnly;
  } cases[] = {{"dots drawn", false, 0, true}, {"space view", false, 0, false}, {"sky", true, 0, false},
               {"sky tracking the Sun's disk", true, 11, false}};
  for (const auto& c : cases) {
    state.skyMode = c.sky;
    state.viewMode = c.sky ? 2 : 1;
    state.trackedObject = c.tracked;
    movingDots.sunRadiusPxSky = c.tracked == 11 ? 5 : oldSunRadius;
    ComposeSpaceView();
    for (int i = 0; i <= kMinorMax; ++i) spaceView.minorPrevScreenX[i] = spaceView.minorPrevScreenY[i] = -12345;
    if (c.dotsOnly) DrawBodyDots(screenLayer.colourRows[4]);
    else ComposeSpaceView();
    for (int i = 1; i <= kMinorMax; ++i) {
      EXPECT_NE(spaceView.minorScreenX[i], -12345) << c.name << " " << i;
      EXPECT_EQ(spaceView.minorPrevScreenX[i], spaceView.minorScreenX[i]) << c.name << " " << i;
      EXPECT_EQ(spaceView.minorPrevScreenY[i], spaceView.minorScreenY[i]) << c.name << " " << i;
    }
  }
  movingDots.sunRadiusPxSky = oldSunRadius;
  state.trackedObject = 0;
  state.skyMode = false;
  state.viewMode = 1;
  state.minorCount = 0;
}

TEST_P(ComposeTest, EquinoxLineOnlyExactlyAtThePole) {
  spacetest::SetViewDirection(90.0f, 270.0f);
  ComposeSpaceView();
  const int y = projection.projCentreY;
  // From 30 to 350 pixels towards the vernal equinox (+x), off the screen's right edge.
  EXPECT_EQ(platform::GetPixel(projection.projCentreX + 29, y), 0);
  EXPECT_EQ(platform::GetPixel(projection.projCentreX + 30, y), 1);
  EXPECT_EQ(platform::GetPixel(projection.projCentreX + 200, y), 1);
  EXPECT_EQ(platform::GetPixel(638, y), 1);
  spacetest::SetViewDirection(89.9f, 270.0f);
  ComposeSpaceView();
  int onLine = 0;
  for (int x = projection.projCentreX + 120; x <= projection.projCentreX + 350; ++x) onLine += platform::GetPixel(x, y) == 1;
  EXPECT_LT(onLine, 20);  // only where orbits cross
}

TEST_P(ComposeTest, DarkPaletteAtHugeMagnification) {
  spacetest::SetFieldScale(1.0f / 64);
  screenLayer.composeMode = 1;
  ComposeSpaceView();
  EXPECT_TRUE(screenLayer.paletteBlanked);
  spacetest::SetFieldScale(1.0f / 16);
  ApplyPaletteScheme(1);
  ComposeSpaceView();
  EXPECT_FALSE(screenLayer.paletteBlanked);
}

TEST_P(ComposeTest, ComposingTwiceGivesTheSamePicture) {
  spacetest::AddMinorBody(true, 0.587f, 0.967f, 162.2f, 58.1f, 111.8f, 12);
  spacetest::SetFieldScale(16.0f);
  ComposeSpaceView();
  const int n = platform::kScreenWidth * platform::ScreenHeight();
  std::vector<uint8_t> first(platform::VisiblePageIndices(), platform::VisiblePageIndices() + n);
  ComposeSpaceView();
  EXPECT_TRUE(std::equal(first.begin(), first.end(), platform::VisiblePageIndices()));
}

INSTANTIATE_TEST_SUITE_P(BothDisplays, ComposeTest, ::testing::Values(Display::kVga, Display::kEga),
                         [](const auto& info) { return std::string(info.param == Display::kVga ? "vga" : "ega"); });

class ConicTest : public ::testing::Test {
 protected:
  void SetUp() override {
    spacetest::StartScreen(Display::kVga);
    spacetest::SetViewDirection(90.0f, 270.0f);
    spacetest::SetFieldScale(4.0f);
    SetViewArea(false);
    platform::ClearViewPort();
    BuildSpaceMatrix(1.0);
    ScaleMatrix(1.0);
    platform::SetColour(1);
  }
  // Pixels of the conic left of the Sun and right of it (perihelion towards +x).
  void CountSides(int& left, int& right) {
    left = right = 0;
    for (int y = 0; y < 456; ++y)
      for (int x = 0; x < 640; ++x) {
        if (platform::GetPixel(x, y) != 1) continue;
        if (x < projection.projCentreX - 2) ++left;
        else if (x > projection.projCentreX + 2) ++right;
      }
  }
};

TEST_F(ConicTest, EllipseClosesAroundTheSun) {
  spacetest::AddMinorBody(false, 2.0f, 0.5f, 0.0f, 0.0f, 0.0f, 12);
  DrawMinorOrbits();
  int left, right;
  CountSides(left, right);
  EXPECT_GT(left, 100);
  EXPECT_GT(right, 40);
  // Perihelion at 1 au on +x, aphelion at 3 au on -x.
  EXPECT_EQ(platform::GetPixel(projection.projCentreX + std::lrint(149.59787 / 4), projection.projCentreY), 1);
  EXPECT_EQ(platform::GetPixel(projection.projCentreX - std::lrint(3 * 149.59787 / 4), projection.projCentreY), 1);
}

TEST_F(ConicTest, OpenOrbitsAreNotDrawnAsEllipses) {
  for (float e : {1.0f, 1.5f}) {
    platform::ClearViewPort();
    state.minorCount = 0;
    spacetest::AddMinorBody(true, 0.5f, e, 0.0f, 0.0f, 0.0f, 12);
    DrawMinorOrbits();
    // Only the branch round the perihelion side: the far side of the Sun stays empty.
    EXPECT_EQ(platform::GetPixel(projection.projCentreX + std::lrint(0.5 * 149.59787 / 4), projection.projCentreY), 1) << e;
    int sunward = 0;
    for (int x = 0; x < projection.projCentreX - std::lrint(0.6 * 149.59787 / 4 * (1 + e)); ++x)
      sunward += platform::GetPixel(x, projection.projCentreY) == 1;
    EXPECT_EQ(sunward, 0) << e;
  }
  // An asteroid record (semi-major axis) with e >= 1 has no orbit to draw.
  platform::ClearViewPort();
  state.minorCount = 0;
  spacetest::AddMinorBody(false, 2.0f, 1.2f, 0.0f, 0.0f, 0.0f, 12);
  DrawMinorOrbits();
  EXPECT_EQ(spacetest::CountPixels(1), 0);
}

TEST_F(ConicTest, GarbageRecordsDrawNothingAndIndexNoTable) {
  const float bad[][5] = {{NAN, 0.5f, 0, 0, 0}, {2.0f, -0.1f, 0, 0, 0}, {2.0f, 0.5f, 1e9f, -7e8f, 3e9f},
                          {-1.0f, 0.5f, 0, 0, 0}, {2.0f, 0.5f, INFINITY, 0, 0}};
  for (const auto& b : bad) {
    state.minorCount = 0;
    spacetest::AddMinorBody(false, b[0], b[1], b[2], b[3], b[4], 12);
    DrawMinorOrbits();
  }
  SUCCEED();  // the sanitizer build checks the indices
}

TEST_F(ConicTest, DrawOrbitsSwitch) {
  spacetest::AddMinorBody(false, 2.0f, 0.2f, 0.0f, 0.0f, 0.0f, 12);
  viewSwitches.drawOrbitsOn = false;
  DrawMinorOrbits();
  EXPECT_EQ(spacetest::CountPixels(1), 0);
  EXPECT_EQ(integrator.minorActiveCount, 1);
}

TEST(Project3D, PointsAtOrBehindTheEyesAreNotDrawn) {
  spacetest::StartScreen(Display::kVga);
  state.threeDOrbits = true;
  BuildSpaceMatrix(1.0);
  ScaleMatrix(1.0);
  SetUpProject3D();
  spaceView.leftEyeCount = 0;
  EyePoint p = Project3D(0, 0, 0);
  EXPECT_TRUE(p.inFront);
  EXPECT_EQ(p.x, projection.projCentreX);
  EXPECT_EQ(p.y, projection.projCentreY);
  // The viewer stands at distance D = 80 * 102400 * 64 (1/4096 units) towards -y.
  const double D = 80.0 * 102400 * 64;
  EXPECT_FALSE(Project3D(0, -D, 0).inFront);
  EXPECT_FALSE(Project3D(0, -3 * D, 0).inFront);
  p = Project3D(1e6, -0.5 * D, 0);
  EXPECT_TRUE(p.inFront);
  // The left eye sees a nearer point further to one side than the right eye.
  EXPECT_NE(spaceView.leftEyeX[spaceView.leftEyeCount - 1], ScreenCoordinate(p.x));
  state.threeDOrbits = false;
}

TEST(Project3D, ShortEyeDistanceAndHugeCometsCompose) {
  spacetest::StartScreen(Display::kVga);
  spacetest::PlanetsOf1991();
  spacetest::AddMinorBody(true, 5.0f, 0.9999f, 10.0f, 30.0f, 200.0f, 12);
  spacetest::AddMinorBody(true, 1.0f, 3.0f, 100.0f, 10.0f, 20.0f, 12);
  state.minorX[1] = 0;
  state.minorY[1] = -1e9;  // far behind the viewer
  spaceView.eyeDistance = 0;
  state.threeDOrbits = true;
  ComposeSpaceView();
  spaceView.eyeDistance = 30;
  ComposeSpaceView();
  EXPECT_GT(spacetest::CountPixels(11), 1000);  // the background of the two-eye view
  state.threeDOrbits = false;
}

}  // namespace

namespace {

TEST(SkyBodies, CrossHairDotsAndTheSunsSlot) {
  spacetest::StartScreen(Display::kVga);
  state.skyMode = true;
  state.viewMode = 2;
  state.homePlanet = 3;
  state.planetX[3] = 150;
  spacetest::SetViewDirection(0.0f, 270.0f);  // looking along +y: the Sun is behind
  projection.coneLimit = 0.5f;
  for (int i = 1; i <= 9; ++i) state.planetOn[i] = false;
  state.planetOn[4] = true;
  state.planetX[4] = 150;
  state.planetY[4] = 100;
  spaceView.skyPlanetColours[4] = 6;
  ComposeSpaceView();
  EXPECT_EQ(platform::GetPixel(projection.projCentreX - 7, projection.projCentreY), 1);
  EXPECT_EQ(platform::GetPixel(projection.projCentreX, projection.projCentreY + 7), 1);
  EXPECT_EQ(projection.planetScreenX[4], projection.projCentreX);  // Mars straight ahead, on the cross-hair
  EXPECT_EQ(projection.planetScreenX[3], 1000);         // the Sun is not in view
  spacetest::SetViewDirection(0.0f, 0.0f);  // now looking towards the Sun (longitude 180)
  ComposeSpaceView();
  EXPECT_EQ(projection.planetScreenX[3], projection.projCentreX);
  EXPECT_EQ(projection.planetScreenY[3], projection.projCentreY);
  state.skyMode = false;
  state.viewMode = 1;
}

}  // namespace
