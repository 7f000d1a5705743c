#include "screen/date_line.h"

#include <cstdio>
#include <cstdlib>

#include "astro/calendar.h"
#include "astro/civil_calendar.h"
#include "astro/site_zone.h"
#include "astro/time_zone.h"
#include "state/state.h"
#include "platform/clock.h"
#include "platform/graphics.h"
#include "screen/input.h"
#include "screen/legible_date.h"
#include "screen/menu_bar.h"
#include "screen/screen_layer.h"
#include "screen/prompt.h"
#include "screen/text_output.h"
#include "sim/pace.h"

DateLine dateLine;

namespace {

// The date in columns 1..11, then an optional time of day "HH:MM" in 12..16.
constexpr int kFieldColumns = 16;
constexpr int kTimeColumn = 12, kTimeColon = 14;
constexpr int kStatusCellEnd = 193;  // the status cell's right edge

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

int DayPosition() { return dateLine.dateX + dateLine.dateShift + 17; }
int HourPosition() { return dateLine.dateX + dateLine.dateShift + 33; }

// The year's field is five cells (-4680, 9999); the status box starts right after it.
constexpr int kYearCells = 5;

void DrawYear() {
  const std::string year = std::to_string(state.baseYear + state.yearOffset);
  DrawTextAt(dateLine.dateX + 50, LineY(), 13, std::string_view(year).substr(0, kYearCells));
}

bool ParseNumber(std::string piece, int32_t& out) {
  std::string cleaned;
  for (char c : piece)
    if (c != ' ' && c != '\r' && c != 'm' && c != 'd' && c != 'y') cleaned += c;
  if (cleaned.empty()) return false;
  char* end = nullptr;
  const long v = std::strtol(cleaned.c_str(), &end, 10);
  // The conversion must have used up the whole text: "1-2" stops at the sign and is refused, and
  // so is a lone "-".
  if (*end != 0 || v < -99999 || v > 99999) return false;
  out = static_cast<int32_t>(v);
  return true;
}

void FieldCursor(int column, int colour) {
  // Colour 0 erases the mark. Column 1 lies at x = 8 - 5 = 3, where DrawField starts its text.
  platform::SetColour(colour);
  platform::OutTextXY(8 * column - 5, ScreenBottom() - 9, "_");
}

void DrawField(const std::string& text) {
  const int y = ScreenBottom() - 10;
  ClearTextBox(3, y, kFieldColumns, 0);
  // The time's columns reach into the status cell: the rest of its text goes while the field
  // is open (the cell is drawn again after the command).
  if (text.size() >= kTimeColumn) ClearTextBox(3, y, (kStatusCellEnd - 2) / 8, 0);
  platform::SetColour(screenLayer.highlightColour);
  platform::OutTextXY(3, y, text);
}

// Edits the date text over the date line into edited; false after Esc.
bool DateField(std::string& edited) {
  int16_t blinkCounter = 0;  // 0..19: phase of the cursor blink
  DateFieldState f{dateLine.dateText, 1};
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
    const DateFieldResult r = DateFieldKey(f, code, input.scanCode, dateLine.dateOrder);
    DrawField(f.text);
    if (r == DateFieldResult::kDone) {
      // Keys typed after Enter are the next commands'; only the mouse is settled.
      DiscardMouseInput();
      edited = f.text;
      return true;
    }
  }
}

}  // namespace

// ---- Logic ----------------------------------------------------------------------------

void CommitDate() {
  CommitCalendarDate();
  dateLine.monthChanged = false;
  dateLine.calendarLimit = 0;
}

bool SetHoldDate(int32_t year, int32_t month) {
  if (month < 0 || month > 12 || year < kFirstYear || year > kLastYear) return false;
  dateLine.holdYear = static_cast<int16_t>(year);
  dateLine.holdMonth = static_cast<uint8_t>(month);
  return true;
}

