#include "overlays/body_labels.h"

#include <gtest/gtest.h>

#include "state/state.h"

namespace {

// Planets 4..9 at the standard width, all of them in the sky; a field wider than the views
// reach (a resume file may hold one) still labels Jupiter outwards.
TEST(BodyLabels, FirstLabelledPlanetFollowsTheFieldScale) {
  const SimulationState kept = state;
  const struct {
    bool sky;
    float scale;
    int first;
  } cases[] = {{false, 64, 4}, {false, 19.9f, 1}, {false, 20, 2}, {false, 96, 5},
               {false, 1e30f, 5}, {false, 1.0f / 1024, 1}, {true, 1e30f, 1}};
  for (const auto& c : cases) {
    state.skyMode = c.sky;
    state.fieldScale = c.scale;
    EXPECT_EQ(FirstLabelledPlanet(), c.first) << c.scale << (c.sky ? " sky" : "");
  }
  state = kept;
}

}  // namespace
