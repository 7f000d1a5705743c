/*
 * Keeps a text screen in memory as pairs of character and attribute bytes, and turns that page
 * into UTF-8 text or pixels on request. Writing goes through TextWriteChar, which fills one cell
 * at the cursor, then wraps and scrolls inside the window. Window and cursor are held 0-based in
 * screen coordinates; the public calls convert from and to the 1-based values callers use. The
 * renderers just read the page, so bytes changed through TextPage show up in the next rendering.
 */
#include "platform/text_console.h"

#include <algorithm>
#include <cstring>

#include "platform/fonts.h"
#include "platform/sound.h"

namespace platform {
namespace {

uint8_t page[kTextPageBytes];
int winX1 = 0, winY1 = 0, winX2 = kTextColumns - 1, winY2 = kTextRows - 1;   // 0-based
// The cursor stays inside the window: TextWindow and TextClearScreen put it at the top left,
// TextGotoXY refuses targets outside, and writing wraps before the next character needs a cell.
int curX = 0, curY = 0;                                                     // 0-based, screen
uint8_t attribute = 7;
int cursorStart = 6, cursorEnd = 7;

// Codes below 32 map to symbols here, not to control characters. The entries all lie below
// 0x10000, so three UTF-8 bytes are enough for each.
constexpr char32_t kCp437[256] = {
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,
    0x0020, 0x0021, 0x0022, 0x0023, 0x0024, 0x0025, 0x0026, 0x0027,
    0x0028, 0x0029, 0x002A, 0x002B, 0x002C, 0x002D, 0x002E, 0x002F,
    0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037,
    0x0038, 0x0039, 0x003A, 0x003B, 0x003C, 0x003D, 0x003E, 0x003F,
    0x0040, 0x0041, 0x0042, 0x0043, 0x0044, 0x0045, 0x0046, 0x0047,
    0x0048, 0x0049, 0x004A, 0x004B, 0x004C, 0x004D, 0x004E, 0x004F,
    0x0050, 0x0051, 0x0052, 0x0053, 0x0054, 0x0055, 0x0056, 0x0057,
    0x0058, 0x0059, 0x005A, 0x005B, 0x005C, 0x005D, 0x005E, 0x005F,
    0x0060, 0x0061, 0x0062, 0x0063, 0x0064, 0x0065, 0x0066, 0x0067,
    0x0068, 0x0069, 0x006A, 0x006B, 0x006C, 0x006D, 0x006E, 0x006F,
    0x0070, 0x0071, 0x0072, 0x0073, 0x0074, 0x0075, 0x0076, 0x0077,
    0x0078, 0x0079, 0x007A, 0x007B, 0x007C, 0x007D, 0x007E, 0x2302,
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

// There is no range check: callers pass coordinates inside the page. Column 10 of row 2 starts at
// byte (2 * 80 + 10) * 2 = 340.
uint8_t* Cell(int x, int y) { return page + (y * kTextColumns + x) * 2; }

void BlankRow(int y, int x1, int x2) {
  for (int x = x1; x <= x2; ++x) {
    Cell(x, y)[0] = ' ';
    Cell(x, y)[1] = attribute;
  }
}

void CopyRow(int from, int to) {
  std::memmove(Cell(winX1, to), Cell(winX1, from), static_cast<size_t>(winX2 - winX1 + 1) * 2);
}

void ScrollUp() {
  // Goes from top to bottom so that a row is copied up before it is overwritten. In a window one
  // row high nothing is copied and that row is just blanked.
  for (int y = winY1; y < winY2; ++y) CopyRow(y + 1, y);
  BlankRow(winY2, winX1, winX2);
}

void NewLine() {
  // The column is left alone, so starting a fresh line takes CR as well as LF.
  if (curY < winY2) ++curY;
  else ScrollUp();
}

// Handles code points below 0x10000: 0xE9 becomes C3 A9, and 0x2502 becomes E2 94 82.
void AppendUtf8(std::string& s, char32_t u) {
  if (u < 0x80) {
    s += static_cast<char>(u);
  } else if (u < 0x800) {
    s += static_cast<char>(0xC0 | (u >> 6));
    s += static_cast<char>(0x80 | (u & 0x3F));
  } else {
    s += static_cast<char>(0xE0 | (u >> 12));
    s += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (u & 0x3F));
  }
}

}  // namespace

const uint8_t kTextRgb[16][3] = {
    {0x00, 0x00, 0x00}, {0x00, 0x00, 0xAA}, {0x00, 0xAA, 0x00}, {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00}, {0xAA, 0x00, 0xAA}, {0xAA, 0x55, 0x00}, {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55}, {0x55, 0x55, 0xFF}, {0x55, 0xFF, 0x55}, {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0x55}, {0xFF, 0xFF, 0xFF},
};

uint8_t* TextPage() { return page; }

void TextModeReset() {
  winX1 = winY1 = 0;
  winX2 = kTextColumns - 1;
  winY2 = kTextRows - 1;
  attribute = 7;
  cursorStart = 6;
  cursorEnd = 7;
  // Comes last, since the clearing covers the window and uses the attribute set above.
  TextClearScreen();
}

void TextWindow(int x1, int y1, int x2, int y2) {
  if (x1 < 1 || y1 < 1 || x2 > kTextColumns || y2 > kTextRows || x1 > x2 || y1 > y2) return;
  winX1 = x1 - 1;
  winY1 = y1 - 1;
  winX2 = x2 - 1;
  winY2 = y2 - 1;
  curX = winX1;
  curY = winY1;
}

void TextGetWindow(int& x1, int& y1, int& x2, int& y2) {
  x1 = winX1 + 1;
  y1 = winY1 + 1;
  x2 = winX2 + 1;
  y2 = winY2 + 1;
}

void TextClearScreen() {
  for (int y = winY1; y <= winY2; ++y) BlankRow(y, winX1, winX2);
  curX = winX1;
  curY = winY1;
}

void TextClearEol() { BlankRow(curY, curX, winX2); }

void TextInsertLine() {
  // Runs from the bottom up, the reverse of ScrollUp; the other order would copy the cursor row's
  // text into all rows below it.
  for (int y = winY2; y > curY; --y) CopyRow(y - 1, y);
  BlankRow(curY, winX1, winX2);
}

void TextDeleteLine() {
  for (int y = curY; y < winY2; ++y) CopyRow(y + 1, y);
  BlankRow(winY2, winX1, winX2);
}

void TextGotoXY(int x, int y) {
  const int ax = winX1 + x - 1, ay = winY1 + y - 1;
  if (x < 1 || y < 1 || ax > winX2 || ay > winY2) return;
  curX = ax;
  curY = ay;
}

int TextWhereX() { return curX - winX1 + 1; }
int TextWhereY() { return curY - winY1 + 1; }

void TextColour(int colour) {
  // Foreground and blink are replaced together, so a colour without 128 ends blinking. From 0x17,
  // colour 14 gives 0x1E and 142 gives 0x9E.
  attribute = static_cast<uint8_t>((attribute & 0x70) | (colour & 0x8F));
}

void TextBackground(int colour) {
  attribute = static_cast<uint8_t>((attribute & 0x8F) | ((colour & 7) << 4));
}

void TextSetAttribute(uint8_t a) { attribute = a; }
uint8_t TextAttribute() { return attribute; }

void TextWriteChar(char c) {
  switch (c) {
    case '\r': curX = winX1; return;
    case '\n': NewLine(); return;
    case '\b':
      if (curX > winX1) --curX;
      return;
    case '\a': Tone(800, 100); return;
    default: break;
  }
  uint8_t* cell = Cell(curX, curY);
  cell[0] = static_cast<uint8_t>(c);
  cell[1] = attribute;
  // Wrapping follows the write at once, so a character put in the window's bottom right cell
  // scrolls the window without waiting for the next one.
  if (++curX > winX2) {
    curX = winX1;
    NewLine();
  }
}

void TextWrite(std::string_view text) {
  for (char c : text) TextWriteChar(c);
}

void TextWriteLine(std::string_view text) {
  TextWrite(text);
  TextWrite("\r\n");
}

void TextSetCursorShape(int start, int end) {
  // Six bits are kept so that the hiding bit 0x20 survives.
  cursorStart = start & 0x3F;
  cursorEnd = end & 0x1F;
}

bool TextCursorVisible() { return (cursorStart & 0x20) == 0 && cursorStart <= cursorEnd; }

void TextCursorShape(int& start, int& end) {
  start = cursorStart;
  end = cursorEnd;
}

char32_t Cp437ToUnicode(uint8_t c) { return kCp437[c]; }

std::string TextScreenUtf8() {
  std::string out;
  for (int y = 0; y < kTextRows; ++y) {
    std::string line;
    // Byte length of the line up to its last non-blank character; codes 0 and 255 count as blanks
    // too.
    size_t keep = 0;
    for (int x = 0; x < kTextColumns; ++x) {
      const uint8_t c = Cell(x, y)[0];
      const char32_t u = (c == 0 || c == 255) ? U' ' : kCp437[c];
      AppendUtf8(line, u);
      if (u != U' ') keep = line.size();
    }
    line.resize(keep);
    out += line;
    out += '\n';
  }
  return out;
}

void RenderTextScreen(uint8_t* pixels) {
  for (int row = 0; row < kTextRows; ++row) {
    for (int col = 0; col < kTextColumns; ++col) {
      const uint8_t* cell = Cell(col, row);
      // The blink bit is masked off, so blinking cells are drawn steady and the background stays
      // in 0..7.
      const uint8_t fg = cell[1] & 0x0F, bg = (cell[1] >> 4) & 0x07;
      const uint8_t* glyph = kFont8x16[cell[0]];
      for (int gy = 0; gy < 16; ++gy) {
        uint8_t* p = pixels + (row * 16 + gy) * kTextPixelWidth + col * 8;
        for (int gx = 0; gx < 8; ++gx) p[gx] = (glyph[gy] & (0x80 >> gx)) ? fg : bg;
      }
    }
  }
}

void RenderTextScreenArgb(uint32_t* out, int pitch, bool cursorPhase) {
  // Static keeps these 640 * 400 = 256000 bytes off the stack; calls share the buffer and must not
  // overlap. The pitch counts pixels of out, not bytes.
  static uint8_t pixels[kTextPixelWidth * kTextPixelHeight];
  RenderTextScreen(pixels);
  uint32_t argb[16];
  for (int i = 0; i < 16; ++i)
    argb[i] = 0xFF000000u | (kTextRgb[i][0] << 16) | (kTextRgb[i][1] << 8) | kTextRgb[i][2];
  for (int y = 0; y < kTextPixelHeight; ++y)
    for (int x = 0; x < kTextPixelWidth; ++x)
      out[y * pitch + x] = argb[pixels[y * kTextPixelWidth + x]];
  if (!cursorPhase || !TextCursorVisible()) return;
  // The cursor shape is given for an 8-line cell; our cells have 16 lines.
  const uint32_t colour = argb[Cell(curX, curY)[1] & 0x0F];
  const int top = std::min(cursorStart, 7) * 2, bottom = std::min(cursorEnd, 7) * 2 + 1;
  for (int y = top; y <= bottom; ++y)
    for (int x = 0; x < 8; ++x) out[(curY * 16 + y) * pitch + curX * 8 + x] = colour;
}

}  // namespace platform
