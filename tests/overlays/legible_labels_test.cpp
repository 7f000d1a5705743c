#include "overlays/legible_labels.h"

#include <gtest/gtest.h>

#include "screen/projection.h"

namespace {

bool Meet(const LabelBox& a, const LabelBox& b) {
  return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

// Labels crowded round one point take the places in turn, never meet, and leave the points
// of other bodies, the bar and the script's panel clear; when no place is left the label is
// left out.
TEST(LegibleLabels, CrowdedLabelsNeverMeetAndKeepOffTheBarAndThePanel) {
  screenLayer.screenHeight = 480;
  LabelBoxes placed;
  const int16_t xs[] = {330}, ys[] = {200};  // another body, just right of the first place
  LabelBox b;
  int drawn = 0;
  for (int k = 0; k < 20; ++k) {
    if (!PlaceLabel(placed, 300, 200, 48, 8, xs, ys, 1, b)) continue;
    ++drawn;
    EXPECT_FALSE(b.left <= 330 && b.right >= 330 && b.top <= 200 && b.bottom >= 200) << k;
    for (int i = 0; i < placed.count; ++i) EXPECT_FALSE(Meet(placed.box[i], b)) << k << " meets " << i;
    KeepLabelBox(placed, b);
  }
  EXPECT_GE(drawn, 6);
  EXPECT_LT(drawn, 20);
  EXPECT_FALSE(PlaceLabel(placed, 300, 200, 48, 8, xs, ys, 1, b)) << "full: left out";

  struct Case { int x, y; bool panel, placed; };
  const Case cases[] = {
      {300, 452, false, true},    // just above the bar: a place above the point
      {300, 479, false, false},   // at the foot of the bar
      {2, 100, false, true},      // at the left edge: to the right of it
      {637, 100, false, true},    // at the right edge: to the left
      {200, 420, true, false},    // on the panel
      {600, 420, true, true},     // right of the panel
  };
  for (const Case& c : cases) {
    LabelBoxes none;
    projection.infoPanelShown = c.panel;
    const bool got = PlaceLabel(none, c.x, c.y, 40, 8, nullptr, nullptr, 0, b);
    EXPECT_EQ(got, c.placed) << c.x << "," << c.y;
    if (got) {
      EXPECT_GE(b.left, 0);
      EXPECT_LT(b.right, kScreenWidth);
      EXPECT_LT(b.bottom, ScreenBottom() - 22);
      if (c.panel) { EXPECT_TRUE(b.left > 500 || b.bottom < ScreenBottom() - 86); }
    }
  }
  projection.infoPanelShown = false;
}

}  // namespace
