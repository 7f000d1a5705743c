// Calendar kernel: date numbers yyyy.mmdd <-> Julian days (dynamical time), Delta-T,
// the present instant, and the days before each month.
#pragma once

#include <cstdint>

// Days before the first of each month, [1..13]; 13 is the length of the year.
extern const int16_t commonYearStart[14];
extern const int16_t leapYearStart[14];

// Below 10000: a date number (0 = the simulation date at local midnight) to a Julian day;
// 10000 and more: a Julian day to a date number.
double ConvertDate(double value);

// Delta-T in days for a (fractional) year; the precise mode takes the modern values
// (astro/delta_t.h).
float DeltaT(float year);

// Julian day of the simulation's present instant: the date plus the time of day of timeTicks.
double CurrentJulianDay();

// Loads state.monthStart for year (Julian leap rule up to 1582, Gregorian after).
void SetYearTable(int16_t year);
