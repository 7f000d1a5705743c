/*
 * Turns argv into the settings of a run in one pass from left to right, then checks the options
 * that depend on each other. Results go partly to the caller's options, recordFile and start, and
 * partly to the shared precise, integrator, screenLayer and scriptPlayer objects, which change as
 * soon as their option is read. Whole numbers pass a range check and dates a parser that works by
 * fixed positions; both report failure by returning false. An error ends the pass with status 2
 * and leaves the settings read before it in place.
 */
#include "core/command_line.h"

#include <cerrno>
#include <ctime>
#include <cstdlib>
#include <string>
#include <string_view>

#include "astro/civil_calendar.h"
#include "astro/precise_planets.h"
#include "astro/time_zone.h"
#include "sim/integration.h"
#include "sim/kepler_drift.h"
#include "files/script_player.h"
#include "core/ephemeris_tool.h"
#include "platform/files.h"
#include "platform/quote.h"
#include "screen/screen_layer.h"

namespace {

// The defaults and ranges are plain text here, so a changed default or limit must be changed here
// as well. It is printed with fputs, so a percent sign in it would need no doubling.
constexpr const char* kUsage =
    "Usage: lumen [options]\n"
    "       lumen --ephemeris WHEN [--integrate DAYS] [--pace N] [--precise [--apparent [--site LAT,LON]]]\n"
    "                        [--exact-orbits] [--minor NAME[,NAME...]] [--data DIR]\n"
    "\n"
    "An interactive solar-system simulator and planetarium.\n"
    "\n"
    "Options:\n"
    "  --data DIR      the data directory (default: ./share if it exists, else .)\n"
    "  --ega           the 640x350 screen with two pages instead of 640x480\n"
    "  --no-mouse      run as if no mouse were present\n"
    "  --scale N       window pixels per screen pixel, 1..8 (default 2)\n"
    "  --fullscreen    full screen instead of a window\n"
    "  --speed N       main-loop passes a second, 0 = unlimited (default 2400)\n"
    "  --seed N        seed of the random generator, 0..4294967295 (default: from the clock,\n"
    "                  fixed when headless)\n"
    "  --shots DIR     where F12 writes its screenshots (default: the current directory)\n"
    "  --record FILE   write the session's input as a replay file (it names the seed it used)\n"
    "  --headless      no window and no sound, on a virtual clock\n"
    "  --replay FILE   with --headless: the input, one command a line (see README.md)\n"
    "  --no-script     start without the demonstration script samples.scp\n"
    "  --legible       the legible look: brighter, larger bright stars, planets in colours of\n"
    "                  their own, a date line with separators (1/3 21h 2027), labels\n"
    "                  across in white, set apart; Ctrl+L switches it while running\n"
    "  --precise       the planets from a planetary theory (VSOP87) instead of the mean elements\n"
    "  --now           start at the present instant (the system clock, UT) instead of 1991\n"
    "  --date WHEN     start at WHEN: YYYY-MM-DD[THH:MM[:SS]], the site's civil time when it\n"
    "                  has a zone (a city or --tz), else UT; a closing Z makes it UT\n"
    "  --site PLACE    the observing site: a city's name (\"London\", \"London, Canada\") or\n"
    "                  LAT,LONG in degrees (north and east positive)\n"
    "  --tz ZONE       the site's time zone from the system's database (Europe/London, UTC)\n"
    "  --ground        the Earth View shows the ground: the horizon with its compass points,\n"
    "                  nothing below it (the O key switches it)\n"
    "  --exact-orbits  the planets, comets and asteroids on their exact orbits about the Sun\n"
    "                  between the kicks of the other pulls, exact at every pace\n"
    "  --ephemeris ... the positions of the bodies for one instant, as text lines; with\n"
    "                  --precise --apparent also each body's apparent place from the Earth\n"
    "                  (apparent NAME ra HOURS dec DEGREES dist AU, true equator of date),\n"
    "                  topocentric with --site LAT,LON (degrees north and east)\n"
    "  --import FILE   a Minor Planet Center one-line orbit file (minor planets or comets)\n"
    "                  into NAME.AST or NAME.CMT in the data directory, then exit; an existing\n"
    "                  file is never replaced:\n"
    "  --append        with --import: add the orbits to the existing file\n"
    "  --as NAME       with --import: write NAME.AST or NAME.CMT instead (1..8 letters, digits)\n"
    "  --version       the version\n"
    "  --help          this text\n";

// Returns the exit status so that a caller can report and leave in one statement.
int UsageError(std::FILE* err, const std::string& message) {
  std::fprintf(err, "lumen: %s (see lumen --help)\n", message.c_str());
  return 2;
}

// Both bounds are inclusive. v is written even on failure, so it counts only after true. The text
// must be used up to its end: "8x" stops at the x and is refused, and an empty text is caught by
// end == text.
bool NumberArgument(std::string_view option, const char* text, long long min, long long max, long long& v,
                    std::string& error) {
  // strtoll sets errno on overflow but never clears it; an old error would make a good number
  // fail.
  errno = 0;
  char* end = nullptr;
  v = std::strtoll(text, &end, 10);
  if (errno == 0 && end != text && *end == '\0' && v >= min && v <= max) return true;
  error = std::string(option) + " needs a whole number " + std::to_string(min) + ".." + std::to_string(max) +
          ", not " + platform::Quote(text);
  return false;
}

// Reads exactly count digits from position at, without a sign; more characters may follow, which
// the caller has to check. A position past the end gives false, so callers need no length test
// first. v may hold a partial number after false.
bool Digits(const std::string& text, size_t at, size_t count, int32_t& v) {
  if (at + count > text.size()) return false;
  v = 0;
  for (size_t i = at; i < at + count; ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    v = v * 10 + (text[i] - '0');
  }
  return true;
}

}  // namespace


