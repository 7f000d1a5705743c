/*
 * Reads compiled time-zone files and answers which UTC offset holds at an instant or at a local
 * time. LoadTimeZone checks the name, reads the bytes and passes them to ParseTimeZone, which
 * fills a table of transitions and, from the closing POSIX string, a yearly rule. UtcOffsetAt
 * searches the table and turns to the rule from the last transition on. UtcOffsetAtLocal inverts
 * that by trial, and the civil-date functions serve the rule arithmetic.
 */
#include "astro/time_zone.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

constexpr size_t kHeaderBytes = 44;
// LoadTimeZone asks for one byte more than this, so that a longer file shows itself by its size.
constexpr size_t kMaxZoneFile = 1 << 20;  // a zone file is a few kilobytes

// Doesn't check bounds; callers test the size first. Four-byte values are sign-extended, so FF FF
// FF FF gives -1.
int64_t BigEndian(const std::string& b, size_t at, int bytes) {
  uint64_t v = 0;
  for (int i = 0; i < bytes; ++i) v = (v << 8) | static_cast<uint8_t>(b[at + i]);
  if (bytes == 4) return static_cast<int32_t>(static_cast<uint32_t>(v));
  return static_cast<int64_t>(v);
}

struct Counts {
  int64_t isut, isstd, leap, time, type, chars;
};

// At least one type is required because ReadBlock falls back on type 0. The limits on the counts
// also bound what ReadBlock allocates and loops over.
bool ReadCounts(const std::string& b, size_t at, Counts& c) {
  if (b.size() < at + kHeaderBytes || b.compare(at, 4, "TZif") != 0) return false;
  const size_t p = at + 20;
  c = {BigEndian(b, p, 4), BigEndian(b, p + 4, 4), BigEndian(b, p + 8, 4),
       BigEndian(b, p + 12, 4), BigEndian(b, p + 16, 4), BigEndian(b, p + 20, 4)};
  return c.isut >= 0 && c.isstd >= 0 && c.leap >= 0 && c.time >= 0 && c.type >= 1 && c.chars >= 0 &&
         c.time < 100000 && c.type < 256 && c.leap < 100000;
}

// Two transitions, one type and four name characters take 8 + 2 + 6 + 4 = 20 bytes with 4-byte
// times and 28 with 8-byte ones.
size_t BlockBytes(const Counts& c, int timeBytes) {
  return static_cast<size_t>(c.time * timeBytes + c.time + c.type * 6 + c.chars + c.leap * (timeBytes + 4) +
                             c.isstd + c.isut);
}

// Reads one data block (4- or 8-byte times) into the zone.
bool ReadBlock(const std::string& b, size_t at, const Counts& c, int timeBytes, TimeZone& zone) {
  // This one test covers the unchecked reads below. A later failure leaves the zone partly filled.
  if (b.size() < at + BlockBytes(c, timeBytes)) return false;
  // The block holds the times, then a one-byte type index for each, then six-byte type records:
  // offset, daylight flag, name index.
  const size_t indices = at + static_cast<size_t>(c.time * timeBytes);
  const size_t types = indices + static_cast<size_t>(c.time);
  std::vector<int32_t> typeOffset(static_cast<size_t>(c.type));
  std::vector<bool> typeDst(static_cast<size_t>(c.type));
  for (int64_t t = 0; t < c.type; ++t) {
    typeOffset[t] = static_cast<int32_t>(BigEndian(b, types + t * 6, 4));
    typeDst[t] = b[types + t * 6 + 4] != 0;
  }
  zone.transitions.clear();
  zone.offsetAfter.clear();
  for (int64_t i = 0; i < c.time; ++i) {
    const int64_t when = BigEndian(b, at + i * timeBytes, timeBytes);
    const uint8_t type = static_cast<uint8_t>(b[indices + i]);
    if (type >= c.type) return false;
    // UtcOffsetAt searches by bisection, which needs strictly rising times.
    if (!zone.transitions.empty() && when <= zone.transitions.back()) return false;
    zone.transitions.push_back(when);
    zone.offsetAfter.push_back(typeOffset[type]);
  }
  // Before the first transition: the first standard-time type (usually local mean time).
  zone.offsetBefore = typeOffset[0];
  for (int64_t t = 0; t < c.type; ++t)
    if (!typeDst[t]) {
      zone.offsetBefore = typeOffset[t];
      break;
    }
  return true;
}

