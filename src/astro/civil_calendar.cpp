#include "astro/civil_calendar.h"

#include <cstdlib>

#include "astro/calendar.h"
#include "astro/site_zone.h"
#include "state/state.h"

namespace {

constexpr int32_t kTickBase = 1000000000;  // timeTicks at a set date: midnight, far from zero

int MonthLength(int month) { return state.monthStart[month + 1] - state.monthStart[month]; }

}  // namespace

int16_t HourOfDay(int32_t timeTicks, int32_t ticksPerDay) {
  if (ticksPerDay <= 0) return 0;
  const int32_t h = static_cast<int32_t>(static_cast<int64_t>(std::abs(timeTicks % ticksPerDay)) * 24 / ticksPerDay);
  return static_cast<int16_t>(h % 24);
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

CalendarStep StepCalendarDay() {
  SimulationState& s = state;
  CalendarStep step;
  if (s.month < 1 || s.month > 12) s.month = 1;
  if (s.intervalIndex >= 0) {
    if (s.dayOfYear == s.monthStart[s.month + 1]) {
      if (s.month == 12 && s.baseYear + s.yearOffset >= kLastYear) {
        // The day stays; dayOfYear moves on as if 1 January were shown, so that a reversal
        // takes the line back to 31 December.
        step.limit = 1;
        ++s.dayOfYear;
        return step;
      }
      if (s.month == 12) {
        s.month = 1;
        s.dayOfYear = 0;
        ++s.yearOffset;
        SetYearTable(static_cast<int16_t>(s.baseYear + s.yearOffset));
      } else {
        ++s.month;
      }
      step.monthChanged = true;
    }
  } else if (s.dayOfYear == s.monthStart[s.month] - 1) {
    if (s.month == 1 && s.baseYear + s.yearOffset <= kFirstYear) {
      step.limit = -1;
      --s.dayOfYear;
      return step;
    }
    if (s.month == 1) {
      --s.yearOffset;
      SetYearTable(static_cast<int16_t>(s.baseYear + s.yearOffset));
      s.month = 12;
      s.dayOfYear = s.monthStart[13] - 1;
    } else {
      --s.month;
    }
    step.monthChanged = true;
  }
  s.day = static_cast<uint16_t>(s.dayOfYear - s.monthStart[s.month] + 1);
  s.dayOfYear += s.intervalIndex >= 0 ? 1 : -1;
  return step;
}

void CommitCalendarDate() {
  SimulationState& s = state;
  s.yearOffset = 0;
  if (s.ticksPerDay > 0) s.timeTicks = (kTickBase / s.ticksPerDay) * s.ticksPerDay;
  SetYearTable(static_cast<int16_t>(s.baseYear));
  // The day of the instant, shown by the day step that follows, either way time runs.
  s.dayOfYear = s.monthStart[s.month] + s.day - 1;
  s.dayFraction = 0.0;
  FixSiteZoneOffset(0);
  // The globe's rotation counter and the loop's elapsed days restart with the date.
}

void SetTimeOfDay(int32_t secondsOfDay) {
  SimulationState& s = state;
  if (secondsOfDay < 0 || secondsOfDay >= kSecondsPerDay) return;
  FixSiteZoneOffset(secondsOfDay);
  if (s.ticksPerDay <= 0) return;
  int64_t tick = (static_cast<int64_t>(secondsOfDay) * s.ticksPerDay + kSecondsPerDay / 2) / kSecondsPerDay;
  if (tick >= s.ticksPerDay) tick = s.ticksPerDay - 1;
  // The day stays the one committed in either direction: the day step that follows shows it, and
  // a backward run leaves it at its midnight.
  s.timeTicks = (kTickBase / s.ticksPerDay) * s.ticksPerDay + static_cast<int32_t>(tick);
}

void ShiftCalendarDate(int32_t& year, int32_t& month, int32_t& day, int days) {
  for (; days > 0; --days) {
    if (DateValid(month, day + 1, year)) {
      ++day;
    } else if (month < 12) {
      ++month;
      day = 1;
    } else {
      ++year;
      month = day = 1;
    }
  }
  for (; days < 0; ++days) {
    if (day > 1) {
      --day;
      continue;
    }
    if (month > 1) {
      --month;
    } else {
      --year;
      month = 12;
    }
    day = 31;
    while (day > 28 && !DateValid(month, day, year)) --day;
  }
}

bool MoveCalendarDays(int days, bool& monthChanged) {
  SimulationState& s = state;
  monthChanged = false;
  if (days == 0) return true;
  int32_t year = s.baseYear + s.yearOffset, month = s.month, day = s.day;
  ShiftCalendarDate(year, month, day, days);
  if (year < kFirstYear || year > kLastYear) return false;
  monthChanged = month != s.month || year != s.baseYear + s.yearOffset;
  s.yearOffset = static_cast<int16_t>(year - s.baseYear);
  s.month = static_cast<uint16_t>(month);
  s.day = static_cast<uint16_t>(day);
  SetYearTable(static_cast<int16_t>(year));
  // The day step has moved dayOfYear one day on past the day shown, in the run's direction.
  s.dayOfYear = s.monthStart[month] + day - 1 + (s.intervalIndex >= 0 ? 1 : -1);
  return true;
}

namespace {

int64_t FloorDiv(int64_t a, int64_t b) { return a / b - (a % b != 0 && (a < 0) != (b < 0) ? 1 : 0); }

}  // namespace

ZoneStep FollowZoneOffset() {
  SimulationState& s = state;
  ZoneStep step;
  if (!siteZone.active || s.ticksPerDay <= 0) return step;
  const int64_t perDay = s.ticksPerDay;
  // The time of day as CurrentJulianDay takes it.
  const int64_t tick = s.timeTicks % s.ticksPerDay;
  const int32_t offset = ZoneOffsetAtLine(FloorDiv(tick * kSecondsPerDay, perDay));
  const int64_t scaled = (static_cast<int64_t>(offset) - siteZone.offsetSeconds) * perDay;
  if (scaled == 0 || scaled % kSecondsPerDay != 0) return step;
  const int64_t shift = scaled / kSecondsPerDay;
  const int days = static_cast<int>(FloorDiv(tick + shift, perDay) - FloorDiv(tick, perDay));
  if (!MoveCalendarDays(days, step.monthChanged)) return step;
  siteZone.offsetSeconds = offset;
  s.timeTicks += static_cast<int32_t>(shift);
  // The time tics stay at their instants.
  s.ticPhase += static_cast<int32_t>(shift);
  step.ticks = static_cast<int32_t>(shift);
  return step;
}
