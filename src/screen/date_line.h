// The date line at the left of the menu bar: month, day, hour and year; the day step at
// each simulated midnight with its month and year carries; the hold date; the "Date" dialog.
#pragma once

#include <cstdint>
#include <string>

#include "astro/civil_calendar.h"  // the calendar rules under the line

// The date line's fields, at their start-up values.
struct DateLine {
  uint8_t dateOrder = 1;  // 1 month before day, 2 day before month
  std::string dateText = "01/01/1991";  // "mm/dd/yyyy" (or "dd/mm/yyyy")
  int16_t dateX = 2;
  uint8_t monthX = 0;
  int8_t dateShift = 0;
  uint8_t monthColour = 13, dayColour = 14;
  bool monthChanged = false;
  int16_t holdYear = -2000;  // -2000: no hold date
  uint8_t holdMonth = 0;  // 0: no hold date
  // The run has reached an end of the calendar: +1 the end of 9999 going forwards, -1 the start
  // of -4680 going backwards; 0 inside. The main loop stops while time points past it.
  int8_t calendarLimit = 0;
};
extern DateLine dateLine;

void BuildDateText();
void DrawDateLine();
// Draws the hour and answers it (0..23).
int16_t DrawHour();
void StepDay();
// At each hour the run passes: a change of the site zone's summer time moves the line's date and
// hour (FollowZoneOffset) and draws it again; nothing without a zone.
void FollowZoneChange();
// DrawHour for the running loop: drawn when the eye's rate allows, else left pending; answers
// the hour either way.
int16_t DrawHourAtEyeRate();
// The hour now, when a redraw of it is pending (before a shot).
void DrawPendingHour();
// Makes the pending redraws of the day and the hour that are due now (every pass).
void DrawPendingDateLine();
void CheckHoldDate();
// The calendar stands at the hold date's year and month.
bool AtHoldDate();
// True while the run is stopped at an end of the calendar (time still pointing past it);
// the first call after the direction has turned, or a date was set, releases it.
bool CalendarStopped();
// The "Date" command. False when it ended with Esc: the date before it is kept.
bool DateDialog();
// Validates month, day and baseYear; when valid makes them the date, else asks again.
void ApplyDate();
std::string DateStamp();

// ---- The logic under the drawing ----

// Makes the valid date in the state the simulation's date (no drawing): CommitCalendarDate,
// and the date line's carries, calendar end and owed day step cleared.
void CommitDate();
// Sets the hold date; false (nothing changed) for a month outside 0..12 or a year out of range.
bool SetHoldDate(int32_t year, int32_t month);

// The fixed-format date field: columns 1..11, separators at 3 and 6.
struct DateFieldState {
  std::string text;
  int column = 1;
};
enum class DateFieldResult { kGoOn, kDone, kCancelled };
DateFieldResult DateFieldKey(DateFieldState& f, uint8_t code, uint8_t scan, uint8_t order);
// Reads month, day and year from a field text; false when a piece is not a number.
bool ParseDateText(const std::string& text, uint8_t order, int32_t& month, int32_t& day, int32_t& year);

// Reads the optional time "HH:MM" of a field text (columns 12..16): given is false when they
// are blank (midnight); false when something else stands there.
bool ParseTimeText(const std::string& text, int32_t& secondsOfDay, bool& given);
// Makes a date and a local time of day (seconds) the simulation's instant (no drawing);
// false, nothing changed, for an invalid date or time.
bool SetDateAndTime(int32_t year, int32_t month, int32_t day, int32_t secondsOfDay);
// The same for a UT date and time, shown in the site's civil time.
bool SetUtDateAndTime(int32_t year, int32_t month, int32_t day, int32_t secondsOfDay);
// The same for a UT instant in seconds since 1970.
bool SetUtInstant(int64_t utSeconds);

// The eye-rate slots and pending redraws of the day and the hour as a fresh run has them.
void ResetDateLineSlots();
