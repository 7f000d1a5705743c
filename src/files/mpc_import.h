// "lumen --import FILE": a file of the Minor Planet Center's one-line orbits (the MPCORB
// layout of minor planets or the layout of comets, as the MPC publishes them) becomes one of
// our element files, NAME.AST or NAME.CMT, in the data directory.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

enum class MpcLineKind { kAsteroid, kComet, kSkip, kError };

// One line of an MPC file as one of our element lines (see element_lists.h).
MpcLineKind ConvertMpcLine(std::string_view line, std::string& ourLine, std::string& error);

// Julian day (TT) of a calendar date of the Gregorian calendar, day with its fraction.
double CalendarJulianDay(int year, int month, double day);

// What --append and --as ask of an import.
struct ImportOptions {
  std::string as;       // the element file's name without extension; empty: from the input
  bool append = false;  // add the orbits to the element file when it exists
};

// Converts the regular file at path; messages (the refused lines with their numbers, the
// result) go to report. An existing element file is never replaced: without append it is
// refused and named. Returns the exit status: 0 when the file was written, 2 otherwise.
int ImportMpcFile(const std::string& path, std::FILE* report, const ImportOptions& options = {});
