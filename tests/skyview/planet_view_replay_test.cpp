// The planet-centred views as the user reaches them, played by the headless harness. Each
// tests/replay/planet/planet_NAME.replay has a planet_NAME.expected beside it:
//   STATE name=value   the line must be in the state file STATE written by the replay
//   screen SHOT        the whole of SHOT.png matches the golden picture planet_NAME_SHOT.png
//   same A B           the view (all but the bar's 23 rows) of A.png and B.png are equal
//   differ A B         ... and differ
// "@OUT@" in a replay stands for the directory the files go to.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "platform/png_image.h"
#include "platform/run_lumen.h"
#include "support/golden.h"
#include "support/replay_files.h"

namespace {

namespace fs = std::filesystem;



// The view of a shot: its rows above the menu bar.
std::string ViewRows(const fs::path& png) {
  platform::IndexedImage image;
  std::string error;
  if (!platform::ReadIndexedPng(png.string(), image, &error)) return "unreadable: " + error;
  const size_t rows = image.height > 23 ? image.height - 23 : 0;
  return std::string(image.indices.begin(), image.indices.begin() + static_cast<long>(rows * image.width));
}

class PlanetReplay : public ::testing::TestWithParam<std::string> {};

TEST_P(PlanetReplay, AsExpected) {
  // NAME_ega: the same path on the 640x350 screen with two pages (composed hidden, then shown).
  std::string name = GetParam();
  const std::string runName = name;
  const bool ega = name.size() > 4 && name.compare(name.size() - 4, 4, "_ega") == 0;
  if (ega) name.resize(name.size() - 4);
  const fs::path source = fs::path(LUMEN_SOURCE_DIR) / "tests" / "replay" / "planet";
  const fs::path out = fs::path(LUMEN_TEST_OUTPUT_DIR) / "planet_replay" / runName;
  fs::remove_all(out);
  fs::create_directories(out);
  const std::string replay = WriteReplay("planet_" + runName + ".replay",
                                         WithOut(ReadWhole(source / ("planet_" + name + ".replay")), out.string()));
  const std::string data = (fs::path(LUMEN_SOURCE_DIR) / "share").string();
  const LumenRun run = RunLumen("--data '" + data + "'" + (ega ? " --ega" : "") + " --headless --replay '" + replay + "'",
                                "planet_" + runName);
  ASSERT_EQ(run.status, 0) << run.err;

  std::istringstream expected(ReadWhole(source / ("planet_" + name + ".expected")));
  StateFiles states;
  std::string line;
  int checks = 0;
  while (std::getline(expected, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream words(line);
    std::string file, rest;
    words >> file;
    std::getline(words >> std::ws, rest);
    ++checks;
    if (file == "screen") {
      EXPECT_MATCHES_GOLDEN((out / (rest + ".png")).string(), golden::GoldenPath("planet_" + runName + "_" + rest + ".png"));
      continue;
    }
    if (file == "same" || file == "differ") {
      std::istringstream pair(rest);
      std::string a, b;
      pair >> a >> b;
      const std::string va = ViewRows(out / (a + ".png")), vb = ViewRows(out / (b + ".png"));
      ASSERT_FALSE(va.empty()) << a;
      if (file == "same") EXPECT_TRUE(va == vb) << a << " and " << b << " differ";
      else EXPECT_FALSE(va == vb) << a << " and " << b << " are the same";
      continue;
    }
    ExpectStateLine(states, out, file, rest, run.err);
  }
  EXPECT_GT(checks, 0);
}

INSTANTIATE_TEST_SUITE_P(Paths, PlanetReplay, ::testing::Values("jupiter", "systems", "select", "systems_ega", "crescents", "crescents_ega", "labels"),
                         [](const auto& info) { return info.param; });

}  // namespace
