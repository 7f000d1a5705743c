/*
 * Puts single pixels left, right, above and below a planet's dot and later takes them back from a
 * record kept per planet. Drawing overwrites that record, so an earlier mark has to be erased or
 * forgotten before its planet is drawn again.
 */
#include "spaceview/sky_marks.h"

#include "platform/graphics.h"
#include "screen/projection.h"

SkyMarks skyMarks;

namespace {
constexpr int kArmX[4] = {-1, 1, 0, 0}, kArmY[4] = {0, 0, -1, 1};
}  // namespace

bool PlanetMarked(int i) { return i == 1 || i == 2 || (i >= 4 && i <= 6); }

void DrawPlanetMark(int i, int32_t x, int32_t y, uint8_t colour) {
  if (i < 1 || i > 9 || !PlanetMarked(i)) return;
  PlanetMark& m = skyMarks.planetMark[i];
  m.x = static_cast<int16_t>(x);
  m.y = static_cast<int16_t>(y);
  m.colour = colour;
  m.shown = true;
  for (int a = 0; a < 4; ++a) {
    const int32_t px = x + kArmX[a], py = y + kArmY[a];
    const uint8_t under = InViewArea(px, py, 0) ? platform::GetPixel(px, py) : kNoArm;
    // Outside the view area under is kNoArm, 255, so this one test drops such arms together with
    // those over colours above 1.
    if (under > 1) {
      m.under[a] = kNoArm;
      continue;
    }
    m.under[a] = under;
    platform::PutPixel(px, py, colour);
  }
}

void ErasePlanetMark(int i) {
  if (i < 1 || i > 9) return;
  PlanetMark& m = skyMarks.planetMark[i];
  if (!m.shown) return;
  m.shown = false;
  for (int a = 0; a < 4; ++a) {
    if (m.under[a] == kNoArm) continue;
    const int px = m.x + kArmX[a], py = m.y + kArmY[a];
    // An arm another body has drawn over since stays as that body left it.
    if (platform::GetPixel(px, py) == m.colour) platform::PutPixel(px, py, m.under[a]);
  }
}

void ForgetPlanetMarks() {
  for (PlanetMark& m : skyMarks.planetMark) m.shown = false;
}
