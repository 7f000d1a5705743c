/*
 * Checks the values ResetSimulationState leaves behind, with the planets counted from index 1 and
 * no minor bodies.
 */
#include <gtest/gtest.h>

#include "state/state.h"

TEST(SimulationState, DefaultsOfAFreshRun) {
  ResetSimulationState();
  for (int i = 1; i <= kPlanetCount; ++i) EXPECT_TRUE(state.planetOn[i]) << i;
  EXPECT_EQ(state.minorCount, 0);
  EXPECT_EQ(state.intervalIndex, 7);
  EXPECT_EQ(state.viewMode, 1);
  EXPECT_FLOAT_EQ(state.fieldScale, 64.0f);
  EXPECT_EQ(state.maxSubSteps, 50);
}
