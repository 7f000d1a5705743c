/*
 * Asks for a line of text, a yes or no, or a number in a box laid over the current picture.
 * PromptBox saves the pixels beneath, draws the box, narrows the drawing region to the field and
 * hands it to EditField, then puts the pixels back. Esc travels back through state.commandKey,
 * which PromptNumber clears before each round and tests afterwards.
 */
#include "screen/prompt.h"

#include <algorithm>
#include <cmath>

#include "state/state.h"
#include "platform/graphics.h"
#include "screen/input.h"
#include "screen/menu_bar.h"
#include "screen/screen_layer.h"
#include "screen/text_output.h"


void EditField(std::string& text, int maxChars, int fg, int bg) {
  const char cursor = bg != 0 ? '_' : static_cast<char>(255);
  const std::string_view cursorText(&cursor, 1);
  EditorState e;
  // Editing works on the copy in e; text is written only when the editor reports that it is done.
  StartEditor(e, text, maxChars);
  int16_t blinkCounter = 0;  // 0..19: phase of the cursor blink
  constexpr int cy = 1;
  auto redraw = [&](int clearCells) {
    ClearTextBox(3, cy, clearCells, bg);
    platform::SetColour(fg);
    platform::OutTextXY(3, cy, e.text);
  };
  auto drawCursor = [&](int colour) {
    platform::SetColour(colour);
    // Cells are 8 pixels wide from x = 3 and the position is 1-based: position 1 stands at 3,
    // position 2 at 11.
    platform::OutTextXY(8 * e.pos - 5, cy + 1, cursorText);
  };
  redraw(0);
  for (;;) {
    blinkCounter = static_cast<int16_t>((blinkCounter + 1) % 20);
    if (blinkCounter == 0) {
      drawCursor(bg);
      WaitKeyOrTime(150);   // a key typed meanwhile is read at once, not dropped as typed-ahead
    } else if (blinkCounter == 10) {
      drawCursor(fg);
      WaitKeyOrTime(100);
    }
    const uint8_t key = ReadInput(0);
    if (key == kInputNothing) continue;
    // The key may move the position, so the cursor is wiped while its old place is still known.
    drawCursor(bg);
    const int oldLength = static_cast<int>(e.text.size());
    const EditorResult r = EditorKey(e, key, input.scanCode);
    if (r == EditorResult::kDone) {
      text = e.text;
      return;
    }
    if (r == EditorResult::kCancelled) {
      state.commandKey = kInputEsc;
      return;
    }
    // Clears the longer of the old and new texts plus the cursor's cell: going from 5 characters
    // to 4 clears 6.
    const int cells = (oldLength > static_cast<int>(e.text.size()) ? oldLength : static_cast<int>(e.text.size())) + 1;
    redraw(cells);
  }
}

// With x2 = 300 and a text 200 pixels wide the edge must be at 89 or less: an x1 of 120 moves
// there, one of 50 stays.
int PromptBoxLeft(int x1, int x2, std::string_view text) {
  platform::SetTextStyle(platform::kDefaultFont, platform::kHorizontalText, 1);
  // 6 pixels before the text, 5 after it, as the field's margins.
  const int left = x2 - 11 - platform::TextWidth(text);
  return std::max(0, std::min(x1, left));
}

std::string FittedText(std::string_view text, int pixels) {
  platform::SetTextStyle(platform::kDefaultFont, platform::kHorizontalText, 1);
  if (platform::TextWidth(text) <= pixels) return std::string(text);
  // At 80 pixels and 8 per character there is room for 10: three from the start, the dots, and
  // four from the end.
  const int chars = std::max(3, pixels / platform::TextWidth("M"));
  const size_t keep = static_cast<size_t>(chars - 3);
  const size_t head = keep / 2;
  return std::string(text.substr(0, head)) + "..." + std::string(text.substr(text.size() - (keep - head)));
}

