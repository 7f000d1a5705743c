// Find's word handling: keywords cut out of the text, the compass and code tables, the
// deep-sky codes and the names of loaded comets and asteroids (the searches themselves are
// played whole in tests/replay/ui_find.replay).
#include <gtest/gtest.h>

#include <cstring>

#include "commands/find.h"
#include "state/state.h"

namespace {

// The text comes back in capitals without its leading blanks, and code is its first three
// characters, blanks included: "7 1994 " gives "7 1". A keyword is reported by number only when a
// space stands beside it. With both FIX (1) and HOR (4) in the text, both are cut and 4 is
// reported.
TEST(FindWords, KeywordsAreCutOutOfTheText) {
  struct Case {
    const char* text;
    const char* s;
    const char* code;
    int keyword;
  } cases[] = {
      {"zen", "ZEN", "ZEN", 0},          {"  mars fix ", "MARS ", "MAR", 1},
      {"HOR NE", "NE", "NE", 4},         {"NE HOR", "NE ", "NE ", 4},
      {"7 1994 STOP", "7 1994 ", "7 1", 2}, {"TEST X", "X", "X", 3},
      {"THE M31", "M31", "M31", 5},      {"STOP", "STOP", "STO", 0},  // no space: no keyword
      {"HOR", "HOR", "HOR", 0},          {"FIX HOR  NE", "NE", "NE", 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const FindWords w = SplitFindWords(c.text);
    EXPECT_EQ(w.s, c.s);
    EXPECT_EQ(w.code, c.code);
    EXPECT_EQ(w.keyword, c.keyword);
  }
}

// Zero is the azimuth of north and also the answer for text that matches nothing, so the value
// alone does not tell N from X. In the two code tables 0 means no match.
TEST(FindTables, CompassPlanetAndConstellationCodes) {
  struct Compass {
    const char* s;
    int azimuth;
  } compass[] = {{"N", 0}, {"E", 90}, {"S", 180}, {"W", 270}, {"NE", 45}, {"NE ", 45}, {"SE", 135},
                 {"SW", 225}, {"NW", 315}, {"X", 0}, {"", 0}, {"NORTH", 0}, {"WEST", 270}};
  for (const Compass& c : compass) EXPECT_EQ(FindCompassAzimuth(c.s), c.azimuth) << c.s;

  // ARM could be read across the joint of EAR and MAR if the codes stood in one run of letters, so
  // a match has to begin where a code begins.
  struct Code {
    const char* code;
    int k;
  } planets[] = {{"MER", 1}, {"EAR", 3}, {"PLU", 9}, {"MOO", 10}, {"SUN", 11}, {"ARM", 0}, {"", 0}, {"U", 0}};
  for (const Code& c : planets) EXPECT_EQ(FindPlanetCode(c.code), c.k) << c.code;

  Code constellations[] = {{"AND", 1}, {"ORI", 60}, {"CVN", 13}, {"VUL", 88}, {"VEL", 85},
                           {"NDA", 0}, {"XYZ", 0}, {"", 0}};
  for (const Code& c : constellations) EXPECT_EQ(FindConstellationCode(c.code), c.k) << c.code;
}

// Class 0 is a real class (M31), so only the returned bool tells a hit from a miss. The number
// must be present, above zero and within the class: M, M0 and M999 are refused, and MARS is not
// taken for an M code.
TEST(FindTables, DeepSkyCodes) {
  struct Case {
    const char* s;
    bool found;
    int deepClass, number;
  } cases[] = {{"M31", true, 0, 31},  {"GC5", true, 3, 5},   {"BG12", true, 1, 12}, {"XS3", true, 8, 3},
               {"M0X", false, 0, 0},  {"M", false, 0, 0},    {"M0", false, 0, 0},   {"GC", false, 0, 0},
               {"SG5", false, 0, 0},  {"M999", false, 0, 0}, {"MARS", false, 0, 0}, {"M31 ", true, 0, 31}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.s);
    int deepClass = -1, number = -1;
    EXPECT_EQ(FindDeepSkyCode(c.s, deepClass, number), c.found);
    if (c.found) {
      EXPECT_EQ(deepClass, c.deepClass);
      EXPECT_EQ(number, c.number);
    }
  }
}

// Only the length byte bounds the name, as no terminating zero is copied. The name must fit in
// chars.
void SetMinorName(int i, const char* name) {
  state.minorName[i].length = static_cast<uint8_t>(std::strlen(name));
  std::memcpy(state.minorName[i].chars.data(), name, std::strlen(name));
}

// Two loaded comets, Halley and Hale: HAL matches both, HALL only Halley.
TEST(FindMinorBodies, NamesBeginningWithTheText) {
  ResetSimulationState();
  state.minorCount = 2;
  SetMinorName(1, "Hale");
  SetMinorName(2, "Halley");
  // Names are stored in mixed case and searched in capitals. The lowest matching index goes to
  // first, and 0 when there is none; text longer than the name, such as HALLEYS, does not match.
  struct Case {
    const char* s;
    int matches, first;
  } cases[] = {{"HAL", 2, 1}, {"HALL", 1, 2}, {"HALE", 1, 1}, {"HALLEY", 1, 2}, {"HALLEYS", 0, 0}, {"X", 0, 0}};
  for (const Case& c : cases) {
    int first = -1;
    EXPECT_EQ(CountMinorMatches(c.s, first), c.matches) << c.s;
    EXPECT_EQ(first, c.first) << c.s;
  }
}

}  // namespace
