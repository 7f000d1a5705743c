// The fonts the program is linked with: two bitmap fonts in code page 437 order and two
// stroked fonts converted from the Hershey data (see tools/fonts/README.md).
#pragma once

#include <cstdint>

namespace platform {

// 8 x 8 graphics font and 8 x 16 text-console font; one byte per row, bit 7 leftmost.
extern const uint8_t kFont8x8[256][8];
extern const uint8_t kFont8x16[256][16];

// A stroked glyph is a run of strokes in font units, y downwards, baseline at y = 0,
// x = 0 at the glyph's left edge. Each stroke starts with a pen-up move.
struct StrokeVertex {
  int8_t x, y;
  uint8_t penDown;   // 0: move to this point, 1: draw a line to it
};
struct StrokeGlyph {
  uint16_t first;    // index of the first vertex in StrokeFont::vertices
  uint16_t count;
  uint8_t advance;   // width in font units
};
struct StrokeFont {
  const char* name;
  int8_t capTop;       // y of the top of the capitals (negative)
  int8_t descent;      // y of the lowest descender (positive)
  const StrokeGlyph* glyphs;   // characters 32..126, index c - 32
  const StrokeVertex* vertices;
};
constexpr int kStrokeFirstChar = 32;
constexpr int kStrokeLastChar = 126;

extern const StrokeFont kSmallStrokeFont;     // Roman simplex
extern const StrokeFont kTriplexStrokeFont;   // Roman triplex

}  // namespace platform
