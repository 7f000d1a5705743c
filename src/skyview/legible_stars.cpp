#include "skyview/legible_stars.h"

#include "platform/graphics.h"
#include "screen/screen_layer.h"

namespace {

// Above a pixel of the sky's greys (or a line of the sky, 1) and below the colours of the
// planets and the deep-sky points (8 and up), as the plain look keeps its brighter pixels.
void PutBrighter(int32_t x, int32_t y, int colour) {
  if (x < 0 || x >= kScreenWidth || y < 0 || y >= screenLayer.screenHeight) return;
  if (platform::GetPixel(x, y) < colour) platform::PutPixel(x, y, colour);
}

}  // namespace

LegibleStarShape LegibleShape(int f, bool coloured) {
  if (coloured) {
    if (f < 5) return {3, 7, 6};
    if (f < 15) return {2, 7, 7};
    if (f < 35) return {2, 6, 6};
    if (f < 45) return {1, 5, 5};
    if (f <= 55) return {1, 4, 4};
    return {1, 3, 3};
  }
  if (f < 5) return {3, 4, 3};
  if (f < 30) return {2, 4, 4};
  if (f < 40) return {2, 3, 3};
  return {1, 3, 3};
}

void DrawLegibleStar(int32_t x, int32_t y, int f, bool coloured) {
  const LegibleStarShape s = LegibleShape(f, coloured);
  if (s.across == 3) {
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx) PutBrighter(x + dx, y + dy, dx != 0 && dy != 0 ? s.corner : s.colour);
    return;
  }
  PutBrighter(x, y, s.colour);
  if (s.across == 1) return;
  PutBrighter(x + 1, y, s.colour);
  PutBrighter(x, y + 1, s.colour);
  PutBrighter(x + 1, y + 1, s.colour);
}
