// The planet-centred views as the user reaches them, played by the headless harness. Each
// tests/replay/planet/planet_NAME.replay has a planet_NAME.expected beside it in the words of
// support/expected_file.h; its golden pictures are planet_RUN_SHOT.png. "@OUT@" in a replay
// stands for the directory the files go to.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "platform/run_lumen.h"
#include "support/expected_file.h"

namespace {

namespace fs = std::filesystem;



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
  expected::Run r;
  r.out = out;
  r.goldenPrefix = "planet_" + runName + "_";
  r.result = run;
  expected::Check(expected::Read(source / ("planet_" + name + ".expected")), r);
}

INSTANTIATE_TEST_SUITE_P(Paths, PlanetReplay, ::testing::Values("jupiter", "systems", "select", "systems_ega", "crescents", "crescents_ega", "labels", "iapetus", "legible"),
                         [](const auto& info) { return info.param; });

}  // namespace
