#include "screen/date_line.h"

#include <cstdio>
#include <cstdlib>

#include "astro/calendar.h"
#include "state/state.h"
#include "platform/clock.h"
#include "platform/graphics.h"
#include "screen/input.h"
#include "screen/menu_bar.h"
#include "screen/screen_layer.h"
#include "screen/prompt.h"
#include "screen/text_output.h"
#include "sim/pace.h"

uint8_t dateOrder = 1;
std::string dateText = "01/01/1991";
std::string editedDate;
int16_t dateX = 2;
uint8_t monthX = 0;
int8_t dateShift = 0;
uint8_t monthColour = 13, dayColour = 14;
bool monthChanged = false;
int16_t holdYear = -2000;
uint8_t holdMonth = 0;
int8_t calendarLimit = 0;

namespace {

constexpr int32_t kTickBase = 1000000000;  // timeTicks at a set date: midnight, far from zero
constexpr int kFieldColumns = 11;

// The window shows the day and the hour at the eye's rate (platform::EyeRateDue): a redraw
// that was not due is left pending and made by the first due pass.
int64_t lineSlot = -1, hourSlot = -1;
bool linePending = false, hourPending = false;

int LineY() { return ScreenBottom() - 9; }

std::string TwoDigits(int v) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "%02d", v < 0 ? 0 : v % 100);
  return buf;
}

// A number below 10 moves one cell right so that numbers end in the same column.
// Cleared exactly under its digits: a wider clearing would wipe the hour's first digit.
void DrawAligned(int x, int colour, int value) {
  DrawTextAt(value < 10 ? x + 8 : x, LineY(), colour, std::to_string(value));
}

int DayPosition() { return dateX + dateShift + 17; }
int HourPosition() { return dateX + dateShift + 33; }

// The year's field is five cells (-4680, 9999); the status box starts right after it.
constexpr int kYearCells = 5;

void DrawYear() {
  const std::string year = std::to_string(state.baseYear + state.yearOffset);
  DrawTextAt(dateX + 50, LineY(), 13, std::string_view(year).substr(0, kYearCells));
}

int MonthLength(int month) { return state.monthStart[month + 1] - state.monthStart[month]; }

bool ParseNumber(std::string piece, int32_t& out) {
  std::string cleaned;
  for (char c : piece)
    if (c != ' ' && c != '\r' && c != 'm' && c != 'd' && c != 'y') cleaned += c;
  if (cleaned.empty()) return false;
  char* end = nullptr;
  const long v = std::strtol(cleaned.c_str(), &end, 10);
  if (*end != 0 || v < -99999 || v > 99999) return false;
  out = static_cast<int32_t>(v);
  return true;
}

void FieldCursor(int column, int colour) {
  platform::SetColour(colour);
  platform::OutTextXY(8 * column - 5, ScreenBottom() - 9, "_");
}

void DrawField(const std::string& text) {
  const int y = ScreenBottom() - 10;
  ClearTextBox(3, y, kFieldColumns, 0);
  platform::SetColour(screenLayer.highlightColour);
  platform::OutTextXY(3, y, text);
}

// Edits editedDate over the date line; false after Esc.
bool DateField() {
  blinkCounter = 0;
  DateFieldState f{dateText, 1};
  for (;;) {
    blinkCounter = static_cast<int16_t>((blinkCounter + 1) % 20);
    if (blinkCounter == 0) {
      FieldCursor(f.column, 0);
      WaitKeyOrTime(150);   // a key typed meanwhile is read at once, not dropped as typed-ahead
    } else if (blinkCounter == 10) {
      FieldCursor(f.column, screenLayer.highlightColour);
      WaitKeyOrTime(100);
    }
    const uint8_t code = ReadInput(0);
    state.commandKey = code;
    if (code == kInputNothing) continue;
    if (code == kInputEsc) {
      DrawHour();
      return false;
    }
    FieldCursor(f.column, 0);
    const DateFieldResult r = DateFieldKey(f, code, scanCode, dateOrder);
    DrawField(f.text);
    if (r == DateFieldResult::kDone) {
      // Keys typed after Enter are the next commands'; only the mouse is settled.
      DiscardMouseInput();
      editedDate = f.text;
      return true;
    }
  }
}

}  // namespace

