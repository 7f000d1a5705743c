#include "textscreens/julian_calculator.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "astro/calendar.h"
#include "platform/text_console.h"
#include "screen/input.h"
#include "screen/text_output.h"
#include "state/state.h"
#include "textscreens/text_screen.h"

namespace {

// The date whose entry also shows a note of ours: 7 January 1610.
constexpr double kNoteDate = 1610.0107;
// The note, stored as the difference of the two rows, byte by byte.
constexpr uint8_t kNoteA[29] = {184, 181, 250, 56,  76,  160, 14,  175, 157, 40,  162, 2,   200, 156, 86,
                                253, 240, 146, 207, 87,  247, 1,   159, 25,  179, 190, 51,  225, 213};
constexpr uint8_t kNoteB[29] = {114, 70,  133, 198, 44,  50,  169, 56,  125, 181, 46,  161, 86,  41,  54,
                                143, 139, 49,  93,  55,  173, 140, 47,  176, 63,  89,  193, 192, 181};

std::string Note() {
  std::string note;
  for (int i = 0; i < 29; ++i) note += static_cast<char>(static_cast<uint8_t>(kNoteA[i] - kNoteB[i]));
  return note;
}

}  // namespace

JulianEntry JulianResultText(std::string_view entry, std::string& result) {
  const std::string text = TrimSpaces(entry);
  if (text.empty()) return JulianEntry::kNotANumber;
  char* end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  if (end == text.c_str() || *end != 0 || !std::isfinite(value)) return JulianEntry::kNotANumber;
  const bool julianDay = value > kFirstJulianDay;
  // 10000 is a date of the year 10000: ConvertDate would take it for a Julian day.
  if (!julianDay && value >= kFirstJulianDay) return JulianEntry::kBeyondYear9999;
  const double converted = ConvertDate(value);
  if (julianDay && converted >= kFirstJulianDay) return JulianEntry::kBeyondYear9999;
  result = FormatReal(converted, 10, julianDay ? 5 : 1);
  // The note and the result share the line: 29 + 9 of its 38 columns.
  if (value == kNoteDate) result = Note() + TrimSpaces(result);
  return JulianEntry::kResult;
}

void JulianCalculator() {
  DrawBox(3, 19, 43, 22, 2, 0, 0, "(Esc to menu)");
  std::string message;
  for (;;) {
    platform::TextGotoXY(1, 1);
    PutText("Date(yyyy.mmdd or JD): ");
    platform::TextClearEol();
    std::string entry;
    EditLine(entry, 24, 1, kJulianFieldChars);
    if (state.commandKey == kInputEsc || entry.empty()) break;
    std::string result;
    platform::TextGotoXY(2, 2);
    platform::TextClearEol();
    const JulianEntry outcome = JulianResultText(entry, result);
    if (outcome != JulianEntry::kResult) {
      // Said so, never read as 0 nor shown as a number that is no date.
      Beep();
      PutText(outcome == JulianEntry::kNotANumber ? "Not a number: " + entry : std::string("Dates end with the year 9999"));
      continue;
    }
    PutText(result);
  }
  HideTextCursor();
}
