// The 80 x 25 colour text screen: cells of character (code page 437) and attribute
// (bits 0-3 foreground, 4-6 background, 7 blink), a window that writing is confined to, and
// the cursor. The screen shown is the text screen whenever graphics is not active.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

constexpr int kTextColumns = 80;
constexpr int kTextRows = 25;
constexpr int kTextPageBytes = kTextColumns * kTextRows * 2;   // 4000
constexpr int kTextPixelWidth = kTextColumns * 8;              // drawn with the 8 x 16 font
constexpr int kTextPixelHeight = kTextRows * 16;

// The page itself, row by row, character then attribute: copy it in and out directly.
uint8_t* TextPage();

// Back to the state of a fresh text mode: whole-screen window, attribute 7, cleared, cursor
// at the top left and shown as an underline.
void TextModeReset();

// Window in screen columns and rows, 1-based and inclusive; an invalid window is ignored.
void TextWindow(int x1, int y1, int x2, int y2);
// The current window, 1-based and inclusive.
void TextGetWindow(int& x1, int& y1, int& x2, int& y2);
void TextClearScreen();      // the window, in the current background; cursor to (1, 1)
void TextClearEol();         // from the cursor to the window's right edge
void TextInsertLine();       // at the cursor row; the window's last row drops out
void TextDeleteLine();
// Cursor position relative to the window, 1-based; outside the window it is ignored.
void TextGotoXY(int x, int y);
int TextWhereX();
int TextWhereY();

void TextColour(int colour);       // foreground 0..15, +128 blinks
void TextBackground(int colour);   // 0..7; a higher value shows as value mod 8
void TextSetAttribute(uint8_t attribute);
uint8_t TextAttribute();

// Writes at the cursor in the current attribute: wraps at the window's right edge and
// scrolls the window at its bottom. CR, LF, BS and BEL act as control characters.
void TextWrite(std::string_view text);
void TextWriteChar(char c);
void TextWriteLine(std::string_view text);   // TextWrite, then CR LF

// The cursor shape in scan lines of an 8-line cell (start, end); start with bit 5 set
// (0x20, e.g. the shape 0x2000) hides the cursor.
void TextSetCursorShape(int start, int end);
bool TextCursorVisible();
void TextCursorShape(int& start, int& end);

// The 16 text colours, 8-bit RGB.
extern const uint8_t kTextRgb[16][3];
// Unicode of a code page 437 character.
char32_t Cp437ToUnicode(uint8_t c);
// The screen as 25 UTF-8 lines, trailing blanks removed, each ending in '\n'.
std::string TextScreenUtf8();
// The screen as kTextPixelWidth x kTextPixelHeight colour indices 0..15 (no cursor).
void RenderTextScreen(uint8_t* pixels);
// The same with the cursor, as 0xAARRGGBB, for the window.
void RenderTextScreenArgb(uint32_t* out, int pitch, bool cursorPhase);

}  // namespace platform