// ---- Logic ----------------------------------------------------------------------------

int16_t HourOfDay(int32_t timeTicks, int32_t ticksPerDay, int16_t intervalIndex) {
  if (ticksPerDay <= 0) return 0;
  int32_t h = static_cast<int32_t>(static_cast<int64_t>(std::abs(timeTicks % ticksPerDay)) * 24 / ticksPerDay);
  if (intervalIndex < 0) --h;
  return static_cast<int16_t>((h + 24) % 24);
}

bool DateValid(int32_t month, int32_t day, int32_t year) {
  if (month < 1 || month > 12) return false;
  if (year < kFirstYear || year > kLastYear) return false;
  // The month table of the entered year decides; the state's table is left as it was.
  int16_t saved[14];
  for (int i = 0; i < 14; ++i) saved[i] = state.monthStart[i];
  SetYearTable(static_cast<int16_t>(year));
  const int length = MonthLength(month);
  for (int i = 0; i < 14; ++i) state.monthStart[i] = saved[i];
  return day >= 1 && day <= length;
}

void StepCalendarDay() {
  SimulationState& s = state;
  if (s.month < 1 || s.month > 12) s.month = 1;
  if (s.intervalIndex >= 0) {
    if (s.dayOfYear == s.monthStart[s.month + 1]) {
      if (s.month == 12 && s.baseYear + s.yearOffset >= kLastYear) {
        // The day stays; dayOfYear moves on as if 1 January were shown, so that a reversal
        // takes the line back to 31 December.
        calendarLimit = 1;
        ++s.dayOfYear;
        return;
      }
      if (s.month == 12) {
        s.month = 1;
        s.dayOfYear = 0;
        ++s.yearOffset;
        SetYearTable(static_cast<int16_t>(s.baseYear + s.yearOffset));
      } else {
        ++s.month;
      }
      monthChanged = true;
    }
  } else if (s.dayOfYear == s.monthStart[s.month] - 1) {
    if (s.month == 1 && s.baseYear + s.yearOffset <= kFirstYear) {
      calendarLimit = -1;
      --s.dayOfYear;
      return;
    }
    if (s.month == 1) {
      --s.yearOffset;
      SetYearTable(static_cast<int16_t>(s.baseYear + s.yearOffset));
      s.month = 12;
      s.dayOfYear = s.monthStart[13] - 1;
    } else {
      --s.month;
    }
    monthChanged = true;
  }
  s.day = static_cast<uint16_t>(s.dayOfYear - s.monthStart[s.month] + 1);
  s.dayOfYear += s.intervalIndex >= 0 ? 1 : -1;
}

void CommitDate() {
  SimulationState& s = state;
  s.yearOffset = 0;
  monthChanged = false;
  calendarLimit = 0;
  pace::dayStepOwed = 0;
  if (s.ticksPerDay > 0) s.timeTicks = (kTickBase / s.ticksPerDay) * s.ticksPerDay;
  SetYearTable(static_cast<int16_t>(s.baseYear));
  s.dayOfYear = s.monthStart[s.month] + s.day - 1 - (s.intervalIndex < 0 ? 1 : 0);
  s.dayFraction = 0.0;
  // The globe's rotation counter and the loop's elapsed days restart with the date.
}

bool SetHoldDate(int32_t year, int32_t month) {
  if (month < 0 || month > 12 || year < kFirstYear || year > kLastYear) return false;
  holdYear = static_cast<int16_t>(year);
  holdMonth = static_cast<uint8_t>(month);
  return true;
}

