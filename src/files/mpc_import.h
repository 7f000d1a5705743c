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

// Converts the file at path; messages (the refused lines with their numbers, the result) go
// to report. Returns the exit status: 0 when the file was written, 2 otherwise.
int ImportMpcFile(const std::string& path, std::FILE* report);