// Ten characters need 91 pixels; with x2 = 300 and a prompt of 100 pixels the edge must be at 99
// or less.
int PromptFieldLeft(int x1, int x2, std::string_view prompt, int chars) {
  platform::SetTextStyle(platform::kDefaultFont, platform::kHorizontalText, 1);
  // The field runs from 5 pixels after the prompt to 5 before the box's edge; its first
  // character stands at 3 and the cursor takes the cell after the last one.
  const int left = x2 - 5 - (3 + 8 * (chars + 1)) - 5 - platform::TextWidth(prompt);
  return std::max(0, std::min(x1, left));
}

bool PromptBox(int x1, int y1, int x2, int y2, int fg, int bg, int showMs, std::string_view prompt,
               std::string& field, int maxChars) {
  bool yes = false;
  const bool editing = showMs <= 0 && field != "ask";
  // Wider than the screen allows: the middle gives way, the start and the end (a file's name)
  // stay.
  std::string fitted;
  if (!editing) {
    // x2 - 11 is the widest text that still fits with the box's left edge at column 0.
    fitted = FittedText(prompt, x2 - 11);
    prompt = fitted;
    x1 = PromptBoxLeft(x1, x2, prompt);
  }
  if (editing && maxChars > 0) x1 = PromptFieldLeft(x1, x2, prompt, maxChars);
  // Lifts the view area's clip, which would cut off a box reaching into the bar.
  SetFullScreen();
  SaveRegion(screenLayer.messageBoxSlot, x1, y1, x2 - x1 + 1, y2 - y1 + 1);
  if (bg > 0) {
    if ((bg == 4 && screenLayer.paletteScheme > 1) || !screenLayer.rgbColours || state.threeDOrbits) bg = 2;
    platform::SetFillStyle(platform::kSolidFill, bg);
    platform::Bar(x1, y1, x2, y2);
    platform::SetColour(0);
    platform::SetLineStyle(platform::kSolidLine, 0, platform::kNormalWidth);
    platform::Rectangle(x1 + 2, y1 + 1, x2 - 2, y2 - 1);
  }
  platform::SetTextStyle(platform::kDefaultFont, platform::kHorizontalText, 1);
  platform::SetTextJustify(platform::kLeftText, platform::kTopText);
  platform::SetColour(fg);
  platform::OutTextXY(x1 + 6, y1 + 7, prompt);
  platform::SetViewPort(x1 + platform::TextWidth(prompt) + 5, y1 + 6, x2 - 5, y2, true);
  // The region was set directly, so the flag must be cleared here, or SetFullScreen below would
  // return without widening it.
  screenLayer.fullScreenClip = false;
  if (showMs > 0) {
    WaitKeyOrTime(static_cast<int16_t>(showMs));
  } else if (field == "ask") {
    const char key = ReadKey();
    yes = key == 'y' || key == 'Y';
  } else {
    EditField(field, maxChars > 0 ? maxChars : static_cast<int>(std::nearbyint((x2 - x1 - 10) / 8.0)), fg, bg);
  }
  // The saved pixels have whole-screen coordinates, so the field's region must go before they are
  // restored.
  SetFullScreen();
  platform::SetViewPort(0, 0, platform::GetMaxX(), platform::GetMaxY(), false);
  RestoreRegion(screenLayer.messageBoxSlot);
  return yes;
}

bool PromptNumber(int x1, int y1, int x2, int y2, std::string_view prompt, int32_t lo, int32_t hi,
                  int32_t& value) {
  // Kept between rounds, so a rejected entry comes back for correction.
  std::string entry = std::to_string(value);
  for (;;) {
    // An Esc left from earlier would otherwise look like a cancelled prompt.
    state.commandKey = 0;
    PromptBox(x1, y1, x2, y2, 0, 4, 0, prompt, entry);
    if (state.commandKey == kInputEsc) return false;
    int32_t v = 0;
    if (ParseNumberInRange(entry, lo, hi, v)) {
      value = v;
      return true;
    }
    Beep();
    ShowStatus(std::to_string(lo) + " .. " + std::to_string(hi));
  }
}
