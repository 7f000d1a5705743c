// Civil time of a named zone from the system's time-zone database (/usr/share/zoneinfo, or
// $TZDIR): the zone's file is read once into plain data and asked without any process-wide
// setting (no TZ, no localtime), so a zone can be changed at any time.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One rule of a POSIX zone string's daylight saving: "Mm.w.d/time" (or "Jn", "n").
struct ZoneRuleDate {
  char kind = 'M';           // 'M' month.week.day, 'J' day 1..365 without 29 February, 'D' day 0..365
  int16_t month = 0, week = 0, weekday = 0, day = 0;
  int32_t seconds = 7200;    // local time of the change
};

// The zone's offsets: the transitions of its file, then the rule of its closing string for
// the instants after the last one.
struct TimeZone {
  std::string name;
  std::vector<int64_t> transitions;  // UT seconds since 1970, ascending
  std::vector<int32_t> offsetAfter;  // the offset from UT (seconds) from each transition on
  int32_t offsetBefore = 0;          // before the first transition
  bool hasRule = false;              // the closing string gave a rule
  int32_t standardOffset = 0, daylightOffset = 0;
  bool hasDaylight = false;
  ZoneRuleDate daylightStart, daylightEnd;
};

// A zone name as the database spells it ("Europe/London", "UTC"): letters, digits and
// "_+-" in parts separated by single "/", no part starting with "."; anything else is refused
// before a file is opened.
bool ZoneNameValid(const std::string& name);
// Reads the zone's file; false with a one-line reason when the name is not valid, the file is
// missing or it is not a zone file.
bool LoadTimeZone(const std::string& name, TimeZone& zone, std::string& error);
// Parses the bytes of a zone file (version 1, 2 or later).
bool ParseTimeZone(const std::string& bytes, TimeZone& zone, std::string& error);
// Parses a POSIX zone string ("AEST-10AEDT,M10.1.0,M4.1.0/3") into the zone's rule.
bool ParsePosixZone(const std::string& text, TimeZone& zone);
// The offset from UT in seconds at a UT instant (seconds since 1970).
int32_t UtcOffsetAt(const TimeZone& zone, int64_t utSeconds);
// The offset at a local civil instant (local seconds since 1970): the offset in force at the
// instant it names; in a gap or an overlap of a change, the offset before the change.
int32_t UtcOffsetAtLocal(const TimeZone& zone, int64_t localSeconds);

// Days since 1970-01-01 of a proleptic Gregorian date, and back.
int64_t DaysFromCivil(int64_t year, int month, int day);
void CivilFromDays(int64_t days, int64_t& year, int& month, int& day);
