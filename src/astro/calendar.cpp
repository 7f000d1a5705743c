#include "astro/calendar.h"

#include <cmath>
#include <cstring>

#include "astro/delta_t.h"
#include "astro/precise_planets.h"
#include "astro/site_zone.h"
#include "state/state.h"

const int16_t commonYearStart[14] = {0, 0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365};
const int16_t leapYearStart[14] = {0, 0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335, 366};

namespace {
using Ext = long double;

// Truncations are taken in extended precision: they equal the 32-bit Trunc wherever that fits,
// and a far-fetched date cannot overflow.
Ext Trunc(Ext x) { return std::trunc(x); }
Ext Frac(Ext x) { return x - std::trunc(x); }

// Delta-T of a year; years beyond ten million (only ever typed by mistake) take that bound, so
// that the single-precision year stays finite.
Ext DeltaTOfYear(Ext year) {
  const Ext y = year < -1e7L ? -1e7L : year > 1e7L ? 1e7L : year;
  return DeltaT(static_cast<float>(y));
}

// The year whose Delta-T applies: the whole year in the mean-element mode; the precise mode's
// Delta-T changes by up to a second a year, so it takes the year's fraction too.
Ext PreciseYear(Ext year, Ext month, Ext day) {
  if (!precise.precisePlanets) return year;
  return year + (month - 1) / 12 + (day - 1) / Ext(365.25);
}

Ext DateToJulianDay(Ext value) {
  Ext Y0, M0, D, shift = 0;
  if (value != 0) {
    Y0 = Trunc(value);
    const Ext r = Frac(std::fabs(value)) * 100;
    M0 = Trunc(r);
    D = Frac(r) * 100;
  } else {
    Y0 = static_cast<Ext>(state.baseYear) + state.yearOffset;
    M0 = state.month;
    D = state.day;
    // The date line's time: the site zone's, or the longitude in whole hours.
    shift = -static_cast<Ext>(SiteZoneHours()) / 24;
  }
  Ext y = Y0, m = M0;
  if (M0 < 3) {
    y = Y0 - 1;
    m = M0 + 12;
  }
  const Ext A = Trunc(y / 100);
  const Ext B = 2 - A + Trunc(A / 4);
  const Ext c = y < 0 ? 1 : 0;
  Ext J = Trunc(Ext(365.25) * y - Ext(0.75) * c) + Trunc(Ext(30.6001) * (m + 1));
  J += D;
  J += Ext(1720994.5) + shift + state.applyDeltaT * DeltaTOfYear(PreciseYear(Y0, M0, D));
  const Ext switchTest = Y0 + M0 / 100 + D / 10000 - Ext(1582.10149);
  return switchTest < 0 ? J : J + B;
}

Ext JulianDayToDate(Ext value) {
  const Ext v = value + Ext(0.5);
  const Ext Z = Trunc(v);
  const Ext F = Frac(v);
  Ext A = Z;
  if (Z >= 2299161) {
    const Ext alpha = Trunc((Z - Ext(1867216.25)) / Ext(36524.25));
    A = Z + 1 + alpha - Trunc(alpha / 4);
  }
  const Ext B = A + 1524;
  const Ext C = Trunc((B - Ext(122.1)) / Ext(365.25));
  const Ext Dd = Trunc(Ext(365.25) * C);
  const Ext E = Trunc((B - Dd) / Ext(30.6001));
  const Ext day = B - Dd - Trunc(Ext(30.6001) * E) + F;
  const Ext month = E <= Ext(13.5) ? E - 1 : E - 13;
  const Ext year = month > Ext(2.5) ? C - 4716 : C - 4715;
  const Ext deltaT = state.applyDeltaT * DeltaTOfYear(PreciseYear(year, month, day)) / 10000;
  // In a negative year the day digits are subtracted, so the correction that takes the day
  // back to universal time is added there.
  if (year >= 0) return year + month / 100 + day / 10000 - deltaT;
  return year - month / 100 - day / 10000 + deltaT;
}
}  // namespace

double ConvertDate(double value) {
  if (!std::isfinite(value)) return 0.0;
  if (value < 10000.0) return static_cast<double>(DateToJulianDay(value));
  return static_cast<double>(JulianDayToDate(value));
}

float DeltaT(float year) {
  if (precise.precisePlanets) return static_cast<float>(ModernDeltaTSeconds(year) / 86400.0);
  const Ext t = (static_cast<Ext>(year) - 1900) / 100;
  return static_cast<float>((Ext(0.41) + Ext(1.2053) * t + Ext(0.4992) * t * t) / 1440);
}

double CurrentJulianDay() {
  const Ext midnight = DateToJulianDay(0);
  // No steps per day yet means no time of day, not a division by zero.
  if (state.ticksPerDay <= 0) return static_cast<double>(midnight);
  const int32_t tick = state.timeTicks % state.ticksPerDay;
  return static_cast<double>(midnight + static_cast<Ext>(tick) / state.ticksPerDay);
}

void SetYearTable(int16_t year) {
  const int16_t* table = (year % 4 == 0) ? leapYearStart : commonYearStart;
  if (year > 1582 && year % 100 == 0 && year % 400 != 0) table = commonYearStart;
  std::memcpy(state.monthStart, table, sizeof(state.monthStart));
}
