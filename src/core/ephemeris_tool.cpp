#include "core/ephemeris_tool.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "astro/apparent.h"
#include "astro/calendar.h"
#include "astro/elements.h"
#include "astro/moon.h"
#include "astro/precise_planets.h"
#include "astro/sidereal.h"
#include "core/main_loop.h"
#include "files/element_lists.h"
#include "platform/files.h"
#include "platform/quote.h"
#include "astro/civil_calendar.h"
#include "sim/integration.h"
#include "sim/kepler_drift.h"
#include "state/state.h"
#include "sim/pace.h"

namespace {

long long ephemerisStepLimit = 500000000;  // keeps timeTicks inside its 32 bits
// The program's --data came before --ephemeris: --minor reads its element files there.
bool ephemerisDataGiven = false;

constexpr const char* kPlanetNames[10] = {"",       "Mercury", "Venus",  "Earth",   "Mars",
                                          "Jupiter", "Saturn", "Uranus", "Neptune", "Pluto"};
constexpr double kDegrees = 180.0 / M_PI;
constexpr double kFirstJulianDay = 10000.0;    // below: a date number
// More days than the calendar holds (about 5.3 million): checked before any conversion.
constexpr double kMaxDays = 6000000.0;
constexpr int kDefaultPace = 13;
constexpr int kTickBase = 1000000000;

// Needs no test that end moved: text without a number leaves end on its first character, which is
// not the terminator. isfinite refuses "inf" and "nan", which strtod accepts.
bool ParseNumber(const char* text, double& value) {
  if (text == nullptr || *text == '\0') return false;
  errno = 0;
  char* end = nullptr;
  value = std::strtod(text, &end);
  return errno == 0 && *end == '\0' && std::isfinite(value);
}

// Year, month, whole day and day fraction of a date number, read as ConvertDate reads it.
void SplitDate(double date, int& year, int& month, int& day, double& fraction) {
  // For 2000.0315 the year is 2000, r is 3.15 and the month 3, and the remaining 0.15 gives day
  // 15. Taking absolute values first makes -4680.0105 give month 1 and day 5 rather than negative
  // parts.
  year = static_cast<int>(std::trunc(date));
  const long double r = (std::fabs(static_cast<long double>(date)) - std::fabs(static_cast<long double>(year))) * 100.0L;
  month = static_cast<int>(std::trunc(r + 1e-9L));
  const long double d = (r - month) * 100.0L;
  // The digits of a day come out of binary fractions a hair below the whole number.
  day = static_cast<int>(std::trunc(d + 1e-7L));
  // The small bias above can lift day just over d; the fraction is then 0 instead of slightly
  // negative.
  fraction = d > day ? static_cast<double>(d - day) : 0.0;
}

// Converts rectangular coordinates to longitude and latitude. atan2 answers -180 to 180, so
// negative longitudes gain a turn; a body at the origin gets latitude 0 instead of a division by
// zero.
void PrintPlanet(std::FILE* out, int i) {
  const double x = state.planetX[i], y = state.planetY[i], z = state.planetZ[i];
  const double r = std::sqrt(x * x + y * y + z * z);
  double lon = std::atan2(y, x) * kDegrees;
  if (lon < 0) lon += 360.0;
  const double lat = r > 0 ? std::asin(z / r) * kDegrees : 0.0;
  std::fprintf(out, "%s lon %.6f lat %.6f r %.7f\n", kPlanetNames[i], lon, lat, r / kUnitsPerAu);
}

int Fail(std::FILE* err, const char* message) {
  std::fprintf(err, "lumen --ephemeris: %s\n", message);
  return 2;
}

// LAT,LON in degrees: latitude -90..90 north, longitude -180..180 east.
bool ParseSite(const char* text, ObserverSite& site) {
  if (text == nullptr) return false;
  const char* comma = std::strchr(text, ',');
  if (comma == nullptr) return false;
  const std::string lat(text, comma), lon(comma + 1);
  double la = 0, lo = 0;
  if (!ParseNumber(lat.c_str(), la) || !ParseNumber(lon.c_str(), lo)) return false;
  if (la < -90 || la > 90 || lo < -180 || lo > 180) return false;
  site.onSurface = true;
  site.latitude = la;
  site.longitude = lo;
  return true;
}

// The apparent place of every body from the Earth's centre or the site, one line each.
void PrintApparentPlaces(std::FILE* out, double jd, const ObserverSite& site) {
  constexpr int kOrder[] = {0, kApparentMoon, 1, 2, 4, 5, 6, 7, 8, 9};
  for (int body : kOrder) {
    const ApparentPlace p = ApparentPlaceOf(body, jd, site);
    const char* name = body == 0 ? "Sun" : body == kApparentMoon ? "Moon" : kPlanetNames[body];
    std::fprintf(out, "apparent %s ra %.7f dec %.6f dist %.9f\n", name, p.ra / 15.0, p.dec, p.distance);
  }
}

}  // namespace

