#include "screen/step_events.h"

#include <gtest/gtest.h>

#include "platform/graphics.h"
#include "platform/sound.h"
#include "sim/encounters.h"
#include "state/state.h"
#include "../sim/sim_fixture.h"


namespace {

// Pixels of colour c in the rectangle, inclusive.
int CountColour(int c, int left, int top, int right, int bottom) {
  int n = 0;
  for (int y = top; y <= bottom; ++y)
    for (int x = left; x <= right; ++x) n += platform::GetPixel(x, y) == c;
  return n;
}

TEST(StepEvents, EncounterMessagesAtTheLeftEdgeOnThePlanetsRow) {
  simtest::FreshState(13);
  simtest::PlaceOnOrbit(5, 778.292, 1.0);
  state.minorCount = 1;
  state.minorOn[1] = true;
  ASSERT_EQ(platform::InitGraphics(platform::kVgaDriver, platform::kVgaHiMode), platform::kGraphicsOk);
  platform::SetColour(7);
  platform::SetFillStyle(platform::kSolidFill, 7);
  platform::Bar(0, 0, 639, 100);  // a background that the boxes must blank
  state.month = 3;
  state.day = 7;
  state.baseYear = 1994;
  state.minorX[1] = state.planetX[5] + 0.01;  // inside Jupiter at once
  state.minorY[1] = state.planetY[5];
  state.minorZ[1] = state.planetZ[5];
  MinorStep step;
  step.encounter = CloseEncounter(1, 5, 0.5f, 1e-4, state.planetX[5], state.planetY[5], state.planetZ[5],
                                  state.planetVX[5], state.planetVY[5], state.planetVZ[5]);
  ASSERT_FALSE(state.minorOn[1]);
  EXPECT_EQ(step.encounter.planet, 5);
  EXPECT_TRUE(step.encounter.distanceDue);
  EXPECT_TRUE(step.encounter.collision);
  // The step only reports; the layer above draws.
  EXPECT_EQ(CountColour(3, 0, 0, 639, 100), 0);
  ShowMinorStep(step);
  // Distance text (ratio 0.5: 12 sub-steps) at x 1 and "COLLISION:3-7-1994" at x 48, both on
  // row 50 for Jupiter, in colour 3 over boxes blanked from y 49 to 58.
  const int collisionEnd = 48 + 8 * 19 - 1;  // 18 characters + 1 cell
  EXPECT_GT(CountColour(3, 48, 50, collisionEnd, 57), 40);
  EXPECT_EQ(CountColour(7, 48, 49, collisionEnd, 58), 0);
  EXPECT_EQ(CountColour(7, 1, 49, 47, 58), 0);  // the distance box "   0 " + 1 cell reaches x 48
  EXPECT_GT(CountColour(3, 1, 50, 47, 57), 5);
  // Other rows are untouched.
  EXPECT_EQ(CountColour(7, 0, 59, 300, 100), 301 * 42);
  EXPECT_EQ(CountColour(7, 0, 0, 300, 48), 301 * 49);
  platform::CloseGraphics();
}

TEST(StepEvents, PerihelionToneOnlyWhenReported) {
  const int before = platform::ToneCount();
  ShowMinorStep(MinorStep{});
  EXPECT_EQ(platform::ToneCount(), before);
  MinorStep step;
  step.perihelion = true;
  ShowMinorStep(step);
  EXPECT_EQ(platform::ToneCount(), before + 1);
  EXPECT_EQ(platform::LastToneFrequency(), integration::kPerihelionToneHz);
}

}  // namespace
