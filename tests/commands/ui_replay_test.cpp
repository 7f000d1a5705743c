// Whole user paths through the bar, the menus, the view modes and the date line, played by
// the headless harness. Every tests/replay/ui_NAME.replay runs, with the ui_NAME.expected
// beside it (a replay without one, or the other way round, fails), in each display of its
// variants line: a test NAME or NAME_V (plain: 640x480 with a mouse, ega: 640x350 with two
// pages, nomouse, ega_nomouse). The expected words are those of support/expected_file.h;
// golden pictures are ui_replay_RUN_SHOT.png. "@OUT@" in a replay stands for the directory
// the state files go to.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/run_lumen.h"
#include "support/expected_file.h"

namespace {

namespace fs = std::filesystem;



class UiReplay : public ::testing::TestWithParam<std::string> {};

TEST_P(UiReplay, StateLinesAsExpected) {
  // NAME_ega: the same path on the 640x350 screen with two pages; NAME_nomouse: without a mouse.
  std::string name = GetParam();
  ASSERT_NE(name.rfind("unpaired_", 0), 0u) << "tests/replay/" << name.substr(9) << ": a .replay needs its .expected and the other way round";
  ASSERT_NE(name.rfind("bad_variant_", 0), 0u) << name << ": the variants are plain, ega, nomouse, ega_nomouse";
  auto suffix = [&name](const std::string& s) {
    if (name.size() <= s.size() || name.compare(name.size() - s.size(), s.size(), s) != 0) return false;
    name.resize(name.size() - s.size());
    return true;
  };
  const std::string runName = name;
  const bool noMouse = suffix("_nomouse");
  const bool ega = suffix("_ega");
  const fs::path source = fs::path(LUMEN_SOURCE_DIR) / "tests" / "replay";
  const fs::path out = fs::path(LUMEN_TEST_OUTPUT_DIR) / "ui_replay" / runName;
  fs::remove_all(out);
  fs::create_directories(out);
  const std::string replay = WriteReplay("ui_" + runName + ".replay",
                                         WithOut(ReadWhole(source / ("ui_" + name + ".replay")), out.string()));
  const std::string data = (fs::path(LUMEN_SOURCE_DIR) / "share").string();
  const LumenRun run = RunLumen("--data '" + data + "'" + (ega ? " --ega" : "") + (noMouse ? " --no-mouse" : "") + " --headless --replay '" + replay + "'",
                                "ui_" + runName);

  expected::Run r;
  r.out = out;
  r.goldenPrefix = "ui_replay_" + runName + "_";
  r.result = run;
  expected::Check(expected::Read(source / ("ui_" + name + ".expected")), r);
}

// The runs of tests/replay/: NAME for the plain display, NAME_V for the others.
std::vector<std::string> ReplayRuns() {
  const fs::path source = fs::path(LUMEN_SOURCE_DIR) / "tests" / "replay";
  std::vector<std::string> runs;
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(source)) files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  for (const fs::path& p : files) {
    const std::string stem = p.stem().string();
    const bool replay = p.extension() == ".replay", expected = p.extension() == ".expected";
    if (!replay && !expected) continue;
    // A lone file makes a run that fails, so that it cannot be overlooked.
    const bool paired = fs::exists(source / (stem + (replay ? ".expected" : ".replay")));
    if (!paired) runs.push_back("unpaired_" + stem);
    if (!paired || replay) continue;
    const std::string name = stem.rfind("ui_", 0) == 0 ? stem.substr(3) : stem;
    const std::vector<std::string> variants = expected::Read(p).variants;
    if (variants.empty()) runs.push_back("bad_variant_none_in_" + name);
    for (const std::string& v : variants) {
      if (v == "plain") runs.push_back(name);
      else if (v == "ega" || v == "nomouse" || v == "ega_nomouse") runs.push_back(name + "_" + v);
      else runs.push_back("bad_variant_" + v + "_in_" + name);
    }
  }
  return runs;
}

INSTANTIATE_TEST_SUITE_P(Paths, UiReplay, ::testing::ValuesIn(ReplayRuns()),
                         [](const auto& info) { return info.param; });

}  // namespace