// The request is written only after every check, so a refused text leaves it as it was. Example:
// "-0044-03-15T12:30Z" loses its Z, the minus moves the year to position 1, the month is read at
// 6, the day at 9 and the time from 11, giving year -44 and 45000 seconds of the day.
bool ParseStartDate(const std::string& whole, StartRequest& r) {
  std::string text = whole;
  const bool ut = !text.empty() && (text.back() == 'Z' || text.back() == 'z');
  if (ut) text.pop_back();
  const bool negative = !text.empty() && text[0] == '-';
  const size_t y = negative ? 1 : 0;
  int32_t year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  // The length test stands before the separators are indexed; it covers the whole date part, ten
  // characters after the sign.
  if (!Digits(text, y, 4, year) || text.size() < y + 10 || text[y + 4] != '-' || !Digits(text, y + 5, 2, month) ||
      text[y + 7] != '-' || !Digits(text, y + 8, 2, day))
    return false;
  size_t at = y + 10;
  // A date that ends here keeps hour, minute and second at 0, which is midnight.
  if (at < text.size()) {
    if ((text[at] != 'T' && text[at] != ' ') || !Digits(text, at + 1, 2, hour) || at + 3 >= text.size() ||
        text[at + 3] != ':' || !Digits(text, at + 4, 2, minute))
      return false;
    at += 6;
    // Whatever follows the minutes must be a colon, two digits and then the end. The position
    // moves on inside the condition, after the digits are read, so "12:30:155" fails on its last
    // digit.
    if (at < text.size() && (text[at] != ':' || !Digits(text, at + 1, 2, second) || (at += 3) != text.size()))
      return false;
    if (at != text.size()) return false;
  }
  // The sign has to be applied before DateValid, which judges the day within that year.
  if (negative) year = -year;
  if (hour > 23 || minute > 59 || second > 59 || !DateValid(month, day, year)) return false;
  r.dateGiven = true;
  r.year = year;
  r.month = month;
  r.day = day;
  r.secondsOfDay = hour * 3600 + minute * 60 + second;
  // False means just that no Z was written. Whether the site has a zone is not known yet, as --tz
  // or --site may still follow.
  r.dateIsUt = ut;
  return true;
}

