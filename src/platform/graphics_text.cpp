// Text in the 8 x 8 bitmap font and in the two stroked fonts.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string_view>

#include "platform/fonts.h"
#include "platform/graphics.h"
#include "platform/graphics_internal.h"

namespace platform {

using gfx::g;

namespace {

// Box of stroked text in font units above the baseline: half a capital height over the
// capitals, which are 21 units tall in both fonts.
constexpr double kStrokeBoxTop = 32.0;
constexpr double kStrokeCapMiddle = 10.5;

// Scale in pixels per font unit at size 4; a size s is s / 4 of it. Chosen so that the
// small font's capitals are 6 pixels tall at size 4 (menu captions, labels), the triplex
// capitals 22 (title lettering).
constexpr double kSmallScale4 = 6.0 / 21.0;
constexpr double kTriplexScale4 = 22.0 / 21.0;

const StrokeFont* CurrentStrokeFont() {
  if (g.font == kSmallFont) return &kSmallStrokeFont;
  if (g.font == kTriplexFont) return &kTriplexStrokeFont;
  return nullptr;
}

void StrokeScale(double& sx, double& sy) {
  const double base = g.font == kSmallFont ? kSmallScale4 : kTriplexScale4;
  if (g.charSize == kUserCharSize) {
    sx = base * g.userMultX / g.userDivX;
    sy = base * g.userMultY / g.userDivY;
  } else {
    sx = sy = base * g.charSize / 4.0;
  }
}

int BitmapScale() { return g.charSize == kUserCharSize ? 1 : g.charSize; }

const StrokeGlyph* GlyphOf(const StrokeFont& font, unsigned char c) {
  if (c < kStrokeFirstChar || c > kStrokeLastChar) return nullptr;
  return &font.glyphs[c - kStrokeFirstChar];
}

int StrokeUnits(const StrokeFont& font, std::string_view text) {
  int units = 0;
  for (unsigned char c : text)
    if (const StrokeGlyph* glyph = GlyphOf(font, c)) units += glyph->advance;
  return units;
}

int Round(double v) { return int(std::lround(v)); }

// A font-space point (u along the text, v down from the baseline) on the screen, for text
// whose baseline starts at (bx, by).
struct Placement {
  int bx, by;
  bool vertical;
  double sx, sy;
  void Map(double u, double v, int& x, int& y) const {
    if (vertical) {
      x = bx + Round(v * sy);
      y = by - Round(u * sx);
    } else {
      x = bx + Round(u * sx);
      y = by + Round(v * sy);
    }
  }
};

void DrawStroked(const StrokeFont& font, int x, int y, std::string_view text) {
  double sx, sy;
  StrokeScale(sx, sy);
  const double width = StrokeUnits(font, text) * sx;
  const bool vertical = g.direction == kVerticalText;
  // along the text: where it starts; across it: where the baseline lies
  double along = 0, across = 0;
  if (g.justifyH == kCentreText) along = -width / 2;
  if (g.justifyH == kRightText) along = -width;
  if (g.justifyV == kTopText) across = kStrokeBoxTop * sy;
  if (g.justifyV == kMiddleText) across = kStrokeCapMiddle * sy;
  Placement place{};
  place.vertical = vertical;
  place.sx = sx;
  place.sy = sy;
  if (vertical) {
    // the justifications swap axes: horizontal works across the text, vertical along it
    double baseX = 0, startY = 0;
    if (g.justifyH == kLeftText) baseX = kStrokeBoxTop * sy;
    if (g.justifyH == kCentreText) baseX = kStrokeCapMiddle * sy;
    if (g.justifyV == kMiddleText) startY = width / 2;
    if (g.justifyV == kTopText) startY = width;
    place.bx = x + g.vpLeft + Round(baseX);
    place.by = y + g.vpTop + Round(startY);
  } else {
    place.bx = x + g.vpLeft + Round(along);
    place.by = y + g.vpTop + Round(across);
  }
  const uint8_t colour = uint8_t(g.colour);
  int pen = 0;
  for (unsigned char c : text) {
    const StrokeGlyph* glyph = GlyphOf(font, c);
    if (!glyph) continue;
    int lastX = 0, lastY = 0;
    for (int i = 0; i < glyph->count; ++i) {
      const StrokeVertex& v = font.vertices[glyph->first + i];
      int px, py;
      place.Map(pen + v.x, v.y, px, py);
      if (v.penDown) gfx::RawLine(lastX, lastY, px, py, colour, 0xFFFF, false);
      lastX = px;
      lastY = py;
    }
    pen += glyph->advance;
  }
}

void DrawBitmap(int x, int y, std::string_view text) {
  const int s = BitmapScale();
  const int cell = 8 * s;
  const int width = cell * int(text.size());
  const bool vertical = g.direction == kVerticalText;
  int ax = x + g.vpLeft, ay = y + g.vpTop;
  if (vertical) {
    // glyph tops towards -x; the text runs upwards from its start
    if (g.justifyH == kCentreText) ax -= cell / 2;
    if (g.justifyH == kRightText) ax -= cell - 1;
    if (g.justifyV == kMiddleText) ay += width / 2;
    if (g.justifyV == kTopText) ay += width - 1;
  } else {
    if (g.justifyH == kCentreText) ax -= width / 2;
    if (g.justifyH == kRightText) ax -= width;
    if (g.justifyV == kMiddleText) ay -= cell / 2;
    if (g.justifyV == kBottomText) ay -= cell - 1;
  }
  const uint8_t colour = uint8_t(g.colour);
  for (size_t k = 0; k < text.size(); ++k) {
    const uint8_t* rows = kFont8x8[static_cast<unsigned char>(text[k])];
    for (int r = 0; r < 8; ++r) {
      const uint8_t bits = rows[r];
      if (!bits) continue;
      for (int c = 0; c < 8; ++c) {
        if (!((bits >> (7 - c)) & 1)) continue;
        for (int dy = 0; dy < s; ++dy)
          for (int dx = 0; dx < s; ++dx) {
            if (vertical) {
              // column c of the glyph runs up the screen, row r across it
              gfx::PlotClipped(ax + r * s + dx, ay - (int(k) * 8 + c) * s - dy, colour);
            } else {
              gfx::PlotClipped(ax + (int(k) * 8 + c) * s + dx, ay + r * s + dy, colour);
            }
          }
      }
    }
  }
}

}  // namespace

void SetTextStyle(int font, int direction, int size) {
  if (font == kDefaultFont || font == kSmallFont || font == kTriplexFont) g.font = font;
  g.direction = direction == kVerticalText ? kVerticalText : kHorizontalText;
  g.charSize = std::clamp(size, 0, 10);
}

void SetUserCharSize(int multX, int divX, int multY, int divY) {
  if (multX <= 0 || divX <= 0 || multY <= 0 || divY <= 0) return;
  g.userMultX = multX;
  g.userDivX = divX;
  g.userMultY = multY;
  g.userDivY = divY;
  g.charSize = kUserCharSize;
}

void SetTextJustify(int horizontal, int vertical) {
  if (horizontal >= kLeftText && horizontal <= kRightText) g.justifyH = horizontal;
  if (vertical >= kBottomText && vertical <= kTopText) g.justifyV = vertical;
}

TextSettings GetTextSettings() { return {g.font, g.direction, g.charSize, g.justifyH, g.justifyV}; }

int TextWidth(std::string_view text) {
  if (const StrokeFont* font = CurrentStrokeFont()) {
    double sx, sy;
    StrokeScale(sx, sy);
    return Round(StrokeUnits(*font, text) * sx);
  }
  return 8 * BitmapScale() * int(text.size());
}

int TextHeight(std::string_view) {
  if (CurrentStrokeFont()) {
    double sx, sy;
    StrokeScale(sx, sy);
    return Round(kStrokeBoxTop * sy);
  }
  return 8 * BitmapScale();
}

void OutTextXY(int x, int y, std::string_view text) {
  if (const StrokeFont* font = CurrentStrokeFont())
    DrawStroked(*font, x, y, text);
  else
    DrawBitmap(x, y, text);
}

void OutText(std::string_view text) {
  OutTextXY(g.cpX, g.cpY, text);
  if (g.direction == kHorizontalText && g.justifyH == kLeftText) g.cpX += TextWidth(text);
}

}  // namespace platform
