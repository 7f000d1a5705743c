// The command line: platform options, or the ephemeris tool. Parsed without leaving the
// process, so that tests and the fuzzer can reach every path.
#pragma once

#include <cstdio>
#include <string>

#include "platform/backend.h"

// Go on and start the program.
constexpr int kCommandLineGoOn = -1;

// Fills options from argv[1..argc). Answers kCommandLineGoOn, or the exit status when the
// run ends here: 0 after --help or --version (their text on out), the ephemeris tool's
// status, or 2 with one line on err for an unknown option or a bad value. dataGiven tells
// whether --data was given; recordFile is --record's file (empty without it).
int ParseCommandLine(int argc, char** argv, platform::PlatformOptions& options, bool& dataGiven,
                     std::string& recordFile, std::FILE* out, std::FILE* err);