DateFieldResult DateFieldKey(DateFieldState& f, uint8_t code, uint8_t scan, uint8_t order) {
  auto advance = [&f] {
    if (f.column < kFieldColumns) f.column += (f.column == 2 || f.column == 5 || f.column == kTimeColon - 1) ? 2 : 1;
  };
  auto put = [&f](char c) {
    if (static_cast<int>(f.text.size()) < f.column) f.text.resize(f.column, ' ');
    f.text[f.column - 1] = c;
    if (f.column > kTimeColon) f.text[kTimeColon - 1] = ':';
  };
  if (code == kInputEsc) return DateFieldResult::kCancelled;
  if (code == kInputEnter || code == kInputClick) return DateFieldResult::kDone;
  // The time's own separator: a blank typed before it after a five-character year.
  if (code == ' ' && f.column == kTimeColumn) return DateFieldResult::kGoOn;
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
  if ((backspace || del) && f.column >= kTimeColumn) {
    // The time's digits are blanked in place, so that its colon stays where it is.
    const bool lastFilled = f.column == kFieldColumns && static_cast<int>(f.text.size()) >= f.column &&
                            f.text[f.column - 1] != ' ';
    if (backspace && f.column > kTimeColumn && !lastFilled) f.column -= f.column == kTimeColon + 1 ? 2 : 1;
    if (f.column - 1 < static_cast<int>(f.text.size())) f.text[f.column - 1] = ' ';
    return DateFieldResult::kGoOn;
  }
  if (backspace || del) {
    if (f.column > 7) {
      if (backspace) --f.column;
      if (f.column - 1 < static_cast<int>(f.text.size())) f.text.erase(f.column - 1, 1);
    }
    return DateFieldResult::kGoOn;
  }
  if (code == kInputExtended && scan == kScanLeft) {
    if (f.column == 4 || f.column == 7 || f.column == kTimeColon + 1)
      f.column -= 2;
    else if (f.column > 1)
      --f.column;
  } else if (code == kInputExtended && scan == kScanRight) {
    advance();
  }
  return DateFieldResult::kGoOn;
}

bool ParseDateText(const std::string& text, uint8_t order, int32_t& month, int32_t& day, int32_t& year) {
  // Positions are fixed and the separators are not looked at. The size test is needed because
  // substr throws when it starts beyond the end.
  auto piece = [&text](size_t from, size_t count) { return from < text.size() ? text.substr(from, count) : std::string(); };
  int32_t first = 0, second = 0;
  if (!ParseNumber(piece(0, 2), first) || !ParseNumber(piece(3, 2), second) || !ParseNumber(piece(6, 5), year))
    return false;
  month = order == 2 ? second : first;
  day = order == 2 ? first : second;
  return true;
}

bool ParseTimeText(const std::string& text, int32_t& secondsOfDay, bool& given) {
  secondsOfDay = 0;
  given = false;
  if (text.size() < kTimeColumn || text.find_first_not_of(' ', kTimeColumn - 1) == std::string::npos) return true;
  const std::string t = text.substr(kTimeColumn - 1);
  int32_t hour = 0, minute = 0;
  const size_t colon = kTimeColon - kTimeColumn;
  if (t.size() < colon + 3 || t[colon] != ':' || !ParseNumber(t.substr(0, colon), hour) ||
      !ParseNumber(t.substr(colon + 1), minute))
    return false;
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59) return false;
  secondsOfDay = hour * 3600 + minute * 60;
  given = true;
  return true;
}

bool SetDateAndTime(int32_t year, int32_t month, int32_t day, int32_t secondsOfDay) {
  if (!DateValid(month, day, year) || secondsOfDay < 0 || secondsOfDay >= kSecondsPerDay) return false;
  state.month = static_cast<uint16_t>(month);
  state.day = static_cast<uint16_t>(day);
  state.baseYear = year;
  BuildDateText();
  CommitDate();
  SetTimeOfDay(secondsOfDay);
  return true;
}

bool SetUtDateAndTime(int32_t year, int32_t month, int32_t day, int32_t secondsOfDay) {
  if (!DateValid(month, day, year) || secondsOfDay < 0 || secondsOfDay >= kSecondsPerDay) return false;
  const int64_t ut = DaysFromCivil(year, month, day) * kSecondsPerDay + secondsOfDay;
  int64_t local = secondsOfDay + static_cast<int64_t>(SiteOffsetAtUt(ut));
  int days = 0;
  for (; local < 0; local += kSecondsPerDay) --days;
  for (; local >= kSecondsPerDay; local -= kSecondsPerDay) ++days;
  ShiftCalendarDate(year, month, day, days);
  return SetDateAndTime(year, month, day, static_cast<int32_t>(local));
}

bool SetUtInstant(int64_t utSeconds) {
  int64_t days = utSeconds / kSecondsPerDay, seconds = utSeconds % kSecondsPerDay;
  if (seconds < 0) {
    seconds += kSecondsPerDay;
    --days;
  }
  int64_t year = 0;
  int month = 0, day = 0;
  CivilFromDays(days, year, month, day);
  if (year < kFirstYear || year > kLastYear) return false;
  return SetUtDateAndTime(static_cast<int32_t>(year), month, day, static_cast<int32_t>(seconds));
}

