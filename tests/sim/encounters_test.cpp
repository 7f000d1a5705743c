/*
 * Checks the close passage of a minor body by a planet, from the sub-step count and the message
 * texts to the motion itself. The motion tests put one body beside Jupiter and either call
 * CloseEncounter directly or reach it through StepMinorBody. They read the outcome from the global
 * state, where a collision shows as minorOn turned off.
 */
#include "sim/encounters.h"

#include <gtest/gtest.h>

#include "state/state.h"
#include "sim/integration.h"
#include "sim_fixture.h"

namespace {

// A ratio of 0.125 gives 4.5, and the tie goes to the even 4. At 1e30 the product is far beyond an
// int, so the cap has to act before the conversion.
TEST(EncounterSubSteps, NearestIntegerOfTwentyRatioPlusTwoCappedAtFifty) {
  ResetSimulationState();
  const struct {
    float ratio;
    int n;
  } cases[] = {{0.011f, 2}, {0.02f, 2}, {0.05f, 3}, {0.1f, 4}, {0.125f, 4}, {2.4f, 50}, {10.0f, 50}, {1e30f, 50}};
  for (const auto& c : cases) EXPECT_EQ(EncounterSubSteps(c.ratio), c.n) << c.ratio;
}

TEST(CollisionText, MonthDayYearWithoutLeadingZeros) {
  ResetSimulationState();
  state.month = 3;
  state.day = 7;
  state.baseYear = 1991;
  state.yearOffset = 3;
  EXPECT_EQ(CollisionText(), "COLLISION:3-7-1994");
  state.month = 12;
  state.day = 31;
  // The year shown is baseYear plus yearOffset, and a negative one keeps its sign after the
  // separator, which gives two hyphens.
  state.baseYear = -44;
  state.yearOffset = 0;
  EXPECT_EQ(CollisionText(), "COLLISION:12-31--44");
}

TEST(EncounterDistanceText, PlanetRadiiWidthFourAndASpace) {
  // The first argument is a squared distance in 10^6 km: five times Jupiter's radius, squared,
  // reads as 5. Width 4 is a minimum, so 123456 is not cut.
  EXPECT_EQ(EncounterDistanceText(0.071398 * 0.071398 * 25.0, 5), "   5 ");
  EXPECT_EQ(EncounterDistanceText(0.006378 * 0.006378 * 123456.0 * 123456.0, 3), "123456 ");
}

class CloseEncounterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    simtest::FreshState(13);
    simtest::PlaceOnOrbit(5, 778.292, 1.0);
    state.minorCount = 1;
    state.minorOn[1] = true;
  }
  // dx is in 10^6 km along x, and vy is absolute, not relative to Jupiter.
  void PlaceBody(double dx, double vy) {
    state.minorX[1] = state.planetX[5] + dx;
    state.minorY[1] = state.planetY[5];
    state.minorZ[1] = state.planetZ[5];
    state.minorVX[1] = 0;
    state.minorVY[1] = vy;
    state.minorVZ[1] = 0;
  }
};

TEST_F(CloseEncounterTest, BodyInsideTheRadiusAtTheFirstSubStepIsOffAndUnmoved) {
  PlaceBody(0.05, 0.01);  // 0.05 < Jupiter's radius 0.071398
  const double x = state.minorX[1], vy = state.minorVY[1];
  // 0.0025 is the squared distance, 0.05 * 0.05, and must match the place set above.
  CloseEncounter(1, 5, 10.0f, 0.0025, state.planetX[5], state.planetY[5], state.planetZ[5], state.planetVX[5],
                 state.planetVY[5], state.planetVZ[5]);
  EXPECT_FALSE(state.minorOn[1]);
  EXPECT_EQ(state.minorX[1], x);
  EXPECT_EQ(state.minorVY[1], vy);
}

TEST_F(CloseEncounterTest, PlanetStateIsNeverChangedAndAPassingBodyIsDeflected) {
  PlaceBody(1.0, state.planetVY[5]);  // 1e6 km from Jupiter, moving with it
  const SimulationState before = state;
  CloseEncounter(1, 5, 5.0f, 1.0, state.planetX[5], state.planetY[5], state.planetZ[5], state.planetVX[5],
                 state.planetVY[5], state.planetVZ[5]);
  EXPECT_TRUE(state.minorOn[1]);
  for (int j = 1; j <= 9; ++j) {
    EXPECT_EQ(state.planetX[j], before.planetX[j]);
    EXPECT_EQ(state.planetVX[j], before.planetVX[j]);
  }
  // Jupiter lies at -x of the body: the body's x velocity turns towards it.
  EXPECT_LT(state.minorVX[1], before.minorVX[1] - 1e-6);
}

TEST_F(CloseEncounterTest, BodyFallingOntoTheCentreCollidesThroughStepMinorBody) {
  // Straight at Jupiter from 0.2 x 10^6 km with Jupiter's own velocity plus an inward speed.
  PlaceBody(0.2, state.planetVY[5]);
  // The inward 0.15 per step nearly closes the gap of 0.2 in one step, even before Jupiter's pull
  // adds to it.
  state.minorVX[1] = state.planetVX[5] - 0.15;
  // Jupiter has to be stepped too: the body shares its sideways velocity and would otherwise drift
  // off the line to its centre.
  for (int n = 0; n < 10 && state.minorOn[1]; ++n) {
    StepPlanet(5);
    StepMinorBody(1);
  }
  EXPECT_FALSE(state.minorOn[1]);
}

}  // namespace