// ---- POSIX zone strings ----

bool ParseName(const std::string& s, size_t& i) {
  // Names are stepped over, not kept. The quoted form allows digits and signs, as in <+03>; a bare
  // name needs three letters.
  if (i < s.size() && s[i] == '<') {
    const size_t close = s.find('>', i);
    if (close == std::string::npos) return false;
    i = close + 1;
    return true;
  }
  const size_t start = i;
  while (i < s.size() && std::isalpha(static_cast<unsigned char>(s[i]))) ++i;
  return i - start >= 3;
}

// [+-]hh[:mm[:ss]] in seconds.
bool ParseClock(const std::string& s, size_t& i, int32_t& seconds) {
  // The sign applies to the whole value: "-3:30" gives -(10800 + 1800) = -12600. Parts left out
  // count as 0.
  int sign = 1;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) sign = s[i++] == '-' ? -1 : 1;
  int32_t parts[3] = {0, 0, 0};
  for (int p = 0; p < 3; ++p) {
    if (p > 0) {
      if (i >= s.size() || s[i] != ':') break;
      ++i;
    }
    const size_t start = i;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])) && i - start < 3) parts[p] = parts[p] * 10 + (s[i++] - '0');
    if (i == start) return false;
  }
  // Hours may exceed a day, so a rule's change can fall days away from its date.
  if (parts[0] > 167 || parts[1] > 59 || parts[2] > 59) return false;
  seconds = sign * (parts[0] * 3600 + parts[1] * 60 + parts[2]);
  return true;
}

bool ParseNumber(const std::string& s, size_t& i, int16_t& v, int lo, int hi) {
  const size_t start = i;
  int n = 0;
  while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])) && i - start < 4) n = n * 10 + (s[i++] - '0');
  if (i == start || n < lo || n > hi) return false;
  v = static_cast<int16_t>(n);
  return true;
}

// Accepts Mmonth.week.weekday, Jn or a bare day number, each with an optional /time. Weekday 0 is
// Sunday and week 5 means the last one in the month.
bool ParseRuleDate(const std::string& s, size_t& i, ZoneRuleDate& r) {
  if (i < s.size() && s[i] == 'M') {
    ++i;
    r.kind = 'M';
    if (!ParseNumber(s, i, r.month, 1, 12) || i >= s.size() || s[i++] != '.') return false;
    if (!ParseNumber(s, i, r.week, 1, 5) || i >= s.size() || s[i++] != '.') return false;
    if (!ParseNumber(s, i, r.weekday, 0, 6)) return false;
  } else if (i < s.size() && s[i] == 'J') {
    ++i;
    r.kind = 'J';
    if (!ParseNumber(s, i, r.day, 1, 365)) return false;
  } else {
    r.kind = 'D';
    if (!ParseNumber(s, i, r.day, 0, 365)) return false;
  }
  // Without a /time the change comes at 02:00 local time.
  r.seconds = 7200;
  if (i < s.size() && s[i] == '/') {
    ++i;
    if (!ParseClock(s, i, r.seconds)) return false;
  }
  return true;
}

