// The prompts that read input: the drawn one-line editor, the boxed prompt and the numeric
// prompt. Above the plain text output, beside the input and the bar they use.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Edits `text` at the top left of the current drawing region. Esc leaves it unchanged and
// sets the command key to 27.
void EditField(std::string& text, int maxChars, int fg, int bg);
// Boxed one-line prompt. showMs > 0: a message; field "ask": a yes/no question, answered by
// the result (true: yes); otherwise the field is edited (the result false). A message or
// question wider than its box, and a field of maxChars characters (0: as many as the box's
// width gives), move the box's left edge so that all of it shows.
bool PromptBox(int x1, int y1, int x2, int y2, int fg, int bg, int showMs, std::string_view prompt,
               std::string& field, int maxChars = 0);
// text, or when it is wider than pixels its start and end around "...", in the prompts' font.
std::string FittedText(std::string_view text, int pixels);
// The left edge of a box ending at x2 that holds text, from x1 on when it fits there.
int PromptBoxLeft(int x1, int x2, std::string_view text);
// The left edge of a box ending at x2 whose field after prompt shows chars characters.
int PromptFieldLeft(int x1, int x2, std::string_view prompt, int chars);

// A numeric prompt: asked again, with the range on the status line, until the entry is a
// whole number in lo..hi. False after Esc (value unchanged).
bool PromptNumber(int x1, int y1, int x2, int y2, std::string_view prompt, int32_t lo, int32_t hi,
                  int32_t& value);