int ParseCommandLine(int argc, char** argv, platform::PlatformOptions& options, bool& dataGiven,
                     std::string& recordFile, StartRequest& start, std::FILE* out, std::FILE* err) {
  // Only this flag is reset; options, recordFile and start keep what the caller put in them unless
  // an option overwrites it.
  dataGiven = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    const bool hasValue = i + 1 < argc;
    const std::string shown = platform::Quote(arg);
    std::string error;
    long long n = 0;
    // Takes the next argument as the value and steps i past it, so the loop does not read it as an
    // option. After true, n lies within the bounds, which makes the narrowing casts below
    // lossless.
    auto number = [&](long long min, long long max) {
      if (!hasValue) {
        error = std::string(arg) + " needs a value";
        return false;
      }
      return NumberArgument(arg, argv[++i], min, max, n, error);
    };
    if (arg == "--help" || arg == "-h") {
      std::fputs(kUsage, out);
      return 0;
    } else if (arg == "--version") {
      std::fprintf(out, "lumen %s\n", LUMEN_VERSION);
      return 0;
    } else if (arg == "--ephemeris") {
      // A --data given before it is where --minor looks for the element files.
      if (dataGiven) SetEphemerisDataDirectory(options.dataDir);
      // The tool parses everything after this option itself, and this loop never sees it. A
      // --precise or --exact-orbits given earlier still holds there, because the tool reads the
      // same shared flags; an earlier --site is not passed on.
      return RunEphemerisTool(argc - i - 1, argv + i + 1, out, err);
    } else if (arg == "--precise") {
      precise.precisePlanets = true;
    } else if (arg == "--exact-orbits") {
      integrator.exactOrbits = true;
    } else if (arg == "--legible") {
      screenLayer.legible = true;
    } else if (arg == "--no-script") {
      scriptPlayer.scriptWanted = false;
    } else if (arg == "--data" || arg == "--replay" || arg == "--record" || arg == "--shots") {
      if (!hasValue) return UsageError(err, std::string(arg) + " needs a value");
      // The next argument is taken whatever it looks like: "--data --ega" names a directory
      // "--ega".
      const char* v = argv[++i];
      if (arg == "--data") {
        options.dataDir = v;
        dataGiven = true;
      } else if (arg == "--record") {
        recordFile = v;
      } else if (arg == "--shots") {
        options.shotsDir = v;
      } else {
        options.replayFile = v;
        // The check after the loop takes an empty name to mean that no replay was asked for, so an
        // empty one is refused here.
        if (options.replayFile.empty()) return UsageError(err, "--replay needs a file name");
      }
    } else if (arg == "--ega") {
      options.ega = true;
    } else if (arg == "--no-mouse") {
      options.noMouse = true;
    } else if (arg == "--scale") {
      if (!number(1, 8)) return UsageError(err, error);
      options.scale = static_cast<int>(n);
    } else if (arg == "--fullscreen") {
      options.fullscreen = true;
    } else if (arg == "--speed") {
      if (!number(0, 10000000)) return UsageError(err, error);
      options.speed = static_cast<int>(n);
    } else if (arg == "--seed") {
      if (!number(0, 4294967295LL)) return UsageError(err, error);
      options.seed = static_cast<uint32_t>(n);
      // 0 is a valid seed, so the value alone could not tell whether one was given.
      options.seedGiven = true;
    } else if (arg == "--headless") {
      options.headless = true;
    } else if (arg == "--now") {
      start.now = true;
    } else if (arg == "--date" || arg == "--tz" || arg == "--site") {
      if (!hasValue) return UsageError(err, std::string(arg) + " needs a value");
      const std::string v = argv[++i];
      if (arg == "--date") {
        if (!ParseStartDate(v, start))
          return UsageError(err, "--date needs YYYY-MM-DD[THH:MM[:SS]] (years -4680..9999), not " + platform::Quote(v));
      } else if (arg == "--tz") {
        // Loaded just to refuse an unknown zone at once, with the reason; the loaded zone is
        // dropped and its name kept.
        TimeZone zone;
        std::string reason;
        if (!LoadTimeZone(v, zone, reason)) return UsageError(err, "--tz " + platform::Quote(v) + ": " + reason);
        start.zone = v;
      } else {
        if (v.empty()) return UsageError(err, "--site needs a place or LAT,LONG");
        start.site = v;
      }
    } else if (arg == "--ground") {
      start.ground = true;
    } else {
      return UsageError(err, "unknown option " + shown);
    }
  }
  // Checked after the loop so that the two options may come in either order.
  if (!options.replayFile.empty() && !options.headless) return UsageError(err, "--replay needs --headless");
  if (start.now && start.dateGiven) return UsageError(err, "--now and --date name two instants: give one");
  // The clock is read only now because --headless, which decides whether the fixed instant
  // applies, may come after --now.
  if (start.now) {
    start.nowSeconds = static_cast<int64_t>(std::time(nullptr));
    const char* fixed = options.headless ? std::getenv(kFixedNowVariable) : nullptr;
    if (fixed != nullptr) {
      long long v = 0;
      std::string error;
      // A bad value in the variable ends the run instead of falling back to the system clock, so a
      // test cannot run at another instant unnoticed.
      if (!NumberArgument(kFixedNowVariable, fixed, -140000000000LL, 253402300799LL, v, error)) return UsageError(err, error);
      start.nowSeconds = v;
    }
  }
  // Differs from 0 and 2, the statuses that end the run.
  return kCommandLineGoOn;
}
