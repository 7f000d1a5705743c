// Civil time from the system's zone files, read without TZ or localtime.
#include "astro/time_zone.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Seconds since 1970 for the given calendar fields, with no zone applied; the local-time test
// passes wall-clock readings through it as well.
int64_t Ut(int64_t y, int m, int d, int h, int mi = 0) { return DaysFromCivil(y, m, d) * 86400 + h * 3600 + mi * 60; }

TEST(TimeZone, OffsetsOfRealZonesAcrossTheirChanges) {
  struct Case {
    const char* zone;
    int64_t ut;
    int32_t offset;
  } cases[] = {
      {"Europe/London", Ut(2027, 1, 3, 21), 0},
      {"Europe/London", Ut(2027, 7, 3, 21), 3600},
      // Last Sunday of March 2027 is the 28th: the change is at 01:00 UT.
      {"Europe/London", Ut(2027, 3, 28, 0, 59), 0},
      {"Europe/London", Ut(2027, 3, 28, 1, 0), 3600},
      {"Australia/Sydney", Ut(2027, 1, 3, 21), 11 * 3600},
      {"Australia/Sydney", Ut(2027, 7, 3, 21), 10 * 3600},
      {"Asia/Kolkata", Ut(2027, 7, 3, 21), 5 * 3600 + 1800},
      {"America/New_York", Ut(2027, 1, 3, 21), -5 * 3600},
      // Beyond the file's transitions the closing rule answers.
      {"Australia/Sydney", Ut(2090, 1, 15, 0), 11 * 3600},
      {"Australia/Sydney", Ut(2090, 7, 15, 0), 10 * 3600},
      {"Europe/London", Ut(2090, 7, 15, 0), 3600},
      {"UTC", Ut(2027, 7, 3, 21), 0},
  };
  for (const Case& c : cases) {
    TimeZone z;
    std::string error;
    // Stops here on failure, since an offset from a zone that did not load would mean nothing.
    ASSERT_TRUE(LoadTimeZone(c.zone, z, error)) << c.zone << ": " << error;
    EXPECT_EQ(UtcOffsetAt(z, c.ut), c.offset) << c.zone << " at " << c.ut;
  }
}

TEST(TimeZone, LocalTimesNearAChange) {
  TimeZone z;
  std::string error;
  ASSERT_TRUE(LoadTimeZone("Europe/London", z, error)) << error;
  // These arguments are wall-clock readings. At 01:00 the clock jumps to 02:00, so 01:30 never
  // occurs, and 03:00 local is already 02:00 UT.
  EXPECT_EQ(UtcOffsetAtLocal(z, Ut(2027, 3, 28, 0, 30)), 0);
  EXPECT_EQ(UtcOffsetAtLocal(z, Ut(2027, 3, 28, 1, 30)), 0);  // skipped: the offset before
  EXPECT_EQ(UtcOffsetAtLocal(z, Ut(2027, 3, 28, 3, 0)), 3600);
  EXPECT_EQ(UtcOffsetAtLocal(z, Ut(2027, 7, 1, 21, 0)), 3600);
}

TEST(TimeZone, PosixRulesOfBothHemispheres) {
  TimeZone z;
  // POSIX offsets count west as positive, so -10 is ten hours east, 36000 s. AEDT names no offset
  // and gets one hour more, 39600.
  ASSERT_TRUE(ParsePosixZone("AEST-10AEDT,M10.1.0,M4.1.0/3", z));
  EXPECT_EQ(z.standardOffset, 36000);
  EXPECT_EQ(z.daylightOffset, 39600);
  // First Sunday of October 2030 is the 6th, 02:00 local standard = 16:00 UT on the 5th.
  EXPECT_EQ(UtcOffsetAt(z, Ut(2030, 10, 5, 15, 59)), 36000);
  EXPECT_EQ(UtcOffsetAt(z, Ut(2030, 10, 5, 16, 0)), 39600);
  ASSERT_TRUE(ParsePosixZone("<-03>3", z));
  // The same z held the Sydney rule, under which 1 January is daylight time; a rule left over from
  // that parse would show here.
  EXPECT_EQ(UtcOffsetAt(z, Ut(2030, 1, 1, 0)), -3 * 3600);
  // A change time may pass 24 h: 26:00 on the fourth Thursday of March is 02:00 on Friday, kept as
  // 93600 s.
  ASSERT_TRUE(ParsePosixZone("IST-2IDT,M3.4.4/26,M10.5.0", z));
  EXPECT_EQ(z.daylightStart.seconds, 26 * 3600);
  // In turn: empty, a name too short, no offset, month 13, a start rule without an end, and
  // trailing text.
  for (const char* bad : {"", "A1", "EST", "EST5EDT,M13.1.0,M11.1.0", "EST5EDT,M3.2.0", "EST5EDT,M3.2.0,M11.1.0x"})
    EXPECT_FALSE(ParsePosixZone(bad, z)) << bad;
}

TEST(TimeZone, NamesAndFilesThatAreRefused) {
  for (const char* bad : {"", "/etc/passwd", "../zoneinfo/UTC", "Europe//London", "Europe/", ".hidden", "Europe/../UTC",
                          "Europe/Lon don", "Europe\\London"})
    EXPECT_FALSE(ZoneNameValid(bad)) << bad;
  for (const char* good : {"UTC", "Europe/London", "America/Argentina/Buenos_Aires", "Etc/GMT+5", "Etc/GMT-14"})
    EXPECT_TRUE(ZoneNameValid(good)) << good;
  TimeZone z;
  std::string error;
  EXPECT_FALSE(LoadTimeZone("Nowhere/Atlantis", z, error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(LoadTimeZone("zone1970.tab", z, error));  // a file of the folder, not a zone
  // A cut-off zone file is refused, never read past its end.
  EXPECT_FALSE(ParseTimeZone(std::string("TZif2") + std::string(39, '\0'), z, error));
  std::string header = "TZif2" + std::string(15, '\0');
  // Six big-endian counts complete the 44-byte header. They promise 200 transitions, one type and
  // 4 name bytes, about 1010 bytes of data, yet nothing follows.
  for (int count : {0, 0, 0, 200, 1, 4}) header += std::string(3, '\0') + static_cast<char>(count);
  EXPECT_FALSE(ParseTimeZone(header, z, error));
}

TEST(TimeZone, CivilDaysBothWays) {
  EXPECT_EQ(DaysFromCivil(1970, 1, 1), 0);
  // 10957 days to 1 January 2000, plus 31 and 29: the century leap day must be counted.
  EXPECT_EQ(DaysFromCivil(2000, 3, 1), 11017);
  // A round trip only shows that the two functions agree; the fixed values above pin the count
  // itself. The range runs from a negative year to 31 December 9999.
  for (int64_t days : {-2500000LL, -1LL, 0LL, 59LL, 10957LL, 20821LL, 2932896LL}) {
    int64_t y = 0;
    int m = 0, d = 0;
    CivilFromDays(days, y, m, d);
    EXPECT_EQ(DaysFromCivil(y, m, d), days);
  }
}

}  // namespace
