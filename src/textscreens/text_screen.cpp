/*
 * Draws and reads the text screens by way of the platform's character page, its window and its
 * current colours. PutText stores characters and colours straight into the page, and the
 * positioned writers, the box, the key line and the line editor all draw through it. Keys come
 * from ReadInput, either by ReadScreenKey or, in EditLine, one at a time into LineEditKey, which
 * changes the text without drawing. EnterTextMode belongs before the rest, since it closes
 * graphics and sets the full window and default colours that DrawBox and ShowKeyLine then change.
 */
#include "textscreens/text_screen.h"

#include <cmath>
#include <cstring>

#include "platform/backend.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/graphics.h"
#include "screen/input.h"
#include "screen/text_output.h"
#include "state/state.h"

TextScreens textScreens;

namespace {

// Changes ASCII a to z alone ('n', 110, becomes 'N', 78); codes from 128 up and the 0 of an
// extended key pass through.
uint8_t Upper(uint8_t c) { return c >= 'a' && c <= 'z' ? static_cast<uint8_t>(c - 32) : c; }

}  // namespace

void PutText(std::string_view text) {
  int x1, y1, x2, y2;
  platform::TextGetWindow(x1, y1, x2, y2);
  // The platform counts the cursor from the window's corner, the page from the screen's: column 3
  // of a window that starts at column 10 is screen column 12.
  int col = x1 + platform::TextWhereX() - 1;   // screen column, 1-based
  const int row = y1 + platform::TextWhereY() - 1;
  uint8_t* page = platform::TextPage();
  const uint8_t attribute = platform::TextAttribute();
  for (char c : text) {
    if (col > x2) break;
    // A cell is two bytes, character then colour: row 2, column 3 starts at byte (1 * 80 + 2) * 2
    // = 164.
    uint8_t* cell = page + ((row - 1) * platform::kTextColumns + (col - 1)) * 2;
    cell[0] = static_cast<uint8_t>(c);
    cell[1] = attribute;
    ++col;
  }
  // The cursor cannot stand beyond the window: it stays on its last column.
  platform::TextGotoXY(std::min(col, x2) - x1 + 1, row - y1 + 1);
}

void PutTextAt(uint8_t column, uint8_t row, std::string_view text) {
  platform::TextGotoXY(column, row);
  PutText(text);
}

void NameTextScreen(std::string_view name) { platform::SetWindowTitle("Lumen - " + std::string(name)); }

void EnterTextMode() {
  platform::SetWindowTitle("Lumen");
  if (platform::GraphicsActive()) {
    platform::CloseGraphics();
    platform::TextColour(0);
    HideTextCursor();
    platform::TextWindow(1, 1, platform::kTextColumns, platform::kTextRows);
    platform::TextBackground(0);
    platform::TextClearScreen();
    platform::Delay(500);
  }
  textScreens.textColor = 7;
  textScreens.textBackground = 0;
  // The full window has to be set before the clear, which works inside the current window; a box's
  // window would leave the rest of the old screen standing.
  platform::TextWindow(1, 1, platform::kTextColumns, platform::kTextRows);
  platform::TextColour(textScreens.textColor);
  platform::TextBackground(textScreens.textBackground);
  platform::TextClearScreen();
}

uint8_t ReadScreenKey() {
  for (;;) {
    const uint8_t code = ReadInput(20);
    // ReadInput can come back with nothing, so the loop goes on until there is a key; plain clicks
    // are dropped.
    if (code != kInputNothing && code != kInputClick) return Upper(code);
  }
}

bool AskYesNo(std::string_view prompt) {
  ShowTextCursor();
  PutText(prompt);
  PutText("(y/n)");
  const uint8_t key = ReadScreenKey();
  HideTextCursor();
  // Every other key counts as no, Esc and extended keys included.
  return key == 'Y';
}

LineEditResult LineEditKey(LineEditor& e, uint8_t code, uint8_t scan) {
  const int length = static_cast<int>(e.text.size());
  if (code == kInputEnter) return LineEditResult::kEnter;
  if (code == kInputEsc) return LineEditResult::kEsc;
  // The first typed character empties the default and is then handled again as an ordinary key;
  // fresh is cleared before the call, which ends the recursion.
  if (code >= 32 && code <= 127 && e.fresh) {
    e.text.clear();
    e.cursor = 0;
    e.fresh = false;
    return LineEditKey(e, code, scan);
  }
  // An arrow, Del or Backspace as the first key keeps the default, which is then edited in place.
  e.fresh = false;
  if (code >= 32 && code <= 127) {
    // A full line is overtyped at the cursor, a shorter one gets the character inserted. The
    // cursor may stand past the text's end, so the insertion point is held to the length.
    if (length >= e.maxLength) {
      if (e.cursor < length) e.text[e.cursor] = static_cast<char>(code);
    } else {
      e.text.insert(e.text.begin() + std::min(e.cursor, length), static_cast<char>(code));
    }
    if (e.cursor + 1 < e.maxLength) ++e.cursor;
    return LineEditResult::kGoOn;
  }
  if (code == 8) {
    if (e.cursor > 0 && e.cursor <= length) e.text.erase(e.cursor - 1, 1);
    if (e.cursor > 0) --e.cursor;
    return LineEditResult::kGoOn;
  }
  if (code != kInputExtended) return LineEditResult::kGoOn;
  switch (scan) {
    case kScanLeft: if (e.cursor > 0) --e.cursor; break;
    case kScanRight: if (e.cursor < e.maxLength) ++e.cursor; break;
    case kScanDel: if (e.cursor < length) e.text.erase(e.cursor, 1); break;
    case kScanCtrlEnd: if (e.cursor < length) e.text.resize(e.cursor); break;
    case kScanCtrlLeft: e.cursor = 0; break;
    case kScanCtrlRight: e.cursor = length; break;
    default: break;
  }
  return LineEditResult::kGoOn;
}

