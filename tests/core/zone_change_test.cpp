// A run across a change of the site zone's summer time, through the main loop's passes: the
// date line's civil clock jumps by the change while the instant (the bodies' Julian day) runs
// on evenly, and the date's fields stay those of the instant.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "astro/calendar.h"
#include "astro/civil_calendar.h"
#include "astro/site_zone.h"
#include "astro/time_zone.h"
#include "core/main_loop.h"
#include "headless_fixture.h"
#include "platform/keyboard.h"
#include "screen/date_line.h"
#include "state/state.h"
#include "../sim/sim_fixture.h"

namespace {

int64_t Ut(int64_t y, int m, int d, int h, int mi = 0) { return DaysFromCivil(y, m, d) * 86400 + h * 3600 + mi * 60; }

// The line's date and time of day as seconds since 1970 (its civil time read as UT).
double LineSeconds() {
  const int64_t days = DaysFromCivil(state.baseYear + state.yearOffset, state.month, state.day);
  return days * 86400.0 + static_cast<double>(state.timeTicks % state.ticksPerDay) * 86400.0 / state.ticksPerDay;
}

int LineHour() { return HourOfDay(state.timeTicks, state.ticksPerDay); }

// Starts a run in the zone at a UT instant, as the Date command leaves it.
void StartRun(const char* zone, int16_t pace, int64_t ut) {
  std::filesystem::create_directories(LUMEN_TEST_OUTPUT_DIR);
  coretest::StartHeadlessPlatform();
  platform::ClearKeyboard();
  simtest::FreshState(pace);
  simtest::PlaceAllPlanets();
  state.viewMode = 3;  // no dots to move
  std::string error;
  ASSERT_TRUE(SetSiteZone(zone, error)) << zone << ": " << error;
  ASSERT_TRUE(SetUtInstant(ut));
  StepDay();
}

TEST(ZoneChange, TheCivilClockJumpsAndTheInstantRunsOn) {
  struct Case {
    const char* what;
    const char* zone;
    int16_t pace;  // 13: an hour a step; 10: six minutes; 0: the true pace
    int64_t start;
    int passes;
    int32_t offsetBefore, offsetAfter;
    int lineHours[8];  // the line's hour after each of the first passes (-1: not checked)
  } cases[] = {
      // 01:00 GMT becomes 02:00 BST, and back the other way.
      {"London forwards", "Europe/London", 13, Ut(2027, 3, 27, 22), 6, 0, 3600, {23, 0, 2, 3, 4, 5, -1, -1}},
      {"London backwards", "Europe/London", -13, Ut(2027, 3, 28, 4), 6, 3600, 0, {4, 3, 2, 0, 23, 22, -1, -1}},
      // Sydney falls back: 03:00 AEDT is 02:00 AEST, and the hour from 02:00 repeats.
      {"Sydney forwards", "Australia/Sydney", 13, Ut(2027, 4, 3, 13), 5, 39600, 36000, {1, 2, 2, 3, 4, -1, -1, -1}},
      {"Sydney backwards", "Australia/Sydney", -13, Ut(2027, 4, 3, 18), 5, 36000, 39600, {3, 2, 2, 1, 0, -1, -1, -1}},
      // Santiago falls back at its midnight: Sunday 00:00 is Saturday 23:00 again.
      {"Santiago forwards", "America/Santiago", 13, Ut(2027, 4, 4, 1), 4, -10800, -14400, {23, 23, 0, 1, -1, -1, -1, -1}},
      {"Santiago backwards", "America/Santiago", -13, Ut(2027, 4, 4, 6), 5, -14400, -10800, {1, 0, 23, 23, 22, -1, -1, -1}},
      // Samoa left out 30 December 2011: from 23:00 on the 29th to midnight of the 31st.
      {"Apia skips a day", "Pacific/Apia", 13, Ut(2011, 12, 30, 8), 3, -36000, 50400, {23, 0, 1, -1, -1, -1, -1, -1}},
      {"London at six minutes a step", "Europe/London", 10, Ut(2027, 3, 28, 0, 54), 20, 0, 3600, {2, 2, 2, 2, 2, 2, 2, 2}},
      {"London at the true pace", "Europe/London", 0, Ut(2027, 3, 28, 0, 59), 2000, 0, 3600, {0, 0, 0, 0, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StartRun(c.zone, c.pace, c.start);
    EXPECT_EQ(siteZone.offsetSeconds, c.offsetBefore);
    const double stepSeconds = (c.pace < 0 ? -86400.0 : 86400.0) / state.ticksPerDay;
    double jd = CurrentJulianDay();
    for (int k = 1; k <= c.passes; ++k) {
      MainLoopPass();
      const double ut = static_cast<double>(c.start) + k * stepSeconds;
      // The bodies' instant moves one step a pass, never the hour of the change.
      const double nextJd = CurrentJulianDay();
      EXPECT_NEAR((nextJd - jd) * 86400.0, stepSeconds, 0.01) << "pass " << k;
      jd = nextJd;
      // The line is the instant in the zone's offset at that instant, its date fields agreeing.
      EXPECT_EQ(siteZone.offsetSeconds, UtcOffsetAt(siteZone.zone, static_cast<int64_t>(std::floor(ut)))) << "pass " << k;
      EXPECT_NEAR(LineSeconds() - siteZone.offsetSeconds, ut, 0.001) << "pass " << k;
      const int shown = state.monthStart[state.month] + state.day - 1;
      EXPECT_EQ(state.dayOfYear, shown + (c.pace < 0 ? -1 : 1)) << "pass " << k;
      EXPECT_TRUE(DateValid(state.month, state.day, state.baseYear + state.yearOffset)) << "pass " << k;
      if (k <= 8 && c.lineHours[k - 1] >= 0) { EXPECT_EQ(LineHour(), c.lineHours[k - 1]) << "pass " << k; }
    }
    EXPECT_EQ(siteZone.offsetSeconds, c.offsetAfter);
    EXPECT_EQ(std::lround(SiteZoneHours() * 3600), c.offsetAfter);
  }
}

// Where the change is no whole number of steps (an hour at two hours a step), the line keeps
// its offset and the instant runs on; a finer pace takes the change at the next hour.
TEST(ZoneChange, AChangeOfNoWholeStepsWaitsForAFinerPace) {
  StartRun("Europe/London", 14, Ut(2027, 3, 27, 20));
  double jd = CurrentJulianDay();
  for (int k = 1; k <= 6; ++k) {
    MainLoopPass();
    const double nextJd = CurrentJulianDay();
    EXPECT_NEAR((nextJd - jd) * 24.0, 2.0, 1e-6) << "pass " << k;
    jd = nextJd;
  }
  EXPECT_EQ(siteZone.offsetSeconds, 0);  // 08:00 UT on the 28th, still shown as GMT
  SetPace(13);
  MainLoopPass();
  EXPECT_EQ(siteZone.offsetSeconds, 3600);
  EXPECT_NEAR(LineSeconds() - 3600, static_cast<double>(Ut(2027, 3, 28, 9)), 0.001);
}

// The days a change moves the line by carry months and years as the day step does, and the
// day step goes on from there in either direction.
TEST(MoveCalendarDays, CarriesLikeTheDayStep) {
  struct Case {
    int16_t pace;
    int32_t year, month, day;
    int days;
    int32_t movedYear, movedMonth, movedDay;
    int32_t nextMonth, nextDay;  // after one more day step in the run's direction
    bool monthChanged;
  } cases[] = {
      {7, 2026, 12, 31, 1, 2027, 1, 1, 1, 2, true},     {-7, 2027, 1, 1, -1, 2026, 12, 31, 12, 30, true},
      {7, 2028, 3, 1, -1, 2028, 2, 29, 3, 1, true},     {-7, 2028, 2, 28, 1, 2028, 2, 29, 2, 28, false},
      {7, 2027, 4, 4, -1, 2027, 4, 3, 4, 4, false},     {-7, 2027, 4, 30, 1, 2027, 5, 1, 4, 30, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.year) + "-" + std::to_string(c.month) + "-" + std::to_string(c.day));
    simtest::FreshState(c.pace);
    ASSERT_TRUE(SetDateAndTime(c.year, c.month, c.day, 0));
    StepCalendarDay();  // as the Date command's day step
    bool monthChanged = false;
    ASSERT_TRUE(MoveCalendarDays(c.days, monthChanged));
    EXPECT_EQ(state.baseYear + state.yearOffset, c.movedYear);
    EXPECT_EQ(state.month, c.movedMonth);
    EXPECT_EQ(state.day, c.movedDay);
    EXPECT_EQ(monthChanged, c.monthChanged);
    StepCalendarDay();
    EXPECT_EQ(state.month, c.nextMonth);
    EXPECT_EQ(state.day, c.nextDay);
  }
  // Beyond the calendar's last year nothing moves.
  simtest::FreshState(7);
  ASSERT_TRUE(SetDateAndTime(kLastYear, 12, 31, 0));
  StepCalendarDay();
  bool monthChanged = false;
  EXPECT_FALSE(MoveCalendarDays(1, monthChanged));
  EXPECT_EQ(state.day, 31);
}

}  // namespace
