// The whole program under the headless harness: start-up, then a simulated day of the main
// loop at the start-up pace, seen through the harness's state lines.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "platform/png_image.h"

namespace {

using StateLines = std::map<std::string, std::string>;

// Splits each line at its first '=', so a value may itself contain one; lines without it are
// dropped. A file that cannot be opened gives an empty map, which the caller has to check for.
StateLines ReadState(const std::string& path) {
  StateLines lines;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) {
    const size_t eq = line.find('=');
    if (eq != std::string::npos) lines[line.substr(0, eq)] = line.substr(eq + 1);
  }
  return lines;
}

// A missing name is reported here and yields NaN, so that the test goes on and comparisons with
// the result fail too instead of passing by chance.
double Number(const StateLines& s, const std::string& name) {
  const auto it = s.find(name);
  if (it == s.end()) {
    ADD_FAILURE() << "no state line " << name;
    return NAN;
  }
  return std::stod(it->second);
}

// Brings the atan2 result from -180..180 to 0..360 degrees. A difference of two such values is the
// true motion only while they lie on the same side of zero: from 359.5 to 0.5 it would be -359.
double EarthLongitude(const StateLines& s) {
  double lon = std::atan2(Number(s, "planetY[3]"), Number(s, "planetX[3]")) * 180 / M_PI;
  return lon < 0 ? lon + 360 : lon;
}

// Runs the built program through the shell with a replay script and compares the state written
// after the first pass with the state 2400 passes later. At 36 s a step that is 86400 s, exactly
// one day.
TEST(StartupReplay, OneDayAtTheStartPaceMovesTheDateAndTheEarth) {
  const std::string dir = std::string(LUMEN_TEST_OUTPUT_DIR) + "/startup_replay";
  std::filesystem::create_directories(dir);
  const std::string replay = dir + "/one_day.replay";
  {
    // The inner block closes the stream, so the script is completely on disk before the program
    // opens it.
    std::ofstream out(replay);
    out << "# start-up, one pass, then 2400 passes: one day at 36 s a step\n"
        << "steps 1\nstate " << dir << "/before.txt\n"
        << "steps 2400\nstate " << dir << "/after.txt\nquit\n";
  }
  const std::string command = std::string("'") + LUMEN_BINARY + "' --headless --no-script --data '" + LUMEN_SOURCE_DIR +
                              "/share' --replay '" + replay + "' > '" + dir + "/output.txt' 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  const StateLines before = ReadState(dir + "/before.txt");
  const StateLines after = ReadState(dir + "/after.txt");
  ASSERT_FALSE(before.empty());
  ASSERT_FALSE(after.empty());

  EXPECT_EQ(before.at("intervalIndex"), "7");
  EXPECT_EQ(before.at("ticksPerDay"), "2400");
  EXPECT_EQ(before.at("baseYear"), "1991");
  EXPECT_EQ(before.at("month"), "1");
  EXPECT_EQ(before.at("day"), "1");
  EXPECT_EQ(Number(after, "timeTicks") - Number(before, "timeTicks"), 2400);
  EXPECT_EQ(after.at("month"), "1");
  EXPECT_EQ(after.at("day"), "2");
  EXPECT_EQ(Number(after, "dayOfYear") - Number(before, "dayOfYear"), 1);
  // Early January, near perihelion: the Earth moves 1.02 degrees a day.
  const double moved = EarthLongitude(after) - EarthLongitude(before);
  EXPECT_GT(moved, 1.00);
  EXPECT_LT(moved, 1.04);
  for (int i = 1; i <= 9; ++i) EXPECT_EQ(after.at("planetOn[" + std::to_string(i) + "]"), "1") << i;
}

TEST(StartupReplay, TheOrbitsAreVisibleAfterStartUpOnBothDisplays) {
  const std::string dir = std::string(LUMEN_TEST_OUTPUT_DIR) + "/startup_replay";
  std::filesystem::create_directories(dir);
  for (const std::string display : {"", "--ega"}) {
    const std::string name = display.empty() ? "vga" : "ega";
    const std::string replay = dir + "/first_view_" + name + ".replay";
    const std::string shot = dir + "/first_view_" + name + ".png";
    {
      std::ofstream out(replay);
      out << "steps 1\nshot " << shot << "\nquit\n";
    }
    // For the VGA run the display option is empty and leaves only an extra space, which the shell
    // ignores.
    const std::string command = std::string("'") + LUMEN_BINARY + "' --headless --no-script " + display + " --data '" +
                                LUMEN_SOURCE_DIR + "/share' --replay '" + replay + "' > '" + dir +
                                "/output_" + name + ".txt' 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    platform::IndexedImage image;
    ASSERT_TRUE(platform::ReadIndexedPng(shot, image)) << shot;
    // The orbits are drawn in colour 1, the colour of the sky lines.
    size_t orbitPixels = 0;
    // Adds 1 for each pixel whose palette index is 1. This counts indices, not visible colour, so
    // the palette has to be checked separately.
    for (uint8_t i : image.indices) orbitPixels += i == 1;
    EXPECT_GT(orbitPixels, 500u) << name;
    ASSERT_GE(image.palette.size(), 6u);
    // The palette holds three bytes per colour, so colour 1 occupies bytes 3 to 5, which is why at
    // least 6 are required above. Orbits drawn in a black colour 1 would pass the pixel count and
    // still be invisible.
    EXPECT_GT(image.palette[3] + image.palette[4] + image.palette[5], 60) << name << ": colour 1 is black";
  }
}

}  // namespace
