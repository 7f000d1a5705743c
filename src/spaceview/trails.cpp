/*
 * Paints trail pixels as it stores them in one shared list, thins that list when it fills, and on
 * a reset either replays it or starts it afresh.
 */
#include "spaceview/trails.h"

#include "platform/graphics.h"
#include "screen/screen_layer.h"

Trails trails;

void TrailPoint(int x, int y) {
  if (x < 0 || x > 639 || y < 0) return;  // a dot that was off the screen leaves no trail
  if (y > ScreenBottom() - 24) {
    platform::PutPixel(x, y, 0);
    return;
  }
  // trailCount is the next free index, so 1801 means full: entries 2, 4 to 1800 move to 1..900 and
  // storing resumes at 901.
  if (trails.trailCount > kTrailMax) {
    // Full: keep every second point.
    for (int j = 1; j <= kTrailMax / 2; ++j) {
      trails.trailX[j] = trails.trailX[2 * j];
      trails.trailY[j] = trails.trailY[2 * j];
    }
    trails.trailCount = kTrailMax / 2 + 1;
  }
  if (trails.trailCount < 1) trails.trailCount = 1;
  trails.trailX[trails.trailCount] = static_cast<int16_t>(x);
  trails.trailY[trails.trailCount] = static_cast<int16_t>(y);
  ++trails.trailCount;
  platform::PutPixel(x, y, 1);
}

void RedrawTrail(int colour) {
  if (trails.trailCount < 32) return;
  const int last = trails.trailCount - 1 > kTrailMax ? kTrailMax : trails.trailCount - 1;
  for (int j = 31; j <= last; ++j) platform::PutPixel(trails.trailX[j], trails.trailY[j], colour);
}

void ResetTrail() {
  if (trails.keepTrail) RedrawTrail(1);
  else trails.trailCount = 1;
  trails.keepTrail = false;
}
