// Text on the graphics screen in the 8 x 8 font on a cleared background, small string and
// number conversions, the one-line editor's key logic, and the machine's small services.
// The drawn editor and the prompts that read input are in screen/prompt.h.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

constexpr int kEditorMaxChars = 80;

void ClearTextBox(int x, int y, int n, int colour);
void DrawTextAt(int x, int y, int colour, std::string_view text);
void DrawTextOnBlack(int x, int y, int colour, std::string_view text);
void DrawNumber(int x, int y, int colour, int32_t value);

std::string TrimSpaces(std::string_view text);
std::string RemoveSpaces(std::string_view text);
std::string UpperText(std::string_view text);
std::string RepeatText(std::string_view text, int n);
std::string FormatReal(double x, int width, int decimals);
double FieldValue(std::string_view line, char delimiter, int n);

// The editor's text and cursor, kept apart from the drawing so that every key is testable.
struct EditorState {
  std::string text;
  int pos = 1;          // 1-based cursor column; may stand one past maxChars
  int maxChars = 0;
  bool fresh = false;   // the first printable key replaces the old text
};
enum class EditorResult { kGoOn, kDone, kCancelled };
void StartEditor(EditorState& e, std::string_view text, int maxChars);
// One input code (with scanCode for code 0). The text never grows beyond maxChars.
EditorResult EditorKey(EditorState& e, uint8_t code, uint8_t scan);

// A whole number in lo..hi from a prompt's text (spaces around it allowed); false for
// anything else, so that nothing out of range is ever stored.
bool ParseNumberInRange(std::string_view text, int32_t lo, int32_t hi, int32_t& value);
void Tone(int hz, int ms);
void Beep();
int32_t ClockHundredths();
void ShowTextCursor();
void HideTextCursor();
