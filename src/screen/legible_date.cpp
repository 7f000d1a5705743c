/*
 * Builds the whole date line as a fixed fifteen-character text and paints it by cutting that text
 * at set positions, one colour per field. DrawSlots does all the painting and clears its own cells
 * first, so a field can be repainted without disturbing its neighbours. The day and month helpers
 * both depend on dateLine.dateOrder, which keeps the full line and the day-only redraw in the same
 * cells.
 */
#include "screen/legible_date.h"

#include <string>
#include <string_view>

#include "platform/graphics.h"
#include "screen/date_line.h"
#include "screen/screen_layer.h"
#include "state/state.h"

namespace {

constexpr int kPitch = 6;
constexpr int kSlots = 15;
// Slot 5 and slot 9 stay blank between the fields, and the year may fill slots 10..14.
constexpr int kHourSlot = 6, kYearSlot = 10;

// Rows top to bottom, bit 4 the leftmost pixel.
struct Glyph {
  char c;
  uint8_t rows[7];
};
constexpr Glyph kGlyphs[] = {
    {'0', {0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E}}, {'1', {0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E}},
    {'2', {0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F}}, {'3', {0x1F, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0E}},
    {'4', {0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02}}, {'5', {0x1F, 0x10, 0x1E, 0x01, 0x01, 0x11, 0x0E}},
    {'6', {0x06, 0x08, 0x10, 0x1E, 0x11, 0x11, 0x0E}}, {'7', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08}},
    {'8', {0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E}}, {'9', {0x0E, 0x11, 0x11, 0x0F, 0x01, 0x02, 0x0C}},
    {'/', {0x01, 0x01, 0x02, 0x04, 0x08, 0x10, 0x10}}, {'h', {0x10, 0x10, 0x16, 0x19, 0x11, 0x11, 0x11}},
    {'-', {0x00, 0x00, 0x00, 0x1F, 0x00, 0x00, 0x00}},
};

// A character without a figure, such as a blank, gives nullptr; DrawSlots then leaves its cleared
// cell empty.
const uint8_t* GlyphRows(char c) {
  for (const Glyph& g : kGlyphs)
    if (g.c == c) return g.rows;
  return nullptr;
}

int X0() { return dateLine.dateX + 1; }
int Y0() { return ScreenBottom() - 9; }

// Slots first..first+text.size()-1 cleared and written in the colour.
void DrawSlots(int first, std::string_view text, int colour) {
  const int x = X0() + kPitch * first, y = Y0();
  platform::SetFillStyle(platform::kSolidFill, 0);
  platform::Bar(x, y - 1, x + kPitch * static_cast<int>(text.size()) - 1, y + 8);
  for (size_t i = 0; i < text.size(); ++i) {
    const uint8_t* rows = GlyphRows(text[i]);
    if (rows == nullptr) continue;
    // The mask starts at bit 4, so a row of 0x0E lights columns 1, 2 and 3 of the five.
    for (int r = 0; r < 7; ++r)
      for (int c = 0; c < 5; ++c)
        if (rows[r] & (0x10 >> c)) platform::PutPixel(x + kPitch * static_cast<int>(i) + c, y + r, colour);
  }
}

// For 0..99 both aligners give exactly two characters, 7 becoming " 7" or "7 ", which keeps the
// later slots in place.
std::string RightAligned(int v) { return v < 10 ? " " + std::to_string(v) : std::to_string(v % 100); }
std::string LeftAligned(int v) { return v < 10 ? std::to_string(v) + " " : std::to_string(v % 100); }
std::string HourText(int hour) {
  const int h = hour < 0 ? 0 : hour % 100;
  return std::string(1, static_cast<char>('0' + h / 10)) + static_cast<char>('0' + h % 10) + "h";
}
std::string YearText() { return std::to_string(state.baseYear + state.yearOffset).substr(0, kSlots - kYearSlot); }

bool DayFirst() { return dateLine.dateOrder == 2; }
int FirstNumber() { return DayFirst() ? state.day : state.month; }
int SecondNumber() { return DayFirst() ? state.month : state.day; }

}  // namespace

std::string LegibleDateText(int hour) {
  std::string text = RightAligned(FirstNumber()) + "/" + LeftAligned(SecondNumber()) + " " + HourText(hour) + " " + YearText();
  // A four-digit year ends at 14 characters; the added blank makes DrawSlots clear the fifteenth
  // cell, where a longer year may have stood.
  text.resize(kSlots, ' ');
  return text;
}

void DrawLegibleDateLine(int hour) {
  const std::string text = LegibleDateText(hour);
  const int firstColour = DayFirst() ? dateLine.dayColour : dateLine.monthColour;
  const int secondColour = DayFirst() ? dateLine.monthColour : dateLine.dayColour;
  DrawSlots(0, text.substr(0, 3), firstColour);
  DrawSlots(3, text.substr(3, 3), secondColour);
  DrawSlots(kHourSlot, text.substr(kHourSlot, 4), 15);
  DrawSlots(kYearSlot, text.substr(kYearSlot), 13);
}

void DrawLegibleHour(int hour) { DrawSlots(kHourSlot, HourText(hour), 15); }

void DrawLegibleDay() {
  if (DayFirst()) DrawSlots(0, RightAligned(state.day), dateLine.dayColour);
  else DrawSlots(3, LeftAligned(state.day), dateLine.dayColour);
}
