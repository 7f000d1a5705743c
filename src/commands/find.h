// "Find": a short text resolved by substring tests against fixed tables (the zenith, a
// compass direction, a planet, the Moon, the Sun, a loaded comet or asteroid, a named star,
// a constellation, a Messier or deep-sky object) and the view aimed there. The words FIX
// (track), STOP (hold date), TEST (keep the palette), HOR (horizon) and THE change what it does.
#pragma once

#include <string>
#include <string_view>

#include "commands/dispatch.h"

void FindObject(std::string_view text);

// What the keyword pass leaves: the search text, its code (first three characters) and the
// number of the last keyword found (0 none, 1 FIX, 2 STOP, 3 TEST, 4 HOR, 5 THE).
struct FindWords {
  std::string s, code;
  int keyword = 0;
};
FindWords SplitFindWords(std::string_view text);

// The planet code's body (1..9 a planet, 10 the Moon, 11 the Sun), 0 when none.
int FindPlanetCode(const std::string& code);
// The constellation (1..88) of a code, 0 when none.
int FindConstellationCode(const std::string& code);
// Azimuth in degrees of a compass word (north for a word not in the tables).
int FindCompassAzimuth(const std::string& s);
// Deep-sky class 0..8 and the catalogue number of a code such as M31 or GC5; false when the
// text is not one.
bool FindDeepSkyCode(const std::string& s, int& deepClass, int& number);
// The loaded comets and asteroids whose upper-cased name begins with s; `first` the first.
int CountMinorMatches(const std::string& s, int& first);