DateFieldResult DateFieldKey(DateFieldState& f, uint8_t code, uint8_t scan, uint8_t order) {
  auto advance = [&f] {
    if (f.column < kFieldColumns) f.column += (f.column == 2 || f.column == 5) ? 2 : 1;
  };
  auto put = [&f](char c) {
    if (static_cast<int>(f.text.size()) < f.column) f.text.resize(f.column, ' ');
    f.text[f.column - 1] = c;
  };
  if (code == kInputEsc) return DateFieldResult::kCancelled;
  if (code == kInputEnter || code == kInputClick) return DateFieldResult::kDone;
  if ((code >= '0' && code <= '9') || code == ' ' || code == '-') {
    const int monthColumn = order == 2 ? 4 : 1;
    if (f.column == monthColumn && code > '1' && code <= '9') {
      put('0');
      ++f.column;
    }
    put(static_cast<char>(code));
    advance();
    return DateFieldResult::kGoOn;
  }
  const bool backspace = code == 8;
  const bool del = code == kInputExtended && scan == kScanDel;
  if (backspace || del) {
    if (f.column > 7) {
      if (backspace) --f.column;
      if (f.column - 1 < static_cast<int>(f.text.size())) f.text.erase(f.column - 1, 1);
    }
    return DateFieldResult::kGoOn;
  }
  if (code == kInputExtended && scan == kScanLeft) {
    if (f.column == 4 || f.column == 7)
      f.column -= 2;
    else if (f.column > 1)
      --f.column;
  } else if (code == kInputExtended && scan == kScanRight) {
    advance();
  }
  return DateFieldResult::kGoOn;
}

bool ParseDateText(const std::string& text, uint8_t order, int32_t& month, int32_t& day, int32_t& year) {
  auto piece = [&text](size_t from, size_t count) { return from < text.size() ? text.substr(from, count) : std::string(); };
  int32_t first = 0, second = 0;
  if (!ParseNumber(piece(0, 2), first) || !ParseNumber(piece(3, 2), second) || !ParseNumber(piece(6, 5), year))
    return false;
  month = order == 2 ? second : first;
  day = order == 2 ? first : second;
  return true;
}

// ---- Drawn ----------------------------------------------------------------------------

void BuildDateText() {
  const std::string mm = TwoDigits(state.month), dd = TwoDigits(state.day);
  const std::string year = std::to_string(state.baseYear);
  if (dateOrder == 2) {
    monthX = 34;
    dateShift = -15;
    monthColour = dayColour = screenLayer.highlightColour;
    dateText = dd + "/" + mm + "/" + year;
  } else {
    monthX = 0;
    dateShift = 0;
    monthColour = 13;
    dayColour = screenLayer.highlightColour;
    dateText = mm + "/" + dd + "/" + year;
  }
}

void DrawDateLine() {
  if (!platform::GraphicsActive()) return;
  BarDrawingScope scope;
  platform::SetTextStyle(platform::kDefaultFont, platform::kHorizontalText, 1);
  platform::SetTextJustify(platform::kLeftText, platform::kTopText);
  ClearTextBox(dateX + 1, LineY(), 11, 0);
  DrawTextAt(HourPosition(), LineY(), 15, "00");
  DrawAligned(dateX + monthX, monthColour, state.month);
  DrawAligned(DayPosition(), dayColour, state.day);
  DrawYear();
}

int16_t DrawHour() {
  const int16_t h = HourOfDay(state.timeTicks, state.ticksPerDay, state.intervalIndex);
  if (platform::GraphicsActive()) {
    BarDrawingScope scope;
    DrawTextAt(HourPosition(), LineY(), 15, TwoDigits(h));
  }
  return h;
}

