// The sky-view trail: the pixels that moved dots leave behind, kept so that a
// recomposition can draw the paths again.
#pragma once

#include <cstdint>

constexpr int kTrailMax = 1800;
extern int16_t trailX[kTrailMax + 1], trailY[kTrailMax + 1];  // 1..1800
extern int16_t trailCount;  // stored points + 1
extern bool keepTrail;

void TrailPoint(int x, int y);
void RedrawTrail(int colour);
void ResetTrail();  // redraw when keepTrail is set, else empty; clears keepTrail
