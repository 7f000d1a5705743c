// The text screens played whole by the headless harness. Each tests/replay/text/text_NAME.replay
// has a text_NAME.expected beside it in the words of support/expected_file.h: its reference
// text screens are in tests/replay/text/text_NAME/, its golden pictures text_RUN_SHOT.png.
// "@OUT@" in a replay stands for the directory the files go to. A screen that differs is
// written beside the expected one as SHOT.actual.txt.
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



class TextReplay : public ::testing::TestWithParam<std::string> {};

TEST_P(TextReplay, ScreensAndStateAsExpected) {
  // NAME_ega: the same path on the 640x350 screen with two pages; NAME_nomouse: without a mouse.
  std::string name = GetParam();
  std::string options;
  for (const char* variant : {"_ega", "_nomouse"}) {
    const std::string suffix = variant;
    if (name.size() > suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0) {
      name.resize(name.size() - suffix.size());
      options += suffix == "_ega" ? " --ega" : " --no-mouse";
    }
  }
  const std::string runName = GetParam();
  const fs::path source = fs::path(LUMEN_SOURCE_DIR) / "tests" / "replay" / "text";
  const fs::path screens = source / ("text_" + name);
  const fs::path out = fs::path(LUMEN_TEST_OUTPUT_DIR) / "text_replay" / runName;
  fs::remove_all(out);
  fs::create_directories(out);
  const std::string replay =
      WriteReplay("text_" + runName + ".replay", WithOut(ReadWhole(source / ("text_" + name + ".replay")), out.string()));
  std::string data = (fs::path(LUMEN_SOURCE_DIR) / "share").string();
  if (name == "nohelp") {
    // The data directory without the manual: the catalogues only.
    const fs::path bare = fs::path(LUMEN_TEST_OUTPUT_DIR) / "text_replay" / "nohelp_data";
    fs::create_directories(bare);
    for (const char* file : {"STARBASE.I", "DSBASE.I"}) {
      fs::remove(bare / file);
      fs::copy_file(fs::path(data) / file, bare / file);
    }
    data = bare.string();
  }
  const LumenRun run = RunLumen("--data '" + data + "'" + options + " --headless --replay '" + replay + "'", "text_" + runName);
  expected::Run r;
  r.out = out;
  r.screens = screens;
  r.goldenPrefix = "text_" + runName + "_";
  r.result = run;
  expected::Check(expected::Read(source / ("text_" + name + ".expected")), r);
}

INSTANTIATE_TEST_SUITE_P(Paths, TextReplay, ::testing::Values("access", "access_ega", "access_nomouse", "centred", "drift",
                                                                "help", "help_search", "julian", "nohelp"),
                         [](const auto& info) { return info.param; });

}  // namespace