// ---- Drawn ----------------------------------------------------------------------------

void BuildDateText() {
  const std::string mm = TwoDigits(state.month), dd = TwoDigits(state.day);
  const std::string year = std::to_string(state.baseYear);
  if (dateLine.dateOrder == 2) {
    dateLine.monthX = 34;
    dateLine.dateShift = -15;
    dateLine.monthColour = dateLine.dayColour = screenLayer.highlightColour;
    dateLine.dateText = dd + "/" + mm + "/" + year;
  } else {
    dateLine.monthX = 0;
    dateLine.dateShift = 0;
    dateLine.monthColour = 13;
    dateLine.dayColour = screenLayer.highlightColour;
    dateLine.dateText = mm + "/" + dd + "/" + year;
  }
}

void DrawDateLine() {
  if (!platform::GraphicsActive()) return;
  BarDrawingScope scope;
  platform::SetTextStyle(platform::kDefaultFont, platform::kHorizontalText, 1);
  platform::SetTextJustify(platform::kLeftText, platform::kTopText);
  if (screenLayer.legible) {
    DrawLegibleDateLine(0);
    return;
  }
  ClearTextBox(dateLine.dateX + 1, LineY(), 11, 0);
  DrawTextAt(HourPosition(), LineY(), 15, "00");
  DrawAligned(dateLine.dateX + dateLine.monthX, dateLine.monthColour, state.month);
  DrawAligned(DayPosition(), dateLine.dayColour, state.day);
  DrawYear();
}

int16_t DrawHour() {
  const int16_t h = HourOfDay(state.timeTicks, state.ticksPerDay);
  if (platform::GraphicsActive()) {
    hourPending = false;
    BarDrawingScope scope;
    if (screenLayer.legible) DrawLegibleHour(h);
    else DrawTextAt(HourPosition(), LineY(), 15, TwoDigits(h));
  }
  return h;
}

void StepDay() {
  const bool shown = platform::GraphicsActive();
  const bool drawn = shown && platform::EyeRateDue(lineSlot);
  if (shown && !drawn) linePending = true;
  if (drawn) {
    BarDrawingScope scope;
    // The hour of the instant: 00 at a midnight reached, 23 just after one left backwards.
    const bool hourly = state.ticksPerDay > 23;
    if (screenLayer.legible) {
      DrawLegibleHour(hourly ? HourOfDay(state.timeTicks, state.ticksPerDay) : 0);
    } else {
      ClearTextBox(DayPosition(), LineY(), 4, 0);
      platform::SetColour(15);
      platform::OutTextXY(HourPosition(), LineY(), hourly ? TwoDigits(HourOfDay(state.timeTicks, state.ticksPerDay)) : "00");
    }
  }
  const int8_t limitBefore = dateLine.calendarLimit;
  const CalendarStep step = StepCalendarDay();
  if (step.monthChanged) dateLine.monthChanged = true;
  if (step.limit != 0) dateLine.calendarLimit = step.limit;
  // StepCalendarDay has moved dayOfYear on; the day drawn is the one just set.
  if (drawn) {
    BarDrawingScope scope;
    if (screenLayer.legible) DrawLegibleDay();
    else DrawAligned(DayPosition(), dateLine.dayColour, state.day);
  }
  const bool stopsHere = (dateLine.calendarLimit != 0 && limitBefore == 0) || (dateLine.monthChanged && AtHoldDate());
  // Where the run stops, the line is shown as it stands, whatever the rate.
  if (shown && (stopsHere || (dateLine.monthChanged && drawn))) {
    DrawDateLine();
    linePending = false;
    // At an end of the calendar the line keeps its last (or first) hour.
    if (dateLine.calendarLimit != 0) {
      BarDrawingScope scope;
      if (screenLayer.legible) DrawLegibleHour(dateLine.calendarLimit > 0 ? 23 : 0);
      else DrawTextAt(HourPosition(), LineY(), 15, dateLine.calendarLimit > 0 ? "23" : "00");
    }
  }
  if (dateLine.calendarLimit != 0 && limitBefore == 0) {
    ShowStatus("Holding Date...");
    WaitForKey();
  }
  if (dateLine.monthChanged) {
    CheckHoldDate();
    dateLine.monthChanged = false;
  }
}

