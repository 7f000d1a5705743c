// Text on the graphics screen in the 8 x 8 font on a cleared background, small string and
// number conversions, the one-line editor and prompt box, and the machine's small services.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

extern int16_t blinkCounter;  // 0..19: phase of the editors' cursor blink
extern bool yesAnswer;        // answer of the last yes/no PromptBox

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

// Edits `text` at the top left of the current drawing region. Esc leaves it unchanged and
// sets the command key to 27.
void EditField(std::string& text, int maxChars, int fg, int bg);
// Boxed one-line prompt. showMs > 0: a message; field "ask": a yes/no question into yesAnswer;
// otherwise the field is edited.
void PromptBox(int x1, int y1, int x2, int y2, int fg, int bg, int showMs, std::string_view prompt,
               std::string& field);

// A whole number in lo..hi from a prompt's text (spaces around it allowed); false for
// anything else, so that nothing out of range is ever stored.
bool ParseNumberInRange(std::string_view text, int32_t lo, int32_t hi, int32_t& value);
// A numeric prompt: asked again, with the range on the status line, until the entry is a
// whole number in lo..hi. False after Esc (value unchanged).
bool PromptNumber(int x1, int y1, int x2, int y2, std::string_view prompt, int32_t lo, int32_t hi,
                  int32_t& value);

void Tone(int hz, int ms);
void Beep();
int32_t ClockHundredths();
void ShowTextCursor();
void HideTextCursor();
