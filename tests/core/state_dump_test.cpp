/*
 * Checks the text form of the simulation state, one name=value line per field. The tests reset the
 * global state, set some fields, let WriteStateDump write to a temporary file and read the lines
 * back. One test looks at the names and their order, the other at the printed values and the index
 * ranges of the arrays.
 */
#include "core/state_dump.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "state/state.h"

namespace {

// The rewind is needed because writing leaves the position at the end of the file. A line longer
// than the buffer would come back as two entries.
std::vector<std::string> Dump() {
  std::FILE* f = std::tmpfile();
  WriteStateDump(f);
  std::rewind(f);
  std::vector<std::string> lines;
  char buffer[512];
  while (std::fgets(buffer, sizeof buffer, f) != nullptr) {
    std::string line(buffer);
    if (!line.empty() && line.back() == '\n') line.pop_back();
    lines.push_back(line);
  }
  std::fclose(f);
  return lines;
}

std::map<std::string, std::string> ByName(const std::vector<std::string>& lines) {
  std::map<std::string, std::string> values;
  for (const std::string& line : lines) {
    const size_t eq = line.find('=');
    values[line.substr(0, eq)] = eq == std::string::npos ? "" : line.substr(eq + 1);
  }
  return values;
}

TEST(StateDump, EveryLineIsNameEqualsValueInAFixedOrder) {
  ResetSimulationState();
  const std::vector<std::string> first = Dump();
  // Changed values must not add, drop or move a line: the two dumps are compared by name only,
  // position by position.
  state.timeTicks = 123;
  state.planetX[4] = -1.5;
  const std::vector<std::string> second = Dump();
  ASSERT_EQ(first.size(), second.size());
  for (size_t k = 0; k < first.size(); ++k) {
    ASSERT_NE(first[k].find('='), std::string::npos) << first[k];
    EXPECT_EQ(first[k].substr(0, first[k].find('=')), second[k].substr(0, second[k].find('='))) << k;
  }
  // The map keeps one entry per name, so a repeated name would make it smaller than the list.
  EXPECT_EQ(ByName(first).size(), first.size()) << "a name appears twice";
}

TEST(StateDump, FieldsUnderTheSystemsNames) {
  ResetSimulationState();
  state.intervalIndex = -13;
  state.stepSize = -0.01f;
  state.timeTicks = 1000000006;
  state.baseYear = 1994;
  state.month = 3;
  state.day = 7;
  state.skyMode = true;
  state.fieldScale = 16.0f;
  state.planetX[3] = -25.702045851619964;
  state.planetOn[9] = false;
  state.satVZ[0] = 1e-6;
  state.minorCount = 1;
  // The length decides how much of the name is printed: six characters are stored, but only
  // "Halle" may appear.
  state.minorName[1].length = 5;
  const char name[] = "Halley";
  for (int k = 0; k < 6; ++k) state.minorName[1].chars[k] = name[k];
  const auto values = ByName(Dump());
  // Floats appear with nine significant digits and doubles with seventeen, enough to read back the
  // same value. That is why -0.01f shows as -0.00999999978 and 1e-6 as 9.9999999999999995e-07.
  const std::map<std::string, std::string> expected = {
      {"intervalIndex", "-13"},       {"stepSize", "-0.00999999978"},
      {"timeTicks", "1000000006"},    {"baseYear", "1994"},
      {"month", "3"},                 {"day", "7"},
      {"skyMode", "1"},               {"planetMode", "0"},
      {"fieldScale", "16"},           {"viewMode", "1"},
      {"planetX[3]", "-25.702045851619964"},
      {"planetOn[9]", "0"},           {"planetOn[1]", "1"},
      {"satVZ[0]", "9.9999999999999995e-07"},
      {"minorCount", "1"},            {"minorName[1]", "Halle"},
      {"maxSubSteps", "50"},          {"hourlyPaceLimit", "13"},
      {"homePlanet", "3"},            {"applyDeltaT", "1"},
  };
  for (const auto& [key, value] : expected) {
    ASSERT_TRUE(values.count(key)) << key;
    EXPECT_EQ(values.at(key), value) << key;
  }
  // The body arrays over their whole index ranges.
  EXPECT_TRUE(values.count("satX[20]"));
  EXPECT_TRUE(values.count("minorVZ[20]"));
  EXPECT_FALSE(values.count("planetX[0]"));
  EXPECT_FALSE(values.count("planetX[10]"));
}

}  // namespace