void StepDay() {
  const bool shown = platform::GraphicsActive();
  const bool drawn = shown && platform::EyeRateDue(lineSlot);
  if (shown && !drawn) linePending = true;
  if (drawn) {
    BarDrawingScope scope;
    ClearTextBox(DayPosition(), LineY(), 4, 0);
    platform::SetColour(15);
    platform::OutTextXY(HourPosition(), LineY(), state.intervalIndex < 0 ? "23" : "00");
  }
  const int8_t limitBefore = calendarLimit;
  StepCalendarDay();
  // StepCalendarDay has moved dayOfYear on; the day drawn is the one just set.
  if (drawn) {
    BarDrawingScope scope;
    DrawAligned(DayPosition(), dayColour, state.day);
  }
  const bool stopsHere = (calendarLimit != 0 && limitBefore == 0) || (monthChanged && AtHoldDate());
  // Where the run stops, the line is shown as it stands, whatever the rate.
  if (shown && (stopsHere || (monthChanged && drawn))) {
    DrawDateLine();
    linePending = false;
    // At an end of the calendar the line keeps its last (or first) hour.
    if (calendarLimit != 0) {
      BarDrawingScope scope;
      DrawTextAt(HourPosition(), LineY(), 15, calendarLimit > 0 ? "23" : "00");
    }
  }
  if (calendarLimit != 0 && limitBefore == 0) {
    ShowStatus("Holding Date...");
    WaitForKey();
  }
  if (monthChanged) {
    CheckHoldDate();
    monthChanged = false;
  }
}

int16_t DrawHourAtEyeRate() {
  if (!platform::GraphicsActive() || platform::EyeRateDue(hourSlot)) {
    hourPending = false;
    return DrawHour();
  }
  hourPending = true;
  return HourOfDay(state.timeTicks, state.ticksPerDay, state.intervalIndex);
}

void DrawPendingDateLine() {
  if (linePending && platform::EyeRateDue(lineSlot)) {
    linePending = hourPending = false;
    DrawDateLine();
    if (state.ticksPerDay > 23) DrawHour();
  } else if (hourPending && platform::EyeRateDue(hourSlot)) {
    hourPending = false;
    DrawHour();
  }
}

bool AtHoldDate() { return state.baseYear + state.yearOffset == holdYear && state.month == holdMonth; }

void CheckHoldDate() {
  if (!AtHoldDate()) return;
  ShowStatus("Holding Date...");
  WaitForKey();
  ShowStatus("");
}

bool CalendarStopped() {
  if (calendarLimit == 0) return false;
  const int8_t direction = state.intervalIndex < 0 ? -1 : 1;
  if (direction == calendarLimit) return true;
  calendarLimit = 0;
  ShowStatus("");
  return false;
}

bool DateDialog() {
  SimulationState& s = state;
  const uint16_t savedMonth = s.month, savedDay = s.day;
  const int32_t savedYear = s.baseYear;
  const std::string savedText = dateText;
  int16_t savedTable[14];
  for (int i = 0; i < 14; ++i) savedTable[i] = s.monthStart[i];
  const int16_t bottom = ScreenBottom();
  for (;;) {
    Tone(440, 50);
    if (platform::GraphicsActive()) {
      SetFullScreen();
      DrawField(dateText);
    }
    if (!DateField()) {
      s.month = savedMonth;
      s.day = savedDay;
      s.baseYear = savedYear;
      dateText = savedText;
      for (int i = 0; i < 14; ++i) s.monthStart[i] = savedTable[i];
      if (platform::GraphicsActive()) {
        ClearTextBox(3, bottom - 10, 1, 0);
        DrawDateLine();
      }
      s.commandKey = kInputEsc;
      return false;
    }
    dateText = editedDate;
    int32_t month = 0, day = 0, year = 0;
    if (platform::GraphicsActive()) ClearTextBox(3, bottom - 10, 1, 0);
    // An invalid date (13th month, 30 February, a year out of range) asks again.
    if (!ParseDateText(editedDate, dateOrder, month, day, year) || !DateValid(month, day, year)) continue;
    s.month = static_cast<uint16_t>(month);
    s.day = static_cast<uint16_t>(day);
    s.baseYear = year;
    CommitDate();
    if (platform::GraphicsActive()) DrawDateLine();
    return true;
  }
}

void ApplyDate() {
  if (!DateValid(state.month, state.day, state.baseYear)) {
    if (DateDialog()) return;
    // Left with Esc while the date is still invalid: the start date takes its place.
    state.month = 1;
    state.day = 1;
    state.baseYear = 1991;
    BuildDateText();
  }
  CommitDate();
  DrawDateLine();
}

std::string DateStamp() {
  return std::to_string(state.month) + "-" + std::to_string(state.day) + "-" +
         std::to_string(state.baseYear + state.yearOffset);
}