bool Leap(int64_t y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int MonthDays(int64_t y, int m) {
  static constexpr int kDays[13] = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && Leap(y) ? 29 : kDays[m];
}

// Local seconds since 1970 at which the rule's change happens in year y.
int64_t RuleLocalSeconds(const ZoneRuleDate& r, int64_t y) {
  int64_t days = 0;
  if (r.kind == 'M') {
    const int64_t first = DaysFromCivil(y, r.month, 1);
    const int weekdayOfFirst = static_cast<int>(((first + 4) % 7 + 7) % 7);  // 1970-01-01 was a Thursday
    // The first such weekday, plus whole weeks. April 2024 began on a Monday, so M4.5.0 gives 1 +
    // 6 + 28 = 35, which the loop brings back to 28.
    int day = 1 + (r.weekday - weekdayOfFirst + 7) % 7 + 7 * (r.week - 1);
    while (day > MonthDays(y, r.month)) day -= 7;
    days = first + day - 1;
  } else if (r.kind == 'J') {
    // J days never count 29 February, so J60 is 1 March in leap years too.
    days = DaysFromCivil(y, 1, 1) + r.day - 1 + (Leap(y) && r.day >= 60 ? 1 : 0);
  } else {
    // Counted from 0 with 29 February included, so 59 is 29 February in a leap year and 1 March
    // otherwise.
    days = DaysFromCivil(y, 1, 1) + r.day;
  }
  return days * 86400 + r.seconds;
}

int32_t RuleOffsetAt(const TimeZone& z, int64_t ut) {
  if (!z.hasDaylight) return z.standardOffset;
  int64_t year = 0;
  int month = 0, day = 0;
  // The rule's year is taken in standard time. The correction makes the division round down before
  // 1970: -1 second belongs to day -1.
  CivilFromDays((ut + z.standardOffset) / 86400 - ((ut + z.standardOffset) % 86400 < 0 ? 1 : 0), year, month, day);
  // Each change is given in the wall time in force just before it, so the start is taken off with
  // the standard offset and the end with the daylight one.
  const int64_t start = RuleLocalSeconds(z.daylightStart, year) - z.standardOffset;
  const int64_t end = RuleLocalSeconds(z.daylightEnd, year) - z.daylightOffset;
  // When the start falls later in the year than the end, as in the southern hemisphere, daylight
  // time runs across New Year.
  const bool daylight = start < end ? (ut >= start && ut < end) : (ut >= start || ut < end);
  return daylight ? z.daylightOffset : z.standardOffset;
}

}  // namespace

// Years are counted from March, which puts the leap day last, in eras of 400 years or 146097 days.
// 1970-01-01 becomes year 1969, era 4, day 135080 of the era: 584388 + 135080 - 719468 = 0.
int64_t DaysFromCivil(int64_t y, int m, int d) {
  y -= m <= 2 ? 1 : 0;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

// The inverse of DaysFromCivil, valid for days before 1970 as well.
void CivilFromDays(int64_t z, int64_t& year, int& month, int& day) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  // Leap days are taken out before dividing. Day 1460 gives (1460 - 1) / 365 = 3, so 29 February
  // stays in the year it closes.
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  year = yoe + era * 400 + (month <= 2 ? 1 : 0);
}

// The name becomes part of a file path, so dots are refused and ".." can't lead out of the zone
// directory.
bool ZoneNameValid(const std::string& name) {
  if (name.empty() || name.size() > 100) return false;
  bool partStart = true;
  for (char c : name) {
    if (c == '/') {
      if (partStart) return false;  // a leading "/" or "//"
      partStart = true;
      continue;
    }
    if (partStart && c == '.') return false;
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '+' && c != '-') return false;
    partStart = false;
  }
  // Still true after a trailing "/", which leaves an empty last part.
  return !partStart;
}

// Writes to z as it goes, so after a false return z may be half set; ParseTimeZone therefore hands
// it a scratch zone.
bool ParsePosixZone(const std::string& s, TimeZone& z) {
  size_t i = 0;
  int32_t stdSeconds = 0;
  if (!ParseName(s, i) || !ParseClock(s, i, stdSeconds)) return false;
  z.standardOffset = -stdSeconds;  // POSIX counts west of Greenwich as positive
  z.daylightOffset = z.standardOffset;
  z.hasDaylight = false;
  if (i < s.size()) {
    if (!ParseName(s, i)) return false;
    // One hour ahead of standard time unless the string gives an offset: "EST5EDT" with its rules
    // yields -18000 and -14400.
    z.daylightOffset = z.standardOffset + 3600;
    if (i < s.size() && s[i] != ',') {
      int32_t dstSeconds = 0;
      if (!ParseClock(s, i, dstSeconds)) return false;
      z.daylightOffset = -dstSeconds;
    }
    // A daylight name without both change dates is refused.
    if (i >= s.size() || s[i++] != ',' || !ParseRuleDate(s, i, z.daylightStart)) return false;
    if (i >= s.size() || s[i++] != ',' || !ParseRuleDate(s, i, z.daylightEnd)) return false;
    if (i != s.size()) return false;
    z.hasDaylight = true;
  }
  z.hasRule = true;
  return true;
}

