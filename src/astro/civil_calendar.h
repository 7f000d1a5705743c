// The civil calendar's rules under the date line: the range of years, valid dates, the day
// step with its month and year carries, committing a date, the hour of the day.
#pragma once

#include <cstdint>

constexpr int32_t kFirstYear = -4680;
constexpr int32_t kLastYear = 9999;

// The hour of the day of the instant timeTicks (0..23), as the date line shows it, whichever
// way time runs (the line turns where the instant enters another hour: CrossedDayFraction).
int16_t HourOfDay(int32_t timeTicks, int32_t ticksPerDay);
// Month 1..12, year in range, day within the month of that year (checked in that order, so
// no table is read with a bad month).
bool DateValid(int32_t month, int32_t day, int32_t year);

// What a day step met: a month (or year) carry, an end of the calendar (+1 the end of 9999
// going forwards, -1 the start of -4680 going backwards).
struct CalendarStep {
  bool monthChanged = false;
  int8_t limit = 0;
};
// The calendar part of the date line's day step: month and year carries, day, next dayOfYear.
// A year carry beyond kFirstYear..kLastYear is refused: the day stays and the limit is told.
CalendarStep StepCalendarDay();
// Makes the valid date in the state the simulation's date: year offset 0, the instant at
// midnight, the year's month table, dayOfYear.
void CommitCalendarDate();

constexpr int32_t kSecondsPerDay = 86400;
// After CommitCalendarDate: the instant moves to the local time of day (0..86399 s), to the
// nearest step, and the site zone's offset is taken there.
void SetTimeOfDay(int32_t secondsOfDay);
// Moves a valid date by whole days in this calendar (the Julian rule up to 1582).
void ShiftCalendarDate(int32_t& year, int32_t& month, int32_t& day, int days);

// Moves the date line's date by whole days, its year's month table and dayOfYear kept as the
// day step keeps them in the run's direction; false (nothing moved) beyond kFirstYear..kLastYear.
bool MoveCalendarDays(int days, bool& monthChanged);

// What FollowZoneOffset did: the steps the time of day moved by (0: nothing changed), and
// whether the date's month changed with it.
struct ZoneStep {
  int32_t ticks = 0;
  bool monthChanged = false;
};
// While time runs: where the site zone's offset at the present instant differs from the one in
// force, the date line's date and time of day move by the difference and the instant stays (the
// bodies' Julian day is unchanged), as a civil clock jumps at a change of summer time. A
// difference that is not a whole number of steps (an hour at two hours a step) waits for a
// finer pace or a new date: the instant never jumps.
ZoneStep FollowZoneOffset();
