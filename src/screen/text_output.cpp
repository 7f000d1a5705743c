/*
 * Draws text over freshly filled 8-pixel cells, converts small strings and numbers, and holds the
 * key logic of a one-line editor that itself draws nothing. Numbers are formatted and then take
 * the same path as text: fill the box, set the colour, write. StartEditor must prepare an
 * EditorState before EditorKey changes it key by key, until a result other than kGoOn ends the
 * input. The last functions pass straight to the platform layer.
 */
#include "screen/text_output.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "state/state.h"
#include "platform/clock.h"
#include "platform/graphics.h"
#include "platform/sound.h"
#include "platform/text_console.h"
#include "screen/input.h"
#include "screen/screen_layer.h"

// ---- Text primitives ------------------------------------------------------------------

void ClearTextBox(int x, int y, int n, int colour) {
  if (n <= 0) return;
  platform::SetFillStyle(platform::kSolidFill, colour);
  // Ten rows high, from one above the text to y + 8: n = 3 at x = 10 fills columns 10 to 33.
  platform::Bar(x, y - 1, x + 8 * n - 1, y + 8);
}

void DrawTextAt(int x, int y, int colour, std::string_view text) {
  ClearTextBox(x, y, static_cast<int>(text.size()), 0);
  platform::SetColour(colour);
  platform::OutTextXY(x, y, text);
}

void DrawTextOnBlack(int x, int y, int colour, std::string_view text) {
  // The extra cell wipes the last digit when a number gets one shorter, as from 100 to 99.
  ClearTextBox(x, y, static_cast<int>(text.size()) + 1, 0);
  platform::SetColour(colour);
  platform::OutTextXY(x, y, text);
}

void DrawNumber(int x, int y, int colour, int32_t value) {
  char digits[16];
  std::snprintf(digits, sizeof digits, "%d", static_cast<int>(value));
  DrawTextOnBlack(x, y, colour, digits);
}

// ---- Conversions ----------------------------------------------------------------------

std::string TrimSpaces(std::string_view text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  const size_t last = text.find_last_not_of(' ');
  return std::string(text.substr(first, last - first + 1));
}

std::string RemoveSpaces(std::string_view text) {
  std::string out;
  for (char c : text)
    if (c != ' ') out += c;
  return out;
}

std::string UpperText(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  return out;
}

std::string RepeatText(std::string_view text, int n) {
  std::string out;
  for (int i = 0; i < n && out.size() < 255; ++i) out += text;
  // The loop tests the length before it appends, so the last copy can overshoot 255 and is cut
  // here.
  if (out.size() > 255) out.resize(255);
  return out;
}

std::string FormatReal(double x, int width, int decimals) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%*.*f", width < 0 ? 0 : (width > 40 ? 40 : width),
                decimals < 0 ? 0 : (decimals > 20 ? 20 : decimals), x);
  return buf;
}

// Fields count from 1: for "3,7,9" and n = 2 the loop leaves "7,9" and the value is 7. With too
// few delimiters the last field is used.
double FieldValue(std::string_view line, char delimiter, int n) {
  std::string_view s = line;
  for (int i = 1; i < n; ++i) {
    const size_t at = s.find(delimiter);
    if (at == std::string_view::npos) break;
    s = s.substr(at + 1);
  }
  const std::string field(s.substr(0, s.find(delimiter)));
  // Not a number: 0.
  return std::strtod(field.c_str(), nullptr);
}

// ---- Editor logic ---------------------------------------------------------------------

void StartEditor(EditorState& e, std::string_view text, int maxChars) {
  if (maxChars < 0) maxChars = 0;
  e.maxChars = maxChars > kEditorMaxChars ? kEditorMaxChars : maxChars;
  e.text = std::string(text.substr(0, kEditorMaxChars));
  if (static_cast<int>(e.text.size()) > e.maxChars) e.text.resize(e.maxChars);
  e.pos = static_cast<int>(e.text.size()) + 1;
  e.fresh = !e.text.empty();
}

EditorResult EditorKey(EditorState& e, uint8_t code, uint8_t scan) {
  const int length = static_cast<int>(e.text.size());
  if (code == kInputEnter) return EditorResult::kDone;
  if (code == kInputEsc) return EditorResult::kCancelled;
  if (code >= 32 && code <= 127) {
    if (e.fresh) {
      e.text.clear();
      e.fresh = false;
      e.pos = 1;
    }
    if (static_cast<int>(e.text.size()) < e.maxChars) {
      // A cursor beyond the end appends.
      const size_t at = static_cast<size_t>(e.pos - 1) < e.text.size() ? static_cast<size_t>(e.pos - 1) : e.text.size();
      e.text.insert(at, 1, static_cast<char>(code));
      // Back to a 1-based column just after the new character: an insert at index 0 gives 2.
      e.pos = static_cast<int>(at) + 2;
    }
    return EditorResult::kGoOn;
  }
  if (code == 8) {
    if (e.pos > 1) {
      // Beyond the end there is nothing to erase, so only the cursor moves: length 3 and pos 5
      // leave the text alone.
      if (e.pos - 2 < length) e.text.erase(static_cast<size_t>(e.pos - 2), 1);
      --e.pos;
    }
    e.fresh = false;
    return EditorResult::kGoOn;
  }
  if (code != kInputExtended) return EditorResult::kGoOn;
  switch (scan) {
    case kScanLeft:
      if (e.pos > 1) --e.pos;
      break;
    case kScanRight:
      // May pass the end of the text; the next typed character is then appended without a gap.
      if (e.pos < e.maxChars + 1) ++e.pos;
      break;
    case kScanCtrlLeft: e.pos = 1; break;
    case kScanCtrlRight: e.pos = length + 1; break;
    case kScanDel:
      if (e.pos <= length) e.text.erase(static_cast<size_t>(e.pos - 1), 1);
      break;
    case kScanCtrlEnd:
      if (e.pos <= length) e.text.erase(static_cast<size_t>(e.pos - 1));
      break;
    // An unknown key leaves fresh set, so typing still replaces the old text.
    default: return EditorResult::kGoOn;
  }
  e.fresh = false;
  return EditorResult::kGoOn;
}

bool ParseNumberInRange(std::string_view text, int32_t lo, int32_t hi, int32_t& value) {
  const std::string trimmed = TrimSpaces(text);
  // Twelve characters at most keep the parsed value far inside the range of long long.
  if (trimmed.empty() || trimmed.size() > 12) return false;
  char* end = nullptr;
  const long long v = std::strtoll(trimmed.c_str(), &end, 10);
  // Parsing "12a" stops at the a and is refused; value is written only on success.
  if (*end != 0 || v < lo || v > hi) return false;
  value = static_cast<int32_t>(v);
  return true;
}

// ---- Services -------------------------------------------------------------------------

void Tone(int hz, int ms) { platform::Tone(hz, ms); }
void Beep() { Tone(440, 50); }
int32_t ClockHundredths() { return platform::TimeOfDayHundredths(); }
void ShowTextCursor() { platform::TextSetCursorShape(6, 7); }
void HideTextCursor() { platform::TextSetCursorShape(0x20, 0); }