bool ParseTimeZone(const std::string& b, TimeZone& zone, std::string& error) {
  // Set in advance so that each failing return carries a reason; success clears it.
  error = "not a time-zone file";
  Counts c{};
  if (!ReadCounts(b, 0, c)) return false;
  zone.hasRule = zone.hasDaylight = false;
  if (b[4] == 0) {  // version 1: 32-bit times only
    if (!ReadBlock(b, kHeaderBytes, c, 4, zone)) return false;
    error.clear();
    return true;
  }
  // Later versions repeat the data with 64-bit times. The first block is only measured and
  // skipped.
  const size_t second = kHeaderBytes + BlockBytes(c, 4);
  Counts c2{};
  if (!ReadCounts(b, second, c2) || !ReadBlock(b, second + kHeaderBytes, c2, 8, zone)) return false;
  // The closing string between newlines gives the rule after the last transition.
  const size_t footer = second + kHeaderBytes + BlockBytes(c2, 8);
  if (footer < b.size() && b[footer] == '\n') {
    const size_t end = b.find('\n', footer + 1);
    // An absent, empty or unreadable string isn't an error: the last transition's offset then
    // holds on.
    if (end != std::string::npos && end > footer + 1) {
      TimeZone rule;
      if (ParsePosixZone(b.substr(footer + 1, end - footer - 1), rule)) {
        zone.hasRule = true;
        zone.standardOffset = rule.standardOffset;
        zone.daylightOffset = rule.daylightOffset;
        zone.hasDaylight = rule.hasDaylight;
        zone.daylightStart = rule.daylightStart;
        zone.daylightEnd = rule.daylightEnd;
      }
    }
  }
  error.clear();
  return true;
}

bool LoadTimeZone(const std::string& name, TimeZone& zone, std::string& error) {
  if (!ZoneNameValid(name)) {
    error = "not a time-zone name";
    return false;
  }
  const char* dir = std::getenv("TZDIR");
  const std::string path = std::string(dir != nullptr && *dir != '\0' ? dir : "/usr/share/zoneinfo") + "/" + name;
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "no such time zone (is tzdata installed?)";
    return false;
  }
  std::string bytes(kMaxZoneFile + 1, '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  bytes.resize(static_cast<size_t>(in.gcount()));
  if (bytes.size() > kMaxZoneFile) {
    error = "not a time-zone file";
    return false;
  }
  // Parsed into a local, so a failure leaves the caller's zone as it was.
  TimeZone read;
  if (!ParseTimeZone(bytes, read, error)) return false;
  read.name = name;
  zone = std::move(read);
  return true;
}

int32_t UtcOffsetAt(const TimeZone& z, int64_t ut) {
  if (z.transitions.empty()) return z.hasRule ? RuleOffsetAt(z, ut) : z.offsetBefore;
  if (ut < z.transitions.front()) return z.offsetBefore;
  if (ut >= z.transitions.back() && z.hasRule) return RuleOffsetAt(z, ut);
  // Finds the first transition after ut; the entry before it is in force. An instant equal to a
  // transition thus gets the new offset, and the index can't go below 0 as ut is not before the
  // first one.
  const auto after = std::upper_bound(z.transitions.begin(), z.transitions.end(), ut);
  return z.offsetAfter[static_cast<size_t>(after - z.transitions.begin()) - 1];
}

int32_t UtcOffsetAtLocal(const TimeZone& z, int64_t local) {
  const int32_t guess = UtcOffsetAt(z, local);
  // Treats local as UT for a first guess, then refines it. Take +3600 changing to +7200 at UT T,
  // and the skipped local time T + 5400: the guess is 7200, first is 3600, the test below finds
  // 7200, and the smaller, 3600, is returned.
  const int32_t first = UtcOffsetAt(z, local - guess);
  // In a repeated hour both offsets would fit, and the guess decides: a change from +2 to +1 hours
  // gives +1, one from -4 to -5 gives -4.
  if (UtcOffsetAt(z, local - first) == first) return first;
  // A skipped hour: the offset before the change.
  return std::min(first, UtcOffsetAt(z, local - first));
}
