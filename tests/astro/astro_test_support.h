// Shared set-up for the astronomy tests: a fresh state on a given calendar date.
#pragma once

#include "astro/calendar.h"
#include "state/state.h"

// Midnight of the given date at the site (longitude 0 unless set afterwards), 2400 steps a day.
inline void SetSimulationDate(int year, int month, int day, uint8_t applyDeltaT = 1) {
  ResetSimulationState();
  state.baseYear = year;
  state.yearOffset = 0;
  state.month = static_cast<uint16_t>(month);
  state.day = static_cast<uint16_t>(day);
  state.applyDeltaT = applyDeltaT;
  state.ticksPerDay = 2400;
  state.timeTicks = (1000000000 / state.ticksPerDay) * state.ticksPerDay;
  state.stepSize = state.previousStepSize = 0.01f;  // 36 s
  SetYearTable(static_cast<int16_t>(year));
}

// A date number yyyy.mmdd with the day's fraction.
inline double DateNumber(int year, int month, double day) {
  const double f = month / 100.0 + day / 10000.0;
  return year >= 0 ? year + f : year - f;
}
