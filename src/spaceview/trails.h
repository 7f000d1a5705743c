// The sky-view trail: the pixels that moved dots leave behind, kept so that a
// recomposition can draw the paths again.
#pragma once

#include <cstdint>

constexpr int kTrailMax = 1800;
// The trail's record.
struct Trails {
  int16_t trailX[kTrailMax + 1]{}, trailY[kTrailMax + 1]{};  // 1..1800
  int16_t trailCount = 1;  // stored points + 1
  bool keepTrail{};
};
extern Trails trails;

void TrailPoint(int x, int y);
void RedrawTrail(int colour);
void ResetTrail();  // redraw when keepTrail is set, else empty; clears keepTrail