double StartPlanetsAt(double jd, int16_t pace) {
  ResetSimulationState();
  SimulationState& s = state;
  // Comes before the date is split, because the half-tick bias depends on it.
  s.ticksPerDay = TicksPerDayOf(StepSizeOfIndex(pace));
  // The universal-time date of the instant; half a tick of bias keeps an instant just
  // before midnight from splitting into the wrong day.
  int year, month, day;
  double fraction;
  SplitDate(ConvertDate(jd + 0.5 / s.ticksPerDay), year, month, day, fraction);
  s.baseYear = year;
  s.yearOffset = 0;
  s.month = static_cast<uint16_t>(month);
  s.day = static_cast<uint16_t>(day);
  SetYearTable(static_cast<int16_t>(year));
  // Rounds the base down to a whole number of days, so that the remainder of timeTicks by
  // ticksPerDay is the step within the day. With 24 ticks a day the base would be 999,999,984.
  s.timeTicks = kTickBase / s.ticksPerDay * s.ticksPerDay;
  s.dayOfYear = s.monthStart[month] + day - 1;
  SetPace(pace);  // at midnight, before any velocity exists
  // ConvertDate(0) serves as the start of the day just set, so the difference is the time of day
  // in steps. Rounding can fall one step outside the day; the two clamps keep the count on the
  // date already chosen.
  long long tick = std::llround((jd - ConvertDate(0)) * s.ticksPerDay);
  if (tick < 0) tick = 0;
  if (tick >= s.ticksPerDay) tick = s.ticksPerDay - 1;
  s.timeTicks = static_cast<int32_t>(kTickBase / s.ticksPerDay * s.ticksPerDay + tick);
  ComputePlanetElements(1, 9);
  InitialiseBodies();
  return CurrentJulianDay();
}

void IntegrateSteps(long long steps) {
  for (long long n = 0; n < steps; ++n) {
    StepBodies(false);
    AdvanceTicks();
    // The date moves with the steps, as the main loop moves it: a collision's instant and a
    // body's carry read it.
    if (CrossedDayFraction(1)) StepCalendarDay();
  }
}

namespace {

// The exact-orbit mode, the precise planets and the data directory are set for one run of the
// tool (a test runs it many times in one process).
struct RunSettingsScope {
  bool saved = integrator.exactOrbits, savedPrecise = precise.precisePlanets;
  std::string savedData = platform::DataDirectory();
  ~RunSettingsScope() {
    integrator.exactOrbits = saved;
    precise.precisePlanets = savedPrecise;
    platform::SetDataDirectory(savedData);
  }
};

bool SameName(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t k = 0; k < a.size(); ++k)
    if (std::toupper(static_cast<unsigned char>(a[k])) != std::toupper(static_cast<unsigned char>(b[k]))) return false;
  return true;
}

// The first line of the data directory's comet, then asteroid files whose body is named name.
bool FindElementLine(const std::string& name, ElementLine& found, bool& comet) {
  for (const char* ext : {"CMT", "AST"}) {
    for (const std::string& file : platform::ListDataFiles(ext)) {
      std::FILE* f = platform::OpenDataFile(file, "rb");
      if (f == nullptr) continue;
      std::string line, error;
      bool title = true, hit = false;
      while (!hit && platform::ReadTextLine(f, line, 4096)) {
        if (title) {
          title = false;
          continue;
        }
        ElementLine parsed;
        if (ParseElementLine(line, parsed, error) == LineKind::kBody && SameName(parsed.name, name)) {
          found = parsed;
          comet = std::strcmp(ext, "CMT") == 0;
          hit = true;
        }
      }
      std::fclose(f);
      if (hit) return true;
    }
  }
  return false;
}

std::vector<std::string> SplitNames(const char* list) {
  std::vector<std::string> names;
  std::string name;
  for (const char* c = list;; ++c) {
    if (*c == ',' || *c == '\0') {
      if (!name.empty()) names.push_back(name);
      name.clear();
      if (*c == '\0') break;
    } else {
      name += *c;
    }
  }
  return names;
}