void FollowZoneChange() {
  if (!siteZone.active || dateLine.calendarLimit != 0) return;
  const ZoneStep step = FollowZoneOffset();
  if (step.ticks == 0) return;
  if (platform::GraphicsActive()) {
    linePending = true;
    DrawPendingDateLine();
  }
  // A month entered in the run's direction may be the hold date's, as at the day step.
  if (step.monthChanged && (step.ticks > 0) == (state.intervalIndex >= 0)) CheckHoldDate();
}

int16_t DrawHourAtEyeRate() {
  // Headless too: at the fast paces the hour is most of a pass; a shot draws it (DrawPendingHour).
  if (!platform::GraphicsActive() || platform::EyeRateDueOnEveryClock(hourSlot)) {
    hourPending = false;
    return DrawHour();
  }
  hourPending = true;
  return HourOfDay(state.timeTicks, state.ticksPerDay);
}

void DrawPendingDateLine() {
  if (linePending && platform::EyeRateDue(lineSlot)) {
    linePending = hourPending = false;
    DrawDateLine();
    if (state.ticksPerDay > 23) DrawHour();
  } else if (hourPending && platform::EyeRateDueOnEveryClock(hourSlot)) {
    hourPending = false;
    DrawHour();
  }
}

void DrawPendingHour() {
  if (hourPending && platform::GraphicsActive()) DrawHour();
}

bool AtHoldDate() { return state.baseYear + state.yearOffset == dateLine.holdYear && state.month == dateLine.holdMonth; }

void CheckHoldDate() {
  if (!AtHoldDate()) return;
  ShowStatus("Holding Date...");
  WaitForKey();
  ShowStatus("");
}

bool CalendarStopped() {
  if (dateLine.calendarLimit == 0) return false;
  const int8_t direction = state.intervalIndex < 0 ? -1 : 1;
  if (direction == dateLine.calendarLimit) return true;
  dateLine.calendarLimit = 0;
  ShowStatus("");
  return false;
}

bool DateDialog() {
  SimulationState& s = state;
  const uint16_t savedMonth = s.month, savedDay = s.day;
  const int32_t savedYear = s.baseYear;
  const std::string savedText = dateLine.dateText;
  int16_t savedTable[14];
  for (int i = 0; i < 14; ++i) savedTable[i] = s.monthStart[i];
  const int16_t bottom = ScreenBottom();
  for (;;) {
    Tone(440, 50);
    if (platform::GraphicsActive()) {
      SetFullScreen();
      DrawField(dateLine.dateText);
    }
    std::string editedDate;
    if (!DateField(editedDate)) {
      s.month = savedMonth;
      s.day = savedDay;
      s.baseYear = savedYear;
      dateLine.dateText = savedText;
      for (int i = 0; i < 14; ++i) s.monthStart[i] = savedTable[i];
      if (platform::GraphicsActive()) {
        ClearTextBox(3, bottom - 10, kFieldColumns, 0);
        DrawDateLine();
      }
      s.commandKey = kInputEsc;
      return false;
    }
    dateLine.dateText = editedDate;
    int32_t month = 0, day = 0, year = 0, secondsOfDay = 0;
    bool timeGiven = false;
    if (platform::GraphicsActive()) ClearTextBox(3, bottom - 10, kFieldColumns, 0);
    // An invalid date (13th month, 30 February, a year out of range) or time asks again.
    if (!ParseDateText(editedDate, dateLine.dateOrder, month, day, year) || !DateValid(month, day, year) ||
        !ParseTimeText(editedDate, secondsOfDay, timeGiven))
      continue;
    s.month = static_cast<uint16_t>(month);
    s.day = static_cast<uint16_t>(day);
    s.baseYear = year;
    CommitDate();
    if (timeGiven) {
      // The line keeps the date alone; the time is the instant's.
      dateLine.dateText = editedDate.substr(0, kTimeColumn - 1);
      while (!dateLine.dateText.empty() && dateLine.dateText.back() == ' ') dateLine.dateText.pop_back();
      SetTimeOfDay(secondsOfDay);
    }
    if (platform::GraphicsActive()) DrawDateLine();
    return true;
  }
}

void ApplyDate() {
  if (!DateValid(state.month, state.day, state.baseYear)) {
    // When the dialog answers true it has already committed and drawn the date.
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

void ResetDateLineSlots() {
  lineSlot = hourSlot = -1;
  linePending = hourPending = false;
}
