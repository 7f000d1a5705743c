#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "astro/calendar.h"
#include "astro/site_zone.h"
#include "state/state.h"
#include "screen/date_line.h"
#include "screen/input.h"

namespace {

using namespace std::chrono;

// Years run from -4680 to 9999, both ends included. February follows the century rule in 1900 (no
// 29th) and 1600 (a 29th), but 1500 has a 29th as in the Julian calendar, so one leap rule for all
// years would fail here. The months 200 and -1 check that a wild month is refused and not used as
// a table index.
TEST(DateValid, MonthDayAndYearRanges) {
  struct Case {
    int month, day, year;
    bool valid;
  } cases[] = {
      {2, 29, 2000, true},   {2, 29, 1600, true},  {2, 29, 1900, false}, {2, 29, 1991, false},
      {2, 28, 1991, true},   {2, 30, 2000, false}, {4, 31, 2000, false}, {12, 31, 2000, true},
      {13, 1, 2000, false},  {0, 1, 2000, false},  {200, 1, 2000, false}, {-1, 1, 2000, false},
      {1, 0, 2000, false},   {1, 32, 2000, false}, {12, 31, 9999, true}, {1, 1, 10000, false},
      {1, 1, -4680, true},   {1, 1, -4681, false}, {2, 29, 1500, true},  {1, 1, 99999, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(DateValid(c.month, c.day, c.year), c.valid) << c.month << "/" << c.day << "/" << c.year;
}

// The month table is shared state that the stepping code relies on. Validating a leap-year date
// while the table holds 1991 must not reload it, or the displayed year would get a wrong March
// start.
TEST(DateValid, LeavesTheMonthTableOfTheCalendarAlone) {
  SetYearTable(1991);
  const int16_t februaryEnd = state.monthStart[3];
  DateValid(2, 29, 2000);
  EXPECT_EQ(state.monthStart[3], februaryEnd);
}

// Feeds the keys one at a time from column 1, with scan code 0 as for plain characters, and
// returns the final text and column. The result of each key is dropped, so this helper suits keys
// that edit, not those that end the entry.
DateFieldState Typed(const char* start, const char* keys, uint8_t order = 1) {
  DateFieldState f{start, 1};
  for (const char* k = keys; *k; ++k) DateFieldKey(f, static_cast<uint8_t>(*k), 0, order);
  return f;
}

TEST(DateFieldKey, FixedFormatEditing) {
  // A month digit above 1 gets its leading zero and moves to the day.
  DateFieldState f = Typed("01/01/1991", "7");
  // The 7 cannot start a month, so it becomes 07 in columns 1 and 2, and the cursor passes the
  // slash in column 3 to reach column 4.
  EXPECT_EQ(f.text, "07/01/1991");
  EXPECT_EQ(f.column, 4);
  // The editor lets month 13 through because it judges only single digits; DateValid is what
  // refuses the whole date.
  EXPECT_EQ(Typed("01/01/1991", "13").text, "13/01/1991");
  EXPECT_EQ(Typed("01/01/1991", "02291900").text, "02/29/1900");
  // Column 11 is one past the ten characters of the full text. It is a legal resting place, where
  // a further character can still be added.
  EXPECT_EQ(Typed("01/01/1991", "02291900").column, 11);
  // Day first: the leading zero goes to the month at column 4.
  EXPECT_EQ(Typed("01/01/1991", "297", 2).text, "29/07/1991");
  // A fifth year digit is written at column 11.
  EXPECT_EQ(Typed("01/01/1991", "0101-4680").text, "01/01/-4680");
}

TEST(DateFieldKey, OnlyTheYearShrinksAndTheArrowsSkipSeparators) {
  DateFieldState f{"01/01/1991", 11};
  // Backspace at column 11 removes the tenth character and follows it back. In the day field
  // below, the same key must leave the text alone, since removing a character there would shift
  // the slashes out of their fixed columns.
  DateFieldKey(f, 8, 0, 1);
  EXPECT_EQ(f.text, "01/01/199");
  EXPECT_EQ(f.column, 10);
  DateFieldState day{"01/01/1991", 4};
  DateFieldKey(day, 8, 0, 1);
  EXPECT_EQ(day.text, "01/01/1991");
  DateFieldKey(day, kInputExtended, kScanLeft, 1);
  EXPECT_EQ(day.column, 2);
  DateFieldKey(day, kInputExtended, kScanRight, 1);
  EXPECT_EQ(day.column, 4);
  // Column 7 is the first year digit and column 6 a slash, so one step left lands on column 5.
  DateFieldState year{"01/01/1991", 7};
  DateFieldKey(year, kInputExtended, kScanLeft, 1);
  EXPECT_EQ(year.column, 5);
  DateFieldState first{"01/01/1991", 1};
  DateFieldKey(first, kInputExtended, kScanLeft, 1);
  EXPECT_EQ(first.column, 1);
  EXPECT_EQ(DateFieldKey(first, kInputEnter, 0, 1), DateFieldResult::kDone);
  // A click ends the entry exactly as Enter does; Esc is reported separately so the caller can
  // keep the old date.
  EXPECT_EQ(DateFieldKey(first, kInputClick, 0, 1), DateFieldResult::kDone);
  EXPECT_EQ(DateFieldKey(first, kInputEsc, 0, 1), DateFieldResult::kCancelled);
}

TEST(ParseDateText, OrdersAndBadPieces) {
  int32_t m = 0, d = 0, y = 0;
  ASSERT_TRUE(ParseDateText("02/29/2000", 1, m, d, y));
  EXPECT_EQ(m, 2);
  EXPECT_EQ(d, 29);
  EXPECT_EQ(y, 2000);
  // With order 2 the first piece is the day, yet the results still come back as month 2 and day
  // 29.
  ASSERT_TRUE(ParseDateText("29/02/2000", 2, m, d, y));
  EXPECT_EQ(m, 2);
  EXPECT_EQ(d, 29);
  ASSERT_TRUE(ParseDateText("01/01/-450", 1, m, d, y));
  EXPECT_EQ(y, -450);
  EXPECT_FALSE(ParseDateText("ab/01/1991", 1, m, d, y));
  // An empty year is a failure, not year 0, and a stray letter inside a number fails the whole
  // text instead of ending the number early.
  EXPECT_FALSE(ParseDateText("01/01/", 1, m, d, y));
  EXPECT_FALSE(ParseDateText("01/01/19x1", 1, m, d, y));
}

// The date line as start-up leaves it: the date committed, then one StepDay.
void StartAt(int year, int month, int day, int16_t interval) {
  // CommitDate takes no arguments, so the date, interval and ticks per day must all be in the
  // state before it is called.
  state.intervalIndex = interval;
  state.ticksPerDay = 2400;
  state.baseYear = year;
  state.month = static_cast<uint16_t>(month);
  state.day = static_cast<uint16_t>(day);
  CommitDate();
  StepCalendarDay();
}

// The entered year stays in baseYear and carries go to yearOffset, so only their sum is the year
// on display.
year_month_day Shown() {
  return year_month_day{std::chrono::year{state.baseYear + state.yearOffset}, std::chrono::month{state.month},
                        std::chrono::day{state.day}};
}

TEST(StepCalendarDay, FollowsTheCivilCalendarBothWays) {
  for (int16_t interval : {7, -7}) {
    StartAt(1999, 12, 25, interval);
    // The first day shown is the date set, whichever way time runs.
    sys_days expected = sys_days{1999y / December / 25};
    ASSERT_EQ(Shown(), year_month_day{expected});
    for (int i = 0; i < 900; ++i) {
      StepCalendarDay();
      expected += days{interval > 0 ? 1 : -1};
      ASSERT_EQ(Shown(), year_month_day{expected}) << "step " << i << " interval " << interval;
    }
  }
}

TEST(StepCalendarDay, YearCarryFromTheEnteredYear) {
  StartAt(1991, 1, 1, 7);
  state.yearOffset = 8;
  SetYearTable(1999);
  state.month = 12;
  state.dayOfYear = state.monthStart[12] + 30;  // 31 December 1999 shown next
  EXPECT_FALSE(StepCalendarDay().monthChanged);
  EXPECT_EQ(state.day, 31);
  EXPECT_TRUE(StepCalendarDay().monthChanged);
  EXPECT_EQ(state.month, 1);
  EXPECT_EQ(state.day, 1);
  EXPECT_EQ(state.yearOffset, 9);
}

TEST(StepCalendarDay, StopsAtTheEndsOfTheCalendar) {
  const struct {
    int year, month, day;
    int16_t interval;
    int8_t limit;
  } cases[] = {{9999, 12, 31, 7, 1}, {-4680, 1, 1, -7, -1}};
  for (const auto& c : cases) {
    // The date set is shown by the first step; the next one would leave the calendar.
    StartAt(c.year, c.month, c.day, c.interval);
    ASSERT_EQ(Shown(), year_month_day{std::chrono::year{c.year} / c.month / c.day});
    EXPECT_EQ(StepCalendarDay().limit, c.limit) << c.year;
    EXPECT_EQ(state.baseYear + state.yearOffset, c.year);
    EXPECT_EQ(state.month, c.month);
    EXPECT_EQ(state.day, c.day);
    // Setting a date releases the date line's stop.
    dateLine.calendarLimit = c.limit;
    CommitDate();
    EXPECT_EQ(dateLine.calendarLimit, 0);
  }
  // One day short of the end: no stop.
  StartAt(9999, 12, 30, 7);
  EXPECT_EQ(StepCalendarDay().limit, 0);
  EXPECT_EQ(state.day, 31);
}

TEST(HourOfDay, TheHourOfTheInstant) {
  const int32_t base = (1000000000 / 2400) * 2400;
  EXPECT_EQ(HourOfDay(base, 2400), 0);
  EXPECT_EQ(HourOfDay(base + 99, 2400), 0);
  EXPECT_EQ(HourOfDay(base + 100, 2400), 1);
  EXPECT_EQ(HourOfDay(base - 1, 2400), 23);   // a step back from midnight
  EXPECT_EQ(HourOfDay(base + 2399, 2400), 23);
  EXPECT_EQ(HourOfDay(base, 0), 0);
}

TEST(SetHoldDate, KeepsOnlyValuesInRange) {
  ASSERT_TRUE(SetHoldDate(1992, 3));
  EXPECT_FALSE(SetHoldDate(1992, 13));
  EXPECT_FALSE(SetHoldDate(40000, 3));
  EXPECT_FALSE(SetHoldDate(-5000, 3));
  EXPECT_FALSE(SetHoldDate(1992, -1));
  EXPECT_EQ(dateLine.holdYear, 1992);
  EXPECT_EQ(dateLine.holdMonth, 3);
  EXPECT_TRUE(SetHoldDate(-2000, 0));
}

TEST(BuildDateText, BothOrders) {
  state.month = 7;
  state.day = 4;
  state.baseYear = 1991;
  dateLine.dateOrder = 1;
  BuildDateText();
  EXPECT_EQ(dateLine.dateText, "07/04/1991");
  EXPECT_EQ(dateLine.monthX, 0);
  dateLine.dateOrder = 2;
  BuildDateText();
  EXPECT_EQ(dateLine.dateText, "04/07/1991");
  EXPECT_EQ(dateLine.monthX, 34);
  EXPECT_EQ(dateLine.dateShift, -15);
  dateLine.dateOrder = 1;
}

}  // namespace

// ---- The time of day after the date, and the site's civil time ----

TEST(DateFieldKey, ATimeOfDayAfterTheDate) {
  // Typed as a user types it: the separators are skipped, the colon is the field's own.
  DateFieldState f = Typed("01/01/1991", "01/03/2027 21:00");
  EXPECT_EQ(f.text, "01/03/2027 21:00");
  EXPECT_EQ(f.column, 16);
  EXPECT_EQ(Typed("01/01/1991", "01032027 2100").text, "01/03/2027 21:00");
  // After a five-character year the time follows it at once; a blank typed there is skipped.
  EXPECT_EQ(Typed("01/01/1991", "0101-46800930").text, "01/01/-468009:30");
  EXPECT_EQ(Typed("01/01/1991", "0101-4680 0930").text, "01/01/-468009:30");
  // Backspace blanks the time's digits in place, the colon staying.
  DateFieldState b = Typed("01/01/1991", "01032027 2100");
  for (int i = 0; i < 3; ++i) DateFieldKey(b, 8, 0, 1);
  EXPECT_EQ(b.text, "01/03/2027 2 :  ");
  EXPECT_EQ(b.column, 13);
}

TEST(ParseTimeText, OptionalAndChecked) {
  struct Case {
    const char* text;
    bool ok, given;
    int32_t seconds;
  } cases[] = {
      {"01/03/2027", true, false, 0},         {"01/03/2027      ", true, false, 0},
      {"01/03/2027 21:00", true, true, 75600}, {"01/01/-468000:59", true, true, 3540},
      {"01/03/2027 24:00", false, false, 0},   {"01/03/2027 21:60", false, false, 0},
      {"01/03/2027 2 :  ", false, false, 0},   {"01/03/2027 21", false, false, 0},
      {"01/03/2027 ab:cd", false, false, 0},
  };
  for (const Case& c : cases) {
    int32_t seconds = -1;
    bool given = true;
    EXPECT_EQ(ParseTimeText(c.text, seconds, given), c.ok) << c.text;
    if (!c.ok) continue;
    EXPECT_EQ(given, c.given) << c.text;
    EXPECT_EQ(seconds, c.seconds) << c.text;
  }
}

int32_t ShownSeconds() { return static_cast<int32_t>(int64_t{state.timeTicks % state.ticksPerDay} * 86400 / state.ticksPerDay); }

TEST(SetUtDateAndTime, TheSiteZoneDecidesTheLineWithDaylightSaving) {
  state.intervalIndex = 7;
  state.ticksPerDay = 2400;
  std::string error;
  ASSERT_TRUE(SetSiteZone("Australia/Sydney", error)) << error;
  // 21:00 UT is 08:00 the next morning in January (UT+11) and 07:00 in July (UT+10).
  ASSERT_TRUE(SetUtDateAndTime(2027, 1, 3, 21 * 3600));
  StepCalendarDay();
  EXPECT_EQ(Shown(), 2027y / 1 / 4);
  EXPECT_EQ(ShownSeconds(), 8 * 3600);
  EXPECT_EQ(siteZone.offsetSeconds, 11 * 3600);
  const double januaryJd = CurrentJulianDay();
  ASSERT_TRUE(SetUtDateAndTime(2027, 7, 3, 21 * 3600));
  StepCalendarDay();
  EXPECT_EQ(Shown(), 2027y / 7 / 4);
  EXPECT_EQ(ShownSeconds(), 7 * 3600);
  EXPECT_EQ(siteZone.offsetSeconds, 10 * 3600);
  // The instant itself is the UT one either way: 181 days apart, to the step.
  EXPECT_NEAR(CurrentJulianDay() - januaryJd, 181.0, 1e-6);
  // A year's end crossed by the zone, and the local form kept as typed.
  ASSERT_TRUE(SetUtDateAndTime(2026, 12, 31, 20 * 3600));
  StepCalendarDay();
  EXPECT_EQ(Shown(), 2027y / 1 / 1);
  ASSERT_TRUE(SetDateAndTime(2027, 3, 1, 21 * 3600));
  StepCalendarDay();
  EXPECT_EQ(Shown(), 2027y / 3 / 1);
  EXPECT_EQ(ShownSeconds(), 21 * 3600);
  EXPECT_FALSE(SetDateAndTime(2027, 2, 30, 0));
  EXPECT_FALSE(SetUtDateAndTime(9999, 12, 31, 23 * 3600));  // past the calendar's end in Sydney
  ClearSiteZone();
  // Without a zone the longitude's whole hours: 150 E is UT+10 in any month.
  state.siteLongitude = 1500;
  ASSERT_TRUE(SetUtDateAndTime(2027, 1, 3, 21 * 3600));
  EXPECT_EQ(ShownSeconds(), 7 * 3600);
  state.siteLongitude = 0;
}

TEST(ShiftCalendarDate, CarriesBothWaysInThisCalendar) {
  struct Case {
    int32_t y, m, d;
    int days;
    int32_t ey, em, ed;
  } cases[] = {
      {2027, 1, 31, 1, 2027, 2, 1},   {2027, 12, 31, 1, 2028, 1, 1}, {2028, 3, 1, -1, 2028, 2, 29},
      {2027, 1, 1, -1, 2026, 12, 31}, {1500, 3, 1, -1, 1500, 2, 29}, {1900, 3, 1, -1, 1900, 2, 28},
  };
  for (const Case& c : cases) {
    int32_t y = c.y, m = c.m, d = c.d;
    ShiftCalendarDate(y, m, d, c.days);
    EXPECT_EQ(y * 10000 + m * 100 + d, c.ey * 10000 + c.em * 100 + c.ed) << c.y << "-" << c.m << "-" << c.d;
  }
}