// Takes the named bodies into the simulation, each carried from its epoch to the present
// instant. False (and a line to err) for a name no element file holds.
bool LoadMinorBodies(const std::vector<std::string>& names, std::FILE* err) {
  for (const std::string& name : names) {
    ElementLine line;
    bool comet = false;
    if (!FindElementLine(name, line, comet)) {
      std::fprintf(err, "lumen --ephemeris: no body %s in the element files of %s\n", platform::Quote(name).c_str(),
                   platform::Quote(platform::DataDirectory()).c_str());
      return false;
    }
    const int i = AddMinorBody(line, comet);
    if (i == 0) {
      std::fprintf(err, "lumen --ephemeris: at most %d bodies\n", kMinorMax);
      return false;
    }
    InitialiseMinorBody(i);
  }
  return true;
}

// The date line's first day step on a date just set, as the program makes it, so that the days
// then follow the steps either way: a collision's instant is read from the date.
void FirstDayStep() {
  SimulationState& s = state;
  s.dayOfYear = s.monthStart[s.month] + s.day - 1;
  StepCalendarDay();
}

const char* PlanetName(int j) { return j >= 1 && j <= kPlanetCount ? kPlanetNames[j] : "?"; }

void PrintMinorBodies(std::FILE* out) {
  const SimulationState& s = state;
  for (int i = 1; i <= s.minorCount && i <= kMinorMax; ++i) {
    const std::string name(s.minorName[i].chars.data(), s.minorName[i].length);
    const double x = s.minorX[i], y = s.minorY[i], z = s.minorZ[i];
    const double r = std::sqrt(x * x + y * y + z * z);
    double lon = std::atan2(y, x) * kDegrees;
    if (lon < 0) lon += 360.0;
    const double lat = r > 0 ? std::asin(z / r) * kDegrees : 0.0;
    std::fprintf(out, "minor %s lon %.6f lat %.6f r %.7f\n", name.c_str(), lon, lat, r / kUnitsPerAu);
  }
  for (int i = 1; i <= s.minorCount && i <= kMinorMax; ++i) {
    if (s.minorCollisionPlanet[i] == 0) continue;
    const std::string name(s.minorName[i].chars.data(), s.minorName[i].length);
    std::fprintf(out, "collision %s %s %.5f\n", name.c_str(), PlanetName(s.minorCollisionPlanet[i]),
                 s.minorCollisionJd[i]);
  }
}

}  // namespace

void SetEphemerisStepLimit(long long steps) { ephemerisStepLimit = steps; }

bool SetEphemerisDataDirectory(const std::string& dir) {
  ephemerisDataGiven = platform::SetDataDirectory(dir);
  return ephemerisDataGiven;
}

