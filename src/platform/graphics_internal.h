// State and raster helpers shared by the graphics sources; not for use outside them.
#pragma once

#include <cstdint>

namespace platform::gfx {

constexpr int kWidth = 640;
constexpr int kMaxHeight = 480;

struct ClipRect {
  int left, top, right, bottom;   // absolute, inclusive
};

struct State {
  bool active = false;
  int16_t driver = 0, mode = 0;
  int height = 480;
  int pageCount = 1;
  int activePage = 0, visualPage = 0;
  uint8_t* draw = nullptr;        // the active page
  uint8_t palette[16] = {};
  uint8_t registers[256][3] = {};
  int vpLeft = 0, vpTop = 0, vpRight = 639, vpBottom = 479;
  bool vpClip = true;
  ClipRect clip{0, 0, 639, 479};
  int colour = 15, backColour = 0;
  int lineStyle = 0;
  uint16_t linePattern = 0xFFFF;
  int thickness = 1;
  int fillStyle = 1, fillColour = 15;
  uint8_t fillPattern[8] = {};
  uint8_t userFill[8] = {};
  int writeMode = 0;
  int cpX = 0, cpY = 0;           // relative to the view port
  int xAspect = 10000, yAspect = 10000;
  int font = 0, direction = 0, charSize = 1;
  int justifyH = 0, justifyV = 2;
  int userMultX = 1, userDivX = 1, userMultY = 1, userDivY = 1;
};

extern State g;

inline bool Inside(int x, int y) {
  return x >= g.clip.left && x <= g.clip.right && y >= g.clip.top && y <= g.clip.bottom;
}
// Absolute coordinates, already clipped.
inline void SetRaw(int x, int y, uint8_t colour) { g.draw[y * kWidth + x] = colour; }
inline void PlotClipped(int x, int y, uint8_t colour) {
  if (Inside(x, y)) SetRaw(x, y, colour);
}

// A line in absolute coordinates, clipped; `pattern` bit 15 first; xor or copy.
void RawLine(int x1, int y1, int x2, int y2, uint8_t colour, uint16_t pattern, bool xorMode);
// One row of the fill pattern from x0 to x1 (absolute, any order), clipped.
void FillSpan(int y, int x0, int x1);

}  // namespace platform::gfx
