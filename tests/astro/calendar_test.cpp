/*
 * Checks the two-way conversion between date numbers (yyyy.mmdd plus a day fraction) and Julian
 * days, together with Delta-T, the current date taken from the simulation state and the table of
 * month starts. One function converts both ways and tells the direction from its argument: zero
 * asks for the current date, values from 10000 up are Julian days, and others are date numbers.
 * The tests share the global state, so they reset it through SetSimulationDate before setting
 * fields of their own. Fixed tables cover the calendar switch and the leap rules, and sweeps
 * against ERFA and libnova run when those libraries are built in.
 */
#include "astro/calendar.h"

#include <gtest/gtest.h>

#include <cmath>

#include "astro/astro_test_support.h"
#include "state/state.h"

#if LUMEN_HAVE_ERFA
#include <erfa.h>
#endif
#if LUMEN_HAVE_LIBNOVA
#include <libnova/libnova.h>
#endif

namespace {

struct DateCase {
  // The digits after the point are month, day and day fraction: 2000.01015 is month 01, day 01.5.
  // A minus sign belongs to the year alone, so -44.0315 is still 15 March.
  double dateNumber;
  double julianDay;
  const char* what;
  bool inverse = true;  // the Julian day converts back to the same date number
};

// Date numbers and their Julian days with no Delta-T.
const DateCase kDates[] = {
    {1991.0615, 2448422.5, "15 June 1991"},
    {1582.1004, 2299159.5, "last Julian day, 4 October 1582"},
    {1582.1015, 2299160.5, "first Gregorian day, 15 October 1582"},
    {1582.1010, 2299165.5, "10 October 1582 lies below the switch: Julian calendar", false},
    {2000.01015, 2451545.0, "1.5 January 2000, J2000.0"},
    {-4712.0101, -0.5, "1 January -4712: Julian day 0 begins at its noon"},
    {2000.010112, 2451544.62, "extra digits are the day's fraction"},
    {1900.0228, 2415078.5, "28 February 1900"},
    {1900.0301, 2415079.5, "1 March 1900 (1900 is no Gregorian leap year)"},
    {2000.0228, 2451602.5, "28 February 2000"},
    {2000.0301, 2451604.5, "1 March 2000 (2000 is a leap year)"},
    {-44.0315, 1705060.5, "15 March -44"},
    {0.0101, 1721057.5, "1 January of year 0"},
    {-1.1231, 1721057.5 - 1, "31 December of year -1"},
    {1991.1340, 2448661.5, "month 13, day 40 carry into the next year", false},
};

TEST(ConvertDate, DateNumbersToJulianDaysAndBack) {
  SetSimulationDate(1991, 1, 1, 0);
  for (const DateCase& c : kDates) {
    EXPECT_NEAR(ConvertDate(c.dateNumber), c.julianDay, 1e-6) << c.what;
    // A Julian day below 10000 would be taken for a date number, so -0.5 cannot go back. The other
    // exclusions return in normal form: 1582.1010 gives 2299165.5, five days after 15 October,
    // which comes back as 1582.1020.
    if (c.julianDay < 10000.0 || !c.inverse) continue;
    EXPECT_NEAR(ConvertDate(c.julianDay), c.dateNumber, 1e-9) << c.what << " (inverse)";
  }
}

TEST(ConvertDate, DeltaTIsAppliedAndUndone) {
  SetSimulationDate(1991, 1, 1, 1);
  // 0.0013335 day is the 1.92 minutes of Delta-T for 1991, added to the Julian day.
  EXPECT_NEAR(ConvertDate(1991.0615), 2448422.5 + 0.0013335, 2e-7);
  // Round trips return the date number to within the double's precision, in every era.
  const double dates[] = {1991.0615, 1582.1015, 1582.1004, 1066.1014, 2100.1231, 5000.0101,
                          -44.0315,  -1000.0701, -4000.0101, 0.0601};
  // The inner call yields a Julian day above 10000 for each of these dates, which is what makes
  // the outer call convert back.
  for (double d : dates) EXPECT_NEAR(ConvertDate(ConvertDate(d)), d, 1e-9) << d;
}

TEST(DeltaT, Polynomial) {
  // The polynomial is in minutes, with T in centuries from 1900, and the result is in days. For
  // 1991, T = 0.91: 0.41 + 1.2053 * 0.91 + 0.4992 * 0.8281 = 1.9202 minutes.
  EXPECT_NEAR(DeltaT(1900.0f), 0.41 / 1440, 1e-9);
  EXPECT_NEAR(DeltaT(2000.0f), (0.41 + 1.2053 + 0.4992) / 1440, 1e-9);
  EXPECT_NEAR(DeltaT(1991.0f) * 1440, 1.9202, 1e-4);  // 1.92 minutes
  EXPECT_NEAR(DeltaT(1800.0f) * 1440, 0.41 - 1.2053 + 0.4992, 1e-5);
}

TEST(ConvertDate, CurrentDateAtLocalMidnight) {
  struct ZoneCase {
    // East is positive: -1050 is 105 degrees west, zone -7, so local midnight is 7 h UT, or 6 h
    // with daylight saving.
    int16_t longitude;  // tenths of a degree
    int8_t daylightSaving;
    double hoursOfUniversalTime;  // at local midnight
  };
  const ZoneCase cases[] = {
      {-1050, 1, 6}, {-1050, 0, 7}, {0, 0, 0}, {1125, 0, -8},
      {-1125, 0, 8},  // -7.5 hours is zone -8: a tie goes to the even hour
      {-975, 0, 6},   // -6.5 hours is zone -6
      {1800, 0, -12},
  };
  for (const ZoneCase& c : cases) {
    // This resets the whole state, so the site's fields must be set after it.
    SetSimulationDate(1991, 6, 15, 0);
    state.siteLongitude = c.longitude;
    state.daylightSaving = c.daylightSaving;
    EXPECT_NEAR(ConvertDate(0), 2448422.5 + c.hoursOfUniversalTime / 24, 1e-9) << c.longitude;
  }
  SetSimulationDate(1991, 6, 15, 1);
  state.siteLongitude = -1050;
  state.daylightSaving = 1;
  EXPECT_NEAR(ConvertDate(0), 2448422.7513, 1e-4);
  EXPECT_NEAR(ConvertDate(0), 2448422.75 + DeltaT(1991), 1e-9);
  // Stepped years count: baseYear + yearOffset.
  SetSimulationDate(1990, 6, 15, 0);
  state.yearOffset = 1;
  EXPECT_NEAR(ConvertDate(0), 2448422.5, 1e-9);
}

TEST(CurrentJulianDay, AddsTheTimeOfDayOfTheStepCounter) {
  SetSimulationDate(1991, 6, 15, 0);
  EXPECT_NEAR(CurrentJulianDay(), 2448422.5, 1e-9);
  // The counter starts on a whole multiple of 2400, so the remainder is exactly 600.
  state.timeTicks += 600;  // a quarter of a day at 2400 steps a day
  EXPECT_NEAR(CurrentJulianDay(), 2448422.75, 1e-9);
  // A negative counter has a negative remainder: the time runs back from midnight.
  state.timeTicks = -600;
  EXPECT_NEAR(CurrentJulianDay(), 2448422.25, 1e-9);
  // Before any pace is set there are no steps per day: midnight, not a division by zero.
  state.ticksPerDay = 0;
  EXPECT_NEAR(CurrentJulianDay(), 2448422.5, 1e-9);
}

TEST(SetYearTable, LeapAndCommonYears) {
  struct YearCase {
    int16_t year;
    int16_t length;
  };
  // The century rule starts with the Gregorian calendar: 1500 and -100 are leap years, 1900 and
  // 2100 are not. 1582 keeps 365 days although its October lost ten.
  const YearCase cases[] = {{1900, 365}, {2100, 365}, {2000, 366}, {1600, 366}, {1500, 366},
                            {1582, 365}, {1584, 366}, {1991, 365}, {1992, 366}, {0, 366},
                            {-4, 366},   {-1, 365},   {-100, 366}};
  for (const YearCase& c : cases) {
    SetYearTable(c.year);
    // Entry 13 is the start of a month after December, hence the length of the year.
    EXPECT_EQ(state.monthStart[13], c.length) << c.year;
  }
  const int16_t common[14] = {0, 0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365};
  const int16_t leap[14] = {0, 0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335, 366};
  SetYearTable(1991);
  for (int m = 1; m <= 13; ++m) EXPECT_EQ(state.monthStart[m], common[m]) << m;
  SetYearTable(2000);
  for (int m = 1; m <= 13; ++m) EXPECT_EQ(state.monthStart[m], leap[m]) << m;
}

TEST(ConvertDate, FarFetchedInputStillGivesANumber) {
  SetSimulationDate(1991, 1, 1, 1);
  // 9999.9999 and 10000.0 lie on either side of the limit between date numbers and Julian days.
  const double inputs[] = {-1e300, -1e12, -9999.9999, 9999.9999, 1e15, 1e300, 10000.0};
  for (double v : inputs) EXPECT_TRUE(std::isfinite(ConvertDate(v))) << v;
}

#if LUMEN_HAVE_ERFA
// Gregorian dates 1583-2400 against ERFA's calendar, both ways, to a microday.
TEST(ConvertDateReference, GregorianCalendarMatchesErfa) {
  SetSimulationDate(1991, 1, 1, 0);
  for (int y = 1583; y <= 2400; y += 7) {
    for (int m = 1; m <= 12; ++m) {
      for (int d : {1, 13, 28}) {
        double djm0, djm;
        ASSERT_EQ(eraCal2jd(y, m, d, &djm0, &djm), 0);
        const double frac = 0.37;
        // ERFA returns the Julian day of midnight in two parts; their sum plus the fraction is the
        // moment tested.
        const double jd = djm0 + djm + frac;
        EXPECT_NEAR(ConvertDate(DateNumber(y, m, d + frac)), jd, 1e-6) << y << "/" << m << "/" << d;
        const double back = ConvertDate(jd);
        int iy, im, id;
        double fd;
        ASSERT_EQ(eraJd2cal(jd, 0, &iy, &im, &id, &fd), 0);
        EXPECT_NEAR(back, DateNumber(iy, im, id + fd), 1e-9) << jd;
      }
    }
  }
}
#else
TEST(ConvertDateReference, SkippedWithoutErfa) {
  GTEST_SKIP() << "built with -DLUMEN_REFERENCE_TESTS=OFF: no ERFA to compare with";
}
#endif

#if LUMEN_HAVE_LIBNOVA
// Julian-calendar dates, negative years included, against libnova's calendar (which switches
// in October 1582 the same way).
TEST(ConvertDateReference, JulianCalendarMatchesLibnova) {
  SetSimulationDate(1991, 1, 1, 0);
  // Steps of 13 end at 1580, so no date reaches the switch of October 1582.
  for (int y = -4712; y <= 1582; y += 13) {
    for (int m = 1; m <= 12; ++m) {
      // Adding 5000 keeps the remainder non-negative for negative years, so the day stays within 1
      // to 28 and exists in any month.
      const int d = 1 + (y + 5000 + m) % 28;
      // Six hours here match the 0.25 day added to the date number.
      ln_date date{y, m, d, 6, 0, 0.0};
      const double jd = ln_get_julian_day(&date);
      EXPECT_NEAR(ConvertDate(DateNumber(y, m, d + 0.25)), jd, 1e-6) << y << "/" << m << "/" << d;
      if (jd >= 10000.0) {
        EXPECT_NEAR(ConvertDate(jd), DateNumber(y, m, d + 0.25), 1e-9) << jd;
      }
    }
  }
}
#else
TEST(ConvertDateReference, SkippedWithoutLibnova) {
  GTEST_SKIP() << "built with -DLUMEN_REFERENCE_TESTS=OFF: no libnova to compare with";
}
#endif
}  // namespace
