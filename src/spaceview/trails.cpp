/*
 * Keeps the pixels left by moving dots in a 1-based list, painting each as it is stored, so that
 * the path can be repainted later. trailCount is the next free index, so 1 means empty.
 */
#include "spaceview/trails.h"

#include "platform/graphics.h"
#include "screen/screen_layer.h"

int16_t trailX[kTrailMax + 1], trailY[kTrailMax + 1];
int16_t trailCount = 1;
bool keepTrail;

void TrailPoint(int x, int y) {
  if (x < 0 || x > 639 || y < 0) return;  // a dot that was off the screen leaves no trail
  if (y > ScreenBottom() - 24) {
    platform::PutPixel(x, y, 0);
    return;
  }
  // At 1801, points 2, 4 .. 1800 move down to 1..900 and the next free index becomes 901. Older
  // parts of the path thus grow sparser while its full length is kept. Copying upwards is safe
  // because the source 2j is never behind the target j.
  if (trailCount > kTrailMax) {
    // Full: keep every second point.
    for (int j = 1; j <= kTrailMax / 2; ++j) {
      trailX[j] = trailX[2 * j];
      trailY[j] = trailY[2 * j];
    }
    trailCount = kTrailMax / 2 + 1;
  }
  if (trailCount < 1) trailCount = 1;
  trailX[trailCount] = static_cast<int16_t>(x);
  trailY[trailCount] = static_cast<int16_t>(y);
  ++trailCount;
  platform::PutPixel(x, y, 1);
}

void RedrawTrail(int colour) {
  if (trailCount < 32) return;
  const int last = trailCount - 1 > kTrailMax ? kTrailMax : trailCount - 1;
  for (int j = 31; j <= last; ++j) platform::PutPixel(trailX[j], trailY[j], colour);
}

void ResetTrail() {
  if (keepTrail) RedrawTrail(1);
  else trailCount = 1;
  keepTrail = false;
}