int RunEphemerisTool(int argc, char** argv, std::FILE* out, std::FILE* err) {
  RunSettingsScope settingsScope;
  if (argc < 1) return Fail(err, "WHEN is missing (a date yyyy.mmdd or a Julian day)");
  double when = 0;
  if (!ParseNumber(argv[0], when)) return Fail(err, "WHEN must be a number: a date yyyy.mmdd or a Julian day");
  bool integrate = false, apparent = false;
  ObserverSite site;
  double days = 0;
  long pace = kDefaultPace;
  std::vector<std::string> minorNames;
  bool dataGiven = false;
  for (int a = 1; a < argc; ++a) {
    const bool hasValue = a + 1 < argc;
    if (std::strcmp(argv[a], "--integrate") == 0) {
      if (!hasValue || !ParseNumber(argv[a + 1], days) || days < 0)
        return Fail(err, "--integrate needs a number of days, 0 or more");
      if (days > kMaxDays) return Fail(err, "--integrate: the end falls outside the years -4680 to 9999");
      integrate = true;
      ++a;
    } else if (std::strcmp(argv[a], "--precise") == 0) {
      precise.precisePlanets = true;
    } else if (std::strcmp(argv[a], "--apparent") == 0) {
      apparent = true;
    } else if (std::strcmp(argv[a], "--site") == 0) {
      if (!hasValue || !ParseSite(argv[a + 1], site))
        return Fail(err, "--site needs LAT,LON in degrees (latitude -90 to 90 north, longitude -180 to 180 east)");
      ++a;
    } else if (std::strcmp(argv[a], "--exact-orbits") == 0) {
      integrator.exactOrbits = true;
    } else if (std::strcmp(argv[a], "--minor") == 0) {
      if (!hasValue || SplitNames(argv[a + 1]).empty()) return Fail(err, "--minor needs body names, NAME[,NAME...]");
      minorNames = SplitNames(argv[a + 1]);
      if (minorNames.size() > static_cast<std::size_t>(kMinorMax)) return Fail(err, "--minor: at most 20 bodies");
      ++a;
    } else if (std::strcmp(argv[a], "--data") == 0) {
      if (!hasValue || !platform::SetDataDirectory(argv[a + 1])) return Fail(err, "--data needs a directory");
      dataGiven = true;
      ++a;
    } else if (std::strcmp(argv[a], "--pace") == 0) {
      double p = 0;
      if (!hasValue || !ParseNumber(argv[a + 1], p) || p != std::trunc(p) || p < -18 || p > 18)
        return Fail(err, "--pace needs a whole number from -18 to 18");
      pace = static_cast<long>(p);
      ++a;
    } else {
      std::fprintf(err, "lumen --ephemeris: unknown argument %s\n", platform::Quote(argv[a]).c_str());
      return 2;
    }
  }

  if (apparent && !precise.precisePlanets) return Fail(err, "--apparent needs --precise");
  if (apparent && integrate) return Fail(err, "--apparent gives the places for WHEN: leave out --integrate");
  if (site.onSurface && !apparent) return Fail(err, "--site goes with --apparent");

  state.applyDeltaT = 1;
  double jd = when;
  if (std::fabs(when) < kFirstJulianDay) {
    int year, month, day;
    double fraction;
    SplitDate(when, year, month, day, fraction);
    // The Date dialog's test: a day the month of that year has (no 30 February).
    if (!DateValid(month, day, year)) return Fail(err, "WHEN is not a date from -4680 to 9999 (yyyy.mmdd)");
    jd = ConvertDate(when);
  } else {
    // The year is the date number's whole part: -4680.0105 lies inside -4680.
    const double year = std::trunc(ConvertDate(when));
    if (when < 0 || year < kFirstYear || year > kLastYear)
      return Fail(err, "WHEN as a Julian day must fall in the years -4680 to 9999");
  }

  // The element files are looked up in --data, else in ./share as the program does.
  if (!minorNames.empty() && !ephemerisDataGiven && !dataGiven) platform::SetDataDirectory("share");

  if (!integrate) {
    const double used = StartPlanetsAt(jd, 0);
    if (!LoadMinorBodies(minorNames, err)) return 2;
    std::fprintf(out, "jd %.6f\n", used);
    std::fprintf(out, "obliquity %.6f\n", std::atan2(obliquity.sinObliquity, obliquity.cosObliquity) * kDegrees);
    std::fprintf(out, "gmst %.6f\n", LocalSiderealTime(0.0) / 15.0);
    for (int i = 1; i <= kPlanetCount; ++i) PrintPlanet(out, i);
    MoonPosition(used);
    double lon = std::fmod(moon.moonLongitude, 360.0);
    if (lon < 0) lon += 360.0;
    const double dist = std::sqrt(moon.moonPosition[0] * moon.moonPosition[0] + moon.moonPosition[1] * moon.moonPosition[1] +
                                  moon.moonPosition[2] * moon.moonPosition[2]);
    std::fprintf(out, "Moon lon %.6f lat %.6f dist %.1f\n", lon, moon.moonLatitude, dist * 1e6);
    PrintMinorBodies(out);
    if (apparent) PrintApparentPlaces(out, used, site);
    return 0;
  }

  const double used = StartPlanetsAt(jd, static_cast<int16_t>(pace));
  const long long steps = std::llround(days * state.ticksPerDay);
  if (steps > ephemerisStepLimit) return Fail(err, "too many steps: fewer days or a larger pace");
  const double direction = pace < 0 ? -1.0 : 1.0;
  const double end = used + direction * static_cast<double>(steps) / state.ticksPerDay;
  // Below kFirstJulianDay ConvertDate would read a date number; those days are out of range.
  const double endYear = end < kFirstJulianDay ? kFirstYear - 1.0 : std::trunc(ConvertDate(end));
  if (endYear < kFirstYear || endYear > kLastYear)
    return Fail(err, "--integrate: the end falls outside the years -4680 to 9999");
  if (!LoadMinorBodies(minorNames, err)) return 2;
  FirstDayStep();
  IntegrateSteps(steps);
  std::fprintf(out, "jd %.6f\n", end);
  for (int i = 1; i <= kPlanetCount; ++i) PrintPlanet(out, i);
  PrintMinorBodies(out);
  return 0;
}

int RunEphemerisTool(int argc, char** argv) { return RunEphemerisTool(argc, argv, stdout, stderr); }
