// The frame buffer: start-up, pages, palette, view port, settings, pixels, lines, bars,
// images and the conversions the backends present.
#include "platform/graphics.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>

#include "platform/graphics_internal.h"

namespace platform {

namespace gfx {

// The two pages' pixels: only this file reaches them; the others draw through g.draw.
static uint8_t pages[2][kWidth * kMaxHeight];
// Built by a lambda so that draw already points at the first page before InitGraphics runs.
State g = [] {
  State s;
  s.draw = pages[0];
  return s;
}();

namespace {

// C++ division truncates towards zero, so negative quotients with a remainder need one less: -7 /
// 2 gives -3, corrected to -4. LineLoop needs this for ends left of or above the clip window.
int64_t FloorDivision(int64_t a, int64_t b) {   // b > 0
  int64_t q = a / b;
  return (a % b != 0 && a < 0) ? q - 1 : q;
}
int64_t CeilDivision(int64_t a, int64_t b) { return -FloorDivision(-a, b); }

// Writes without any bounds test: LineLoop has already narrowed its range of i so that both
// coordinates lie in the clip window.
template <bool Xor>
void PlotMajor(bool steep, int major, int minor, uint8_t colour) {
  int x = steep ? minor : major;
  int y = steep ? major : minor;
  uint8_t& p = g.draw[y * kWidth + x];
  p = Xor ? static_cast<uint8_t>(p ^ colour) : colour;
}

// Pixel i of the line lies at major1 + i, minor1 + sm * k(i), k(i) = floor((2 i ady + adx) /
// (2 adx)): the nearest row, the same pixels whichever end is given first. The clip window
// is turned into a range of i, so far-away ends cost nothing.
template <bool Xor>
void LineLoop(int x1, int y1, int x2, int y2, uint8_t colour, uint16_t pattern) {
  bool steep = std::abs(y2 - y1) > std::abs(x2 - x1);
  int major1 = steep ? y1 : x1, minor1 = steep ? x1 : y1;
  int major2 = steep ? y2 : x2, minor2 = steep ? x2 : y2;
  // Running from the smaller major coordinate is what makes the pixels independent of the order of
  // the ends. The dash pattern therefore also starts at that end.
  if (major2 < major1) {
    std::swap(major1, major2);
    std::swap(minor1, minor2);
  }
  const int64_t adx = int64_t(major2) - major1;
  const int64_t ady = std::abs(int64_t(minor2) - minor1);
  const int sm = minor2 >= minor1 ? 1 : -1;
  const int majorLo = steep ? g.clip.top : g.clip.left, majorHi = steep ? g.clip.bottom : g.clip.right;
  const int minorLo = steep ? g.clip.left : g.clip.top, minorHi = steep ? g.clip.right : g.clip.bottom;
  // Part of the line inside the window along the major axis: with major1 = -100 and majorLo = 0
  // the loop starts at i = 100. The 64-bit arithmetic keeps the differences from overflowing.
  int64_t i0 = std::max<int64_t>(0, majorLo - int64_t(major1));
  int64_t i1 = std::min<int64_t>(adx, majorHi - int64_t(major1));
  if (i0 > i1) return;
  // The same limits for k, counted in steps away from minor1. When the line runs towards smaller
  // minor values (sm = -1), the window's two edges change places.
  int64_t kMin = sm > 0 ? minorLo - int64_t(minor1) : int64_t(minor1) - minorHi;
  int64_t kMax = sm > 0 ? minorHi - int64_t(minor1) : int64_t(minor1) - minorLo;
  kMin = std::max<int64_t>(kMin, 0);
  kMax = std::min<int64_t>(kMax, ady);
  if (kMin > kMax) return;
  // The major axis is the longer one, so adx = 0 means a single point. It must be handled here,
  // since the code below divides by 2 * adx.
  if (adx == 0) {
    if (pattern & 0x8000) PlotMajor<Xor>(steep, major1, minor1, colour);
    return;
  }
  if (ady > 0) {
    // Solves kMin <= k(i) <= kMax for i. With adx = 10, ady = 4 and both limits 2, the bounds are
    // ceil(30 / 8) = 4 and floor(49 / 8) = 6; k is 1 at i = 3, 2 from 4 to 6, and 3 at i = 7. A
    // level line (ady = 0) is skipped, as it would divide by zero.
    i0 = std::max(i0, CeilDivision(2 * adx * kMin - adx, 2 * ady));
    i1 = std::min(i1, FloorDivision(2 * adx * (kMax + 1) - adx - 1, 2 * ady));
  }
  if (i0 > i1) return;
  const int64_t twoAdx = 2 * adx, twoAdy = 2 * ady;
  // Enters the line at i0 with the exact quotient and remainder, so a clipped line has the same
  // pixels as the unclipped one. After that, additions suffice: ady <= adx, so k grows by at most
  // one per step.
  int64_t q = 2 * i0 * ady + adx;
  int64_t k = q / twoAdx, r = q % twoAdx;
  for (int64_t i = i0; i <= i1; ++i) {
    // The pattern is indexed by i from the line's own start, not from the clipped start, so the
    // dashes stay in place when the line is cut by the window. It repeats every 16 pixels, bit 15
    // first.
    if (pattern == 0xFFFF || (pattern >> (15 - (i & 15))) & 1)
      PlotMajor<Xor>(steep, major1 + int(i), minor1 + sm * int(k), colour);
    r += twoAdy;
    if (r >= twoAdx) {
      r -= twoAdx;
      ++k;
    }
  }
}

// Indexed by FillStyle, so the order must follow the enum. kUserFill has no row here; SetFillStyle
// takes that pattern from g.userFill.
constexpr uint8_t kFillPatterns[12][8] = {
    {0, 0, 0, 0, 0, 0, 0, 0},                                  // empty
    {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},          // solid
    {0xFF, 0xFF, 0, 0, 0xFF, 0xFF, 0, 0},                      // horizontal lines
    {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80},          // light ///
    {0xE0, 0xC1, 0x83, 0x07, 0x0E, 0x1C, 0x38, 0x70},          // thick ///
    {0xF0, 0x78, 0x3C, 0x1E, 0x0F, 0x87, 0xC3, 0xE1},          // thick \\\ .
    {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01},          // light \\\ .
    {0xFF, 0x88, 0x88, 0x88, 0xFF, 0x88, 0x88, 0x88},          // hatch
    {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81},          // cross hatch
    {0xCC, 0x33, 0xCC, 0x33, 0xCC, 0x33, 0xCC, 0x33},          // interleave
    {0x80, 0x00, 0x08, 0x00, 0x80, 0x00, 0x08, 0x00},          // wide dots
    {0x88, 0x00, 0x22, 0x00, 0x88, 0x00, 0x22, 0x00}};         // close dots

// Indexed by LineStyle from kSolidLine to kDashedLine; kUserLine has no entry. 0xCCCC, for
// example, is two pixels on and two off.
constexpr uint16_t kLinePatterns[4] = {0xFFFF, 0xCCCC, 0xFC78, 0xF8F8};

// The values serve both configurations: as EGA colours directly, or as register numbers whose
// default contents are those same colours. Entry 6 is 20, which EgaToRgb turns into (42, 21, 0), a
// brown instead of a dark yellow.
constexpr uint8_t kDefaultPalette[16] = {0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63};

// Components 0..63 of an EGA colour value rgbRGB.
void EgaToRgb(int v, uint8_t out[3]) {
  // A primary bit adds two thirds of full scale and a secondary bit one third, so each channel is
  // 0, 21, 42 or 63.
  out[0] = uint8_t(42 * ((v >> 2) & 1) + 21 * ((v >> 5) & 1));
  out[1] = uint8_t(42 * ((v >> 1) & 1) + 21 * ((v >> 4) & 1));
  out[2] = uint8_t(42 * (v & 1) + 21 * ((v >> 3) & 1));
}

// Repeats the top two bits at the bottom so that full scale stays full scale: 63 becomes 255 and
// 21 becomes 85. A plain shift would stop at 252.
uint8_t Scale6To8(int v) { return uint8_t((v << 2) | (v >> 4)); }

bool preferEga = false;
int lastResult = kGraphicsOk;

}  // namespace

// Takes absolute coordinates and clips to g.clip. The write mode is chosen once here, as a
// template argument, so the pixel loop has no test for it.
void RawLine(int x1, int y1, int x2, int y2, uint8_t colour, uint16_t pattern, bool xorMode) {
  if (pattern == 0) return;
  if (xorMode)
    LineLoop<true>(x1, y1, x2, y2, colour, pattern);
  else
    LineLoop<false>(x1, y1, x2, y2, colour, pattern);
}

// Takes absolute coordinates, both ends included and in either order. Anything outside g.clip is
// dropped.
void FillSpan(int y, int x0, int x1) {
  if (x0 > x1) std::swap(x0, x1);
  if (y < g.clip.top || y > g.clip.bottom) return;
  x0 = std::max(x0, g.clip.left);
  x1 = std::min(x1, g.clip.right);
  if (x0 > x1) return;
  uint8_t* row = g.draw + y * kWidth;
  // The pattern is anchored to the screen, not to the figure, so neighbouring fills join without a
  // seam.
  const uint8_t bits = g.fillPattern[y & 7];
  const uint8_t colour = uint8_t(g.fillColour);
  if (bits == 0xFF) {
    std::memset(row + x0, colour, size_t(x1 - x0 + 1));
  } else if (bits == 0) {
    std::memset(row + x0, 0, size_t(x1 - x0 + 1));
  } else {
    // Fills are opaque: a clear pattern bit writes index 0 instead of leaving the old pixel.
    // Column x = 3 is governed by bit 4.
    for (int x = x0; x <= x1; ++x) row[x] = ((bits >> (7 - (x & 7))) & 1) ? colour : 0;
  }
}

}  // namespace gfx

using gfx::g;
using gfx::kWidth;

namespace {

// Must run after every change to the view port or the height. Even without view port clipping the
// window is the whole page, because LineLoop and FillSpan rely on it to stay inside the buffer.
void UpdateClip() {
  if (g.vpClip) {
    g.clip = {std::max(g.vpLeft, 0), std::max(g.vpTop, 0), std::min(g.vpRight, kWidth - 1),
              std::min(g.vpBottom, g.height - 1)};
  } else {
    g.clip = {0, 0, kWidth - 1, g.height - 1};
  }
}

uint8_t Colour(int c) { return uint8_t(c & 15); }

void SetDefaultRegisters() {
  // Only the low six bits choose the colour, so the 64 EGA colours repeat four times through the
  // 256 registers.
  for (int reg = 0; reg < 256; ++reg) gfx::EgaToRgb(reg & 63, g.registers[reg]);
}

// A line with the current style, thickness and write mode, absolute coordinates.
void StyledLine(int x1, int y1, int x2, int y2) {
  const uint8_t c = Colour(g.colour);
  const bool xorMode = g.writeMode == kXorMode;
  gfx::RawLine(x1, y1, x2, y2, c, g.linePattern, xorMode);
  if (g.thickness != kThickWidth) return;
  // A thick line is three parallel lines, shifted across the major axis. The steepness test must
  // match the one in LineLoop; shifting along the line's own direction would hardly widen it. The
  // three share no pixel, so exclusive-or drawing does not cancel itself.
  const bool steep = std::abs(y2 - y1) > std::abs(x2 - x1);
  for (int d : {-1, 1}) {
    if (steep)
      gfx::RawLine(x1 + d, y1, x2 + d, y2, c, g.linePattern, xorMode);
    else
      gfx::RawLine(x1, y1 + d, x2, y2 + d, c, g.linePattern, xorMode);
  }
}

}  // namespace

// ---- Start-up --------------------------------------------------------------------------

void PreferEgaMode(bool ega) { gfx::preferEga = ega; }

void DetectGraphics(int16_t& driver, int16_t& mode) {
  driver = gfx::preferEga ? kEgaDriver : kVgaDriver;
  mode = gfx::preferEga ? kEgaHiMode : kVgaHiMode;
}

int RegisterLinkedDriver() { return 0; }

int RegisterLinkedFont(int font) {
  return (font == kSmallFont || font == kTriplexFont) ? font : kGraphicsInvalidFont;
}

// Everything is checked before g is touched, so a refused start leaves the current screen and
// settings as they were. The VGA driver also accepts kEgaHiMode and then gets 350 lines and two
// pages.
int InitGraphics(int16_t driver, int16_t mode) {
  if (driver == kDetectDriver) DetectGraphics(driver, mode);
  int result = kGraphicsOk;
  if (driver != kEgaDriver && driver != kVgaDriver)
    result = kGraphicsInvalidDriver;
  else if (driver == kEgaDriver ? mode != kEgaHiMode : (mode != kVgaHiMode && mode != kEgaHiMode))
    result = kGraphicsInvalidMode;
  gfx::lastResult = result;
  if (result != kGraphicsOk) return result;
  g.driver = driver;
  g.mode = mode;
  const bool lines350 = mode == kEgaHiMode;
  g.height = lines350 ? 350 : 480;
  g.pageCount = lines350 ? 2 : 1;
  std::memset(gfx::pages, 0, sizeof gfx::pages);
  std::memcpy(g.palette, gfx::kDefaultPalette, sizeof g.palette);
  SetDefaultRegisters();
  g.active = true;
  g.activePage = g.visualPage = 0;
  g.draw = gfx::pages[0];
  // Comes after the height is set, since the view port, the clip window and the aspect ratio are
  // derived from it.
  GraphDefaults();
  return kGraphicsOk;
}

// Reading the result clears it, so a second call answers kGraphicsOk. Callers that need the code
// twice must keep it.
int GraphicsResult() {
  int r = gfx::lastResult;
  gfx::lastResult = kGraphicsOk;
  return r;
}

const char* GraphicsErrorMessage(int code) {
  switch (code) {
    case kGraphicsOk: return "No error";
    case kGraphicsNotInitialised: return "Graphics not started";
    case kGraphicsNotDetected: return "Graphics hardware not detected";
    case kGraphicsInvalidDriver: return "Invalid graphics driver";
    case kGraphicsInvalidMode: return "Invalid graphics mode for the selected driver";
    case kGraphicsInvalidFont: return "Invalid font";
    default: return "Graphics error";
  }
}

// Only the flag changes; the pages, palette and settings keep their contents until the next
// InitGraphics.
void CloseGraphics() { g.active = false; }
bool GraphicsActive() { return g.active; }
int16_t CurrentDriver() { return g.driver; }
int16_t CurrentMode() { return g.mode; }

// Touches drawing settings only: the pixels, the palette and the choice of pages stay.
void GraphDefaults() {
  g.vpLeft = 0;
  g.vpTop = 0;
  g.vpRight = kWidth - 1;
  g.vpBottom = g.height - 1;
  g.vpClip = true;
  UpdateClip();
  g.colour = 15;
  g.backColour = 0;
  SetLineStyle(kSolidLine, 0xFFFF, kNormalWidth);
  std::memset(g.userFill, 0xFF, sizeof g.userFill);
  SetFillStyle(kSolidFill, 15);
  g.writeMode = kCopyMode;
  g.cpX = g.cpY = 0;
  // With 7320 / 10000 a circle of radius 100 gets a vertical radius of about 73 rows, which looks
  // round on the taller pixels.
  g.xAspect = g.height == 350 ? 7320 : 10000;   // pixels of the 350-line mode are 1.366 tall
  g.yAspect = 10000;
  g.font = kDefaultFont;
  g.direction = kHorizontalText;
  g.charSize = 1;
  g.justifyH = kLeftText;
  g.justifyV = kTopText;
  g.userMultX = g.userDivX = g.userMultY = g.userDivY = 1;
}

int GetMaxX() { return kWidth - 1; }
int GetMaxY() { return g.height - 1; }
int GetMaxColour() { return 15; }
int PageCount() { return g.pageCount; }

// A page that does not exist is ignored. activePage and draw must change together, as the drawing
// code reaches the page only through draw. Drawing on a page other than the visual one stays
// unseen until SetVisualPage.
void SetActivePage(int page) {
  if (page < 0 || page >= g.pageCount) return;
  g.activePage = page;
  g.draw = gfx::pages[page];
}

void SetVisualPage(int page) {
  if (page >= 0 && page < g.pageCount) g.visualPage = page;
}

int GetActivePage() { return g.activePage; }
int GetVisualPage() { return g.visualPage; }

// ---- Palette ---------------------------------------------------------------------------

void SetPaletteEntry(int index, int value) {
  if (index >= 0 && index < 16) g.palette[index] = uint8_t(value & 63);
}
int GetPaletteEntry(int index) { return (index >= 0 && index < 16) ? g.palette[index] : 0; }

// A register number out of range is ignored here, whereas GetColourRegister wraps it, so that 256
// reads register 0.
void SetColourRegister(int reg, int r, int gr, int b) {
  if (reg < 0 || reg > 255) return;
  g.registers[reg][0] = uint8_t(r & 63);
  g.registers[reg][1] = uint8_t(gr & 63);
  g.registers[reg][2] = uint8_t(b & 63);
}

void GetColourRegister(int reg, int& r, int& gr, int& b) {
  reg &= 255;
  r = g.registers[reg][0];
  gr = g.registers[reg][1];
  b = g.registers[reg][2];
}

void CurrentRgbPalette(uint8_t rgb[16][3]) {
  for (int i = 0; i < 16; ++i) {
    uint8_t six[3];
    // The height decides, not the driver, so a VGA driver in the 350-line mode is treated as EGA
    // and the colour registers have no effect there. Otherwise the palette entry is a register
    // number.
    if (g.height == 350)
      gfx::EgaToRgb(g.palette[i], six);
    else
      std::memcpy(six, g.registers[g.palette[i]], 3);
    for (int k = 0; k < 3; ++k) rgb[i][k] = gfx::Scale6To8(six[k]);
  }
}

// ---- View port and clearing ------------------------------------------------------------

void SetViewPort(int left, int top, int right, int bottom, bool clip) {
  // A bad rectangle is refused whole, not trimmed, and the old view port stays. ClearViewPort
  // depends on this: it writes without clipping.
  if (left < 0 || top < 0 || right >= kWidth || bottom >= g.height || left > right || top > bottom)
    return;
  g.vpLeft = left;
  g.vpTop = top;
  g.vpRight = right;
  g.vpBottom = bottom;
  g.vpClip = clip;
  // The position is relative to the view port, so the old one would mean a different place.
  g.cpX = g.cpY = 0;
  UpdateClip();
}

ViewPortSettings GetViewPort() { return {g.vpLeft, g.vpTop, g.vpRight, g.vpBottom, g.vpClip}; }

// Clears the active page only, which need not be the one on show.
void ClearDevice() {
  std::memset(g.draw, 0, size_t(kWidth) * g.height);
  g.cpX = g.cpY = 0;
}

void ClearViewPort() {
  for (int y = g.vpTop; y <= g.vpBottom; ++y)
    std::memset(g.draw + y * kWidth + g.vpLeft, 0, size_t(g.vpRight - g.vpLeft + 1));
  g.cpX = g.cpY = 0;
}

// ---- Drawing settings ------------------------------------------------------------------

void SetColour(int colour) { g.colour = colour & 15; }
int GetColour() { return g.colour; }

// The value is copied once: a later change to the chosen entry does not reach entry 0. Choosing
// colour 0 copies entry 0 onto itself, so it does not bring back an earlier background.
void SetBackColour(int colour) {
  g.backColour = colour & 15;
  g.palette[0] = g.palette[g.backColour];
}
int GetBackColour() { return g.backColour; }

// An unknown style changes nothing, not even the thickness. userPattern counts only with
// kUserLine, and a thickness other than kThickWidth becomes kNormalWidth.
void SetLineStyle(int style, uint16_t userPattern, int thickness) {
  if (style < kSolidLine || style > kUserLine) return;
  g.lineStyle = style;
  g.linePattern = style == kUserLine ? userPattern : gfx::kLinePatterns[style];
  g.thickness = thickness == kThickWidth ? kThickWidth : kNormalWidth;
}

LineSettings GetLineSettings() { return {g.lineStyle, g.linePattern, g.thickness}; }

// An unknown style leaves the whole fill setting alone. The pattern is copied into g.fillPattern,
// so FillSpan need not know the style.
void SetFillStyle(int style, int colour) {
  if (style < kEmptyFill || style > kUserFill) return;
  g.fillStyle = style;
  g.fillColour = colour & 15;
  std::memcpy(g.fillPattern, style == kUserFill ? g.userFill : gfx::kFillPatterns[style], 8);
}

void SetFillPattern(const uint8_t pattern[8], int colour) {
  // The pattern must be stored first, because SetFillStyle copies g.userFill into the pattern in
  // force.
  std::memcpy(g.userFill, pattern, 8);
  SetFillStyle(kUserFill, colour);
}

FillSettings GetFillSettings() { return {g.fillStyle, g.fillColour}; }
// Answers the last user pattern, even while another fill style is in force.
void GetFillPattern(uint8_t pattern[8]) { std::memcpy(pattern, g.userFill, 8); }

void SetWriteMode(int mode) { g.writeMode = mode == kXorMode ? kXorMode : kCopyMode; }
int GetWriteMode() { return g.writeMode; }

void SetAspectRatio(int xAspect, int yAspect) {
  if (xAspect <= 0 || yAspect <= 0) return;
  g.xAspect = xAspect;
  g.yAspect = yAspect;
}

void GetAspectRatio(int& xAspect, int& yAspect) {
  xAspect = g.xAspect;
  yAspect = g.yAspect;
}

// ---- Pixels and lines ------------------------------------------------------------------

void PutPixel(int x, int y, int colour) {
  gfx::PlotClipped(x + g.vpLeft, y + g.vpTop, Colour(colour));
}

int GetPixel(int x, int y) {
  x += g.vpLeft;
  y += g.vpTop;
  // Tests the page, not the clip window, so pixels outside the view port can be read with
  // coordinates beyond its edges.
  if (x < 0 || y < 0 || x >= kWidth || y >= g.height) return 0;
  return g.draw[y * kWidth + x];
}

void MoveTo(int x, int y) {
  g.cpX = x;
  g.cpY = y;
}

void MoveRel(int dx, int dy) {
  g.cpX += dx;
  g.cpY += dy;
}

int GetX() { return g.cpX; }
int GetY() { return g.cpY; }

void Line(int x1, int y1, int x2, int y2) {
  StyledLine(x1 + g.vpLeft, y1 + g.vpTop, x2 + g.vpLeft, y2 + g.vpTop);
}

// The position moves to the end point even when clipping hides the whole line.
void LineTo(int x, int y) {
  Line(g.cpX, g.cpY, x, y);
  MoveTo(x, y);
}

void LineRel(int dx, int dy) { LineTo(g.cpX + dx, g.cpY + dy); }

// Four sides that share no pixel, so that an exclusive-or rectangle drawn twice vanishes.
void Rectangle(int left, int top, int right, int bottom) {
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  Line(left, top, right, top);
  if (bottom != top) Line(left, bottom, right, bottom);
  // With one or two rows the level lines already cover everything. From (0, 0) to (3, 3) at normal
  // width the sides take rows 1 and 2 only, which makes 4 + 4 + 2 + 2 = 12 pixels.
  if (bottom - top < 2) return;
  Line(left, top + 1, left, bottom - 1);
  if (right != left) Line(right, top + 1, right, bottom - 1);
}

void Bar(int left, int top, int right, int bottom) {
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  // Rows are limited before the loop, so a bar reaching far off the screen costs no empty passes.
  // FillSpan clips the columns.
  const int y0 = std::max(top + g.vpTop, g.clip.top), y1 = std::min(bottom + g.vpTop, g.clip.bottom);
  for (int y = y0; y <= y1; ++y) gfx::FillSpan(y, left + g.vpLeft, right + g.vpLeft);
}

// ---- Images ----------------------------------------------------------------------------

namespace {

// Rounds up to whole bytes: 8 pixels need one byte, 9 need two.
int BytesPerPlaneRow(int width) { return (width + 7) / 8; }

}  // namespace

// An image 10 wide and 5 high has 2 bytes per plane row, so it takes 4 + 5 * 4 * 2 = 44 bytes. The
// corners may come in any order.
uint32_t ImageSize(int left, int top, int right, int bottom) {
  const int w = std::abs(right - left) + 1, h = std::abs(bottom - top) + 1;
  return uint32_t(4 + h * 4 * BytesPerPlaneRow(w));
}

namespace gfx {

// spread[b]: the 8 bits of b as 8 bytes of 0 or 1, leftmost pixel (bit 7) in the first byte.
struct SpreadTable {
  // Each byte holds 0 or 1, so PutImage can shift an entry left by up to 3 without bits crossing
  // into the next pixel.
  uint64_t v[256];
  SpreadTable() {
    for (int b = 0; b < 256; ++b) {
      uint8_t bytes[8];
      for (int k = 0; k < 8; ++k) bytes[k] = uint8_t((b >> (7 - k)) & 1);
      std::memcpy(&v[b], bytes, 8);
    }
  }
};
const SpreadTable spread;

}  // namespace gfx

void GetImage(int left, int top, int right, int bottom, void* buffer) {
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  const int w = right - left + 1, h = bottom - top + 1, bpr = BytesPerPlaneRow(w);
  auto* out = static_cast<uint8_t*>(buffer);
  // The caller's buffer must hold at least ImageSize bytes for the same corners. PutImage gets the
  // dimensions back from these four bytes alone.
  out[0] = uint8_t((w - 1) & 0xFF);
  out[1] = uint8_t((w - 1) >> 8);
  out[2] = uint8_t((h - 1) & 0xFF);
  out[3] = uint8_t((h - 1) >> 8);
  uint8_t* row = out + 4;
  const int ax0 = left + g.vpLeft, ay0 = top + g.vpTop;
  uint8_t pixels[8];
  for (int j = 0; j < h; ++j, row += 4 * bpr) {
    const int ay = ay0 + j;
    // A row above or below the page has no source and is stored as zeros, which keeps the image at
    // its full requested size.
    const uint8_t* src = (ay >= 0 && ay < g.height) ? g.draw + ay * kWidth : nullptr;
    for (int byte = 0; byte < bpr; ++byte) {
      const int ax = ax0 + byte * 8;
      // Eight pixels are copied at once only when all of them lie both on the page and inside the
      // image. Otherwise each is tested, and pixels off the page or past the right edge become 0.
      if (src && ax >= 0 && ax + 8 <= kWidth && byte * 8 + 8 <= w) {
        std::memcpy(pixels, src + ax, 8);
      } else {
        for (int k = 0; k < 8; ++k) {
          const int i = byte * 8 + k;
          pixels[k] = (src && i < w && ax + k >= 0 && ax + k < kWidth) ? src[ax + k] : 0;
        }
      }
      uint64_t eight;
      std::memcpy(&eight, pixels, 8);
      for (int plane = 0; plane < 4; ++plane) {
        // one bit of each byte, gathered into one byte with the first pixel in bit 7
        static_assert(std::endian::native == std::endian::little, "first pixel in the low byte");
        const uint64_t bits = (eight >> plane) & 0x0101010101010101ull;
        // The multiplier brings the bit of byte n to bit 63 - n, and no two partial products meet,
        // so there are no carries. If only the first pixel is set, bits is 1 and the top byte of
        // the product is 0x80.
        row[plane * bpr + byte] = uint8_t((bits * 0x8040201008040201ull) >> 56);
      }
    }
  }
}

void PutImage(int left, int top, const void* buffer, int op) {
  const auto* in = static_cast<const uint8_t*>(buffer);
  const int w = (in[0] | in[1] << 8) + 1, h = (in[2] | in[3] << 8) + 1, bpr = BytesPerPlaneRow(w);
  const uint8_t* row = in + 4;
  const int ax0 = left + g.vpLeft, ay0 = top + g.vpTop;
  // Range of image columns that fall on the screen: with ax0 = -5 the first is column 5. Only the
  // screen limits it; the view port shifts the image but does not clip it.
  const int i0 = std::max(0, -ax0), i1 = std::min(w - 1, kWidth - 1 - ax0);
  if (i0 > i1) return;
  for (int j = 0; j < h; ++j, row += 4 * bpr) {
    const int ay = ay0 + j;
    // A skipped row still advances the image pointer, because that step is in the loop header.
    if (ay < 0 || ay >= g.height) continue;
    uint8_t* dst = g.draw + ay * kWidth + ax0;
    for (int byte = i0 >> 3; byte <= i1 >> 3; ++byte) {
      // eight pixels at once: each plane's bits spread to bytes and shifted to its value
      const uint64_t eight = gfx::spread.v[row[byte]] | gfx::spread.v[row[bpr + byte]] << 1 |
                             gfx::spread.v[row[2 * bpr + byte]] << 2 |
                             gfx::spread.v[row[3 * bpr + byte]] << 3;
      uint8_t p[8];
      std::memcpy(p, &eight, 8);
      // Trims the first and last byte to the visible columns; with i0 = 5, byte 0 writes pixels 5
      // to 7 only.
      const int from = std::max(byte * 8, i0), to = std::min(byte * 8 + 7, i1);
      uint8_t* d = dst + byte * 8;
      switch (op) {
        // Putting the same image twice at the same place restores the pixels beneath.
        case kXorPut: for (int i = from; i <= to; ++i) d[i - byte * 8] ^= p[i - byte * 8]; break;
        case kOrPut: for (int i = from; i <= to; ++i) d[i - byte * 8] |= p[i - byte * 8]; break;
        case kAndPut: for (int i = from; i <= to; ++i) d[i - byte * 8] &= p[i - byte * 8]; break;
        case kNotPut:
          // The mask keeps the result a palette index: 5 becomes 10, where a bare complement would
          // set the upper four bits too.
          for (int i = from; i <= to; ++i) d[i - byte * 8] = uint8_t(~p[i - byte * 8] & 15);
          break;
        // kCopyPut and any unknown op end here and overwrite the pixels.
        default:
          std::memcpy(d + (from - byte * 8), p + (from - byte * 8), size_t(to - from + 1));
          break;
      }
    }
  }
}

// ---- For the backends --------------------------------------------------------------------

int ScreenHeight() { return g.height; }

// Points into the page itself, not at a copy, so later drawing there shows through it. Ask again
// after SetVisualPage.
const uint8_t* VisiblePageIndices() { return gfx::pages[g.visualPage]; }

// The caller's buffer needs ScreenHeight() rows and a pitch of at least kScreenWidth. The lookup
// table is rebuilt on each call, so a palette change recolours the whole picture without any
// redrawing.
void VisiblePageToArgb(uint32_t* out, int pitch) {
  uint8_t rgb[16][3];
  CurrentRgbPalette(rgb);
  uint32_t lut[16];
  for (int i = 0; i < 16; ++i)
    lut[i] = 0xFF000000u | uint32_t(rgb[i][0]) << 16 | uint32_t(rgb[i][1]) << 8 | rgb[i][2];
  const uint8_t* src = gfx::pages[g.visualPage];
  for (int y = 0; y < g.height; ++y, src += kWidth, out += pitch)
    for (int x = 0; x < kWidth; ++x) out[x] = lut[src[x] & 15];
}

}  // namespace platform
