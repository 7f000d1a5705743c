/*
 * Checks the built-in font tables as data, without drawing anything. The bitmap fonts are rows of
 * bytes indexed by character code, tested by counting or comparing bits. The stroke fonts keep a
 * glyph as a run of vertices in one array per font, found through first and count, with y measured
 * from the baseline and negative upwards.
 */
#include "platform/fonts.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace platform;

namespace {

int Bits(const uint8_t* rows, int n) {
  int count = 0;
  for (int i = 0; i < n; ++i) count += __builtin_popcount(rows[i]);
  return count;
}

}  // namespace

TEST(BitmapFonts, EveryGlyphButTheBlanksHasPixels) {
  for (int c = 0; c < 256; ++c) {
    // The comparison works both ways: these three codes must be empty, and the other 253 must not
    // be.
    const bool blank = c == 0 || c == ' ' || c == 0xFF;
    EXPECT_EQ(Bits(kFont8x8[c], 8) == 0, blank) << "8x8 glyph " << c;
    EXPECT_EQ(Bits(kFont8x16[c], 16) == 0, blank) << "8x16 glyph " << c;
  }
}

TEST(BitmapFonts, KnownGlyphsInCodePage437Order) {
  const uint8_t letterA[8] = {0x38, 0x6C, 0xC6, 0xFE, 0xC6, 0xC6, 0xC6, 0x00};
  // The highest bit is the leftmost pixel: 0x38 is 00111000, the narrow top of the A.
  EXPECT_EQ(std::memcmp(kFont8x8['A'], letterA, 8), 0);
  // box drawing: 0xC4 a horizontal line, 0xB3 a vertical one, 0xC5 their crossing
  for (int r = 0; r < 8; ++r) {
    // 0x18 is 00011000, the two middle columns. Having it in each row lets stacked cells join into
    // an unbroken line.
    EXPECT_EQ(kFont8x8[0xB3][r], 0x18);
    EXPECT_EQ(kFont8x8[0xC4][r], r == 4 ? 0xFF : 0x00);
    EXPECT_EQ(kFont8x8[0xC5][r], r == 4 ? 0xFF : 0x18);
  }
  for (int r = 0; r < 16; ++r) EXPECT_EQ(kFont8x16[0xB3][r], 0x18);
}

TEST(BitmapFonts, DoubleLinesAndTrianglesAreTheirOwnShapes) {
  for (int h : {8, 16}) {
    const uint8_t* dbl = h == 8 ? kFont8x8[0xCD] : kFont8x16[0xCD];   // double horizontal
    const uint8_t* sgl = h == 8 ? kFont8x8[0xC4] : kFont8x16[0xC4];
    int full = 0;
    // A comparison adds 1 when true, so full counts the rows that are set from edge to edge.
    for (int r = 0; r < h; ++r) full += dbl[r] == 0xFF;
    EXPECT_EQ(full, 2) << h;
    EXPECT_NE(std::memcmp(dbl, sgl, size_t(h)), 0);
    const uint8_t* vert = h == 8 ? kFont8x8[0xBA] : kFont8x16[0xBA];   // double vertical
    for (int r = 0; r < h; ++r) EXPECT_EQ(__builtin_popcount(vert[r]), 2) << h;
  }
  // 0x1E points up: its widest row is below its narrowest; 0x1F the other way round
  auto widest = [](const uint8_t* g) {
    // On a tie the upper row wins, since only a strictly wider row replaces best.
    int best = 0;
    for (int r = 1; r < 8; ++r)
      if (__builtin_popcount(g[r]) > __builtin_popcount(g[best])) best = r;
    return best;
  };
  EXPECT_GT(widest(kFont8x8[0x1E]), 2);
  EXPECT_LT(widest(kFont8x8[0x1F]), 3);
  EXPECT_NE(std::memcmp(kFont8x8[0x1E], kFont8x8[0x18], 8), 0);   // not the arrow
  EXPECT_EQ(kFont8x8[0x10][3], 0xFE);   // right-pointing: full width in the middle
  EXPECT_EQ(kFont8x8[0x10][0], 0x80);
}

TEST(StrokeFonts, EveryPrintableCharacterHasStrokesAndAnAdvance) {
  for (const StrokeFont* font : {&kSmallStrokeFont, &kTriplexStrokeFont}) {
    SCOPED_TRACE(font->name);
    EXPECT_EQ(font->capTop, -21);
    EXPECT_GT(font->descent, 0);
    for (int c = kStrokeFirstChar; c <= kStrokeLastChar; ++c) {
      const StrokeGlyph& g = font->glyphs[c - kStrokeFirstChar];
      EXPECT_GT(g.advance, 0) << char(c);
      if (c == ' ') {
        EXPECT_EQ(g.count, 0);
        continue;
      }
      ASSERT_GT(g.count, 1) << char(c);
      // Were the first vertex drawn, a line would run in from wherever the pen stood before.
      EXPECT_EQ(font->vertices[g.first].penDown, 0) << "a glyph starts with a move";
      int drawn = 0;
      for (int i = 0; i < g.count; ++i) {
        const StrokeVertex& v = font->vertices[g.first + i];
        drawn += v.penDown;
        EXPECT_GE(v.x, 0) << char(c);
        EXPECT_LE(v.x, g.advance) << char(c);
        // Capitals reach -21, so -25 leaves four units above them for taller signs.
        EXPECT_GE(v.y, -25) << char(c);
        EXPECT_LE(v.y, font->descent) << char(c);
      }
      EXPECT_GT(drawn, 0) << char(c);
    }
  }
}

TEST(StrokeFonts, CapitalsSpanCapTopToBaselineAndTriplexJHasItsWidth) {
  for (const StrokeFont* font : {&kSmallStrokeFont, &kTriplexStrokeFont}) {
    const StrokeGlyph& h = font->glyphs['H' - kStrokeFirstChar];
    // The test above keeps y at -25 or more, so -100 is sure to be replaced by the first vertex.
    int top = 0, bottom = -100;
    for (int i = 0; i < h.count; ++i) {
      top = std::min<int>(top, font->vertices[h.first + i].y);
      bottom = std::max<int>(bottom, font->vertices[h.first + i].y);
    }
    EXPECT_EQ(top, font->capTop) << font->name;
    EXPECT_EQ(bottom, 0) << font->name;
  }
  const StrokeGlyph& j = kTriplexStrokeFont.glyphs['J' - kStrokeFirstChar];
  const StrokeGlyph& i = kTriplexStrokeFont.glyphs['I' - kStrokeFirstChar];
  EXPECT_GE(j.advance, i.advance);
}
