// Comet and asteroid element files (CMT, AST) and the list of loaded minor bodies.
//
// Line 1 of a file is its title. Every further line is one body or a comment (a line whose
// first character is "#" or "*", or a blank line):
//   columns 1-15  the display name (its first word, at most 12 characters)
//   then, separated by blanks:
//     q or a   comet: perihelion distance q; asteroid: semi-major axis a (au)
//     e        eccentricity (0 <= e < 1)
//     i        inclination (degrees, 0..180)
//     node     longitude of the ascending node (degrees, J2000 ecliptic)
//     peri     argument of perihelion (degrees)
//     T        time of perihelion: a Julian day (TT), or a date number yyyy.mmddff
//     H        absolute magnitude (comets: total magnitude M1; 0 when unknown)
//   the rest of the line, trimmed: the alternative name (at most 12 characters), and last,
//   optionally, "@" and the elements' epoch, a Julian day (TT): "@2449480.5". Without it the
//   elements are taken as osculating at whatever date the body is taken into the simulation.
#pragma once

#include <string>
#include <string_view>

#include "spaceview/minor_list.h"
#include "state/state.h"

struct ElementLine {
  std::string name, altName;
  MinorElementRecord record{};
  MinorOrbit orbit{};  // the same in double, with the epoch (0 = none given)
};

enum class LineKind { kBody, kComment, kError };

// One line of a CMT or AST file (not the title). kError with the reason in error.
LineKind ParseElementLine(std::string_view line, ElementLine& out, std::string& error);

// The orbital period in years of a record (comet: from q and e; asteroid: from a).
double ElementPeriodYears(const MinorElementRecord& r, bool comet);

// The line's body added to the simulation (see AddMinorBody).
int AddMinorBody(const ElementLine& line, bool comet);
