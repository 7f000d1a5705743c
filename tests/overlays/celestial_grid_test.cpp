/*
 * Checks where the equatorial grid falls on the screen in sky mode, and the tables it is computed
 * from. The fixture fixes the obliquity, view direction and scales by hand, then builds the tables
 * and the space matrix. The tests call GridPoint and compare it with the sphere projection or with
 * itself at equivalent arguments.
 */
#include "overlays/celestial_grid.h"

#include <gtest/gtest.h>

#include <cmath>

#include "astro/sidereal.h"
#include "state/state.h"
#include "screen/projection.h"
#include "screen/screen_layer.h"

namespace {

constexpr double kObliquity = 23.4393;

class CelestialGridTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetSimulationState();
    BuildTrigTables();
    obliquity.sinObliquity = std::sin(kObliquity / 57.29578);
    obliquity.cosObliquity = std::cos(kObliquity / 57.29578);
    state.viewMode = 2;
    state.skyMode = true;
    state.fieldScale = 64.0f;
    screenLayer.pixelAspect = 1.0f;
    projection.verticalScale = 64.0f;
    projection.invertView = false;
    projection.projCentreX = 320;
    projection.projCentreY = 229;
    // The centre angles point opposite to the line of sight: 250 - 180 = 70, and the latitude
    // changes sign.
    state.centreLon = 250.0f;  // looking at ecliptic longitude 70
    state.centreLat = -20.0f;  // ecliptic latitude +20
    state.sinCentreLon = std::sin(state.centreLon / 57.29578);
    state.cosCentreLon = std::cos(state.centreLon / 57.29578);
    state.sinCentreLat = std::sin(state.centreLat / 57.29578);
    state.cosCentreLat = std::cos(state.centreLat / 57.29578);
    // The obliquity must be set before this call, because the tables take their tilt from it.
    PrepareGridTables();
    grids.gridRotation = state.centreLon / 57.29578;
    grids.sphereRadius = 39552.0;
    grids.gridScaleX = 1.0f / state.fieldScale;
    grids.gridScaleY1 = static_cast<float>(state.sinCentreLat / projection.verticalScale);
    grids.gridScaleY2 = static_cast<float>(grids.sphereRadius * state.cosCentreLat / projection.verticalScale);
    BuildSpaceMatrix(1.0);
  }
};

// A grid point must fall where the projection puts the same equatorial direction.
TEST_F(CelestialGridTest, GridPointMatchesTheProjectedDirection) {
  // Index a steps by 5 degrees of right ascension, so 72 closes the circle: 5 * 72 % 360 = 0.
  for (int a = 0; a <= 72; ++a) {
    for (int dec = -85; dec <= 85; dec += 5) {
      int32_t gx, gy;
      GridPoint(a, dec, projection.projCentreX, projection.projCentreY, gx, gy);
      const ScreenXY p = ProjectRaDecOnSphere({static_cast<float>(5 * a % 360), static_cast<float>(dec)});
      EXPECT_NEAR(gx, p.x, 2) << "ra " << 5 * a << " dec " << dec;
      EXPECT_NEAR(gy, p.y, 2) << "ra " << 5 * a << " dec " << dec;
    }
  }
}

TEST_F(CelestialGridTest, PolesAreDrawnAt89) {
  int32_t x90, y90, x89, y89;
  GridPoint(10, 90, 0, 0, x90, y90);
  GridPoint(10, 89, 0, 0, x89, y89);
  EXPECT_EQ(x90, x89);
  EXPECT_EQ(y90, y89);
}

// Indices past either end of 0..72 (a long walk round the circle) are the same hour
// circle, never a read outside the tables.
TEST_F(CelestialGridTest, HourIndexOutsideTheCircleWrapsRound) {
  for (int a = -150; a <= 150; a += 7) {
    int32_t x, y, rx, ry;
    GridPoint(a, -35, 100, 100, x, y);
    // The remainder of a negative number is negative in C++, hence the added 72: -150 % 72 is -6,
    // which becomes 66.
    GridPoint(((a % 72) + 72) % 72, -35, 100, 100, rx, ry);
    EXPECT_EQ(x, rx) << a;
    EXPECT_EQ(y, ry) << a;
  }
}

TEST_F(CelestialGridTest, SkyTablesStoreTheObliquityAsTheTilt) {
  // The angle is the fixed -23.45, while the sine follows the fixture's 23.4393, so the two differ
  // slightly.
  EXPECT_FLOAT_EQ(tiltRotation.poleTilt, -23.45f);
  EXPECT_DOUBLE_EQ(tiltRotation.sinTilt, -obliquity.sinObliquity);
  // Right ascension 90, declination 0 is ecliptic longitude 90, latitude -obliquity.
  EXPECT_NEAR(grids.gridLonTable[18 - kGridLonFirst][0], 3.14159265 / 2, 1e-3);
  // This table holds the sine of the latitude: about -0.3978 here, where the angle in radians
  // would be -0.4091 and fail the tolerance.
  EXPECT_NEAR(grids.gridLatTable[18 - kGridLonFirst][0], -obliquity.sinObliquity, 1e-3);
}

}  // namespace