void EditLine(std::string& text, uint8_t column, uint8_t row, uint8_t maxLength, bool replaceOnType) {
  LineEditor e;
  e.maxLength = std::min<int>(maxLength, 80);
  e.text = text.substr(0, e.maxLength);
  e.fresh = replaceOnType && !e.text.empty();
  e.cursor = static_cast<int>(e.text.size());
  // A text that fills the field starts with the cursor on its last character, not behind it: 8
  // characters with maxLength 8 give offset 7.
  if (e.cursor >= e.maxLength && e.maxLength > 0) e.cursor = e.maxLength - 1;
  size_t shown = e.text.size();
  PutTextAt(column, row, e.text);
  ShowTextCursor();
  for (;;) {
    platform::TextGotoXY(column + e.cursor, row);
    const uint8_t code = ReadInput(20);
    if (code == kInputNothing || code == kInputClick) continue;
    state.commandKey = code;
    const LineEditResult r = LineEditKey(e, code, input.scanCode);
    if (r == LineEditResult::kEnter) {
      text = e.text;
      break;
    }
    if (r == LineEditResult::kEsc) break;
    // The old text is blanked as far as it reached, so deletions leave nothing behind.
    PutTextAt(column, row, e.text + std::string(shown > e.text.size() ? shown - e.text.size() + 1 : 1, ' '));
    shown = e.text.size();
  }
  HideTextCursor();
}

void DrawBox(uint8_t x1, uint8_t y1, uint8_t x2, uint8_t y2, uint8_t colour, uint8_t hotColour,
             uint8_t footerShift, std::string_view footer) {
  using namespace cp437;
  platform::TextWindow(x1, y1, x2, y2);
  platform::TextColour(colour);
  platform::TextBackground(0);
  platform::TextClearScreen();
  const int h = y2 - y1, w = x2 - x1;
  // The bottom edge and footer are written one row too high; the line inserted at row 1 further
  // down pushes them to row h + 1, the last of the box.
  PutTextAt(1, static_cast<uint8_t>(h), std::string(1, kCornerBottomLeft) + std::string(w - 1, kHorizontal) + kCornerBottomRight);
  if (!footer.empty()) {
    // Hot marks count in the footer's size but take up no column, which footerShift can make up
    // for: w = 40, shift 4 and 24 characters give 20 / 2 + 1.1 = 11.1, so column 11.
    const int col = static_cast<int>(std::nearbyint((w + footerShift - static_cast<int>(footer.size())) / 2.0 + 1.1));
    platform::TextGotoXY(std::max(col, 1), h);
    bool hot = false;
    for (char c : footer) {
      if (c == kHotMark) {
        hot = !hot;
        platform::TextBackground(hot ? hotColour : 0);
        continue;
      }
      PutText(std::string_view(&c, 1));
    }
  }
  platform::TextBackground(0);
  platform::TextGotoXY(1, 1);
  platform::TextInsertLine();
  PutTextAt(1, 1, std::string(1, kCornerTopLeft) + std::string(w - 1, kHorizontal) + kCornerTopRight);
  for (int r = 2; r <= h; ++r) {
    PutTextAt(1, static_cast<uint8_t>(r), std::string(1, kVertical));
    PutTextAt(static_cast<uint8_t>(w + 1), static_cast<uint8_t>(r), std::string(1, kVertical));
  }
  // The bottom edge remains the last row of this window: y1 = 5 and y2 = 10 give screen rows 6 to
  // 10, so clearing the window would wipe the footer too.
  platform::TextWindow(x1 + 1, y1 + 1, x2 - 1, y2);
}

void ShowKeyLine(uint8_t column, uint8_t colour, uint8_t background, uint8_t nextColour,
                 uint8_t nextBackground, std::string_view text) {
  // The window stays the full screen afterwards; a caller working inside a box has to set its own
  // again.
  platform::TextWindow(1, 1, platform::kTextColumns, platform::kTextRows);
  platform::TextColour(colour);
  platform::TextBackground(background);
  platform::TextGotoXY(1, platform::kTextRows);
  platform::TextClearEol();
  PutTextAt(column, platform::kTextRows, text);
  platform::TextColour(nextColour);
  platform::TextBackground(nextBackground);
}

void WriteAt(std::string_view text, uint8_t column, uint8_t row, uint8_t background) {
  const uint8_t before = platform::TextAttribute();
  platform::TextBackground(background);
  PutTextAt(column, row, text);
  platform::TextSetAttribute(before);
}

// Row comes before column here, the reverse of WriteAt.
void WriteColoured(std::string_view text, uint8_t row, uint8_t column, uint8_t colour) {
  const uint8_t before = platform::TextAttribute();
  platform::TextColour(colour);
  PutTextAt(column, row, text);
  platform::TextSetAttribute(before);
}

// A second save replaces the first. Only the cells are kept, not the cursor, window or current
// colours.
void SaveTextScreen() { std::memcpy(textScreens.screenSave.data(), platform::TextPage(), textScreens.screenSave.size()); }

void RestoreTextScreen() { std::memcpy(platform::TextPage(), textScreens.screenSave.data(), textScreens.screenSave.size()); }

bool FileExists(std::string_view name) { return textScreens.fileFound = platform::DataFileExists(name); }
