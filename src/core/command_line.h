// The command line: platform options, or the ephemeris tool. Parsed without leaving the
// process, so that tests and the fuzzer can reach every path.
#pragma once

#include <cstdio>
#include <string>

#include "platform/backend.h"

// Where and when the run starts, from the command line (kept across ResetRecords).
struct StartRequest {
  bool now = false;          // --now: the clock's instant
  int64_t nowSeconds = 0;    // that instant, UT seconds since 1970
  bool dateGiven = false;    // --date
  int32_t year = 0, month = 0, day = 0, secondsOfDay = 0;
  bool dateIsUt = false;     // "Z" at the end, or no zone: the date is UT
  std::string zone;          // --tz
  std::string site;          // --site as given: "lat,long" or a place's name
  bool siteGiven = false;    // the site below, from --site (ResolveStartSite)
  int16_t siteLatitude = 0, siteLongitude = 0;  // tenths of a degree
  std::string siteZone;      // the place's zone (--tz goes before it)
  bool ground = false;       // --ground
};

// The fixed clock of the harness: with --headless, --now reads this variable (UT seconds since
// 1970) instead of the system clock, so that a test knows the instant.
constexpr const char* kFixedNowVariable = "LUMEN_FIXED_NOW";

// Reads "YYYY-MM-DD[THH:MM[:SS]][Z]" into the request; false when it is not such a text or
// not a date of the calendar.
bool ParseStartDate(const std::string& text, StartRequest& request);

// Go on and start the program.
constexpr int kCommandLineGoOn = -1;

// Fills options from argv[1..argc). Answers kCommandLineGoOn, or the exit status when the
// run ends here: 0 after --help or --version (their text on out), the ephemeris tool's
// status, or 2 with one line on err for an unknown option or a bad value. dataGiven tells
// whether --data was given; recordFile is --record's file (empty without it); start gets the
// start's instant, site, zone and ground.
int ParseCommandLine(int argc, char** argv, platform::PlatformOptions& options, bool& dataGiven,
                     std::string& recordFile, StartRequest& start, std::FILE* out, std::FILE* err);
