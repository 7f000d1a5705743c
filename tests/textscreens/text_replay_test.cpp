// The text screens played whole by the headless harness. Each tests/replay/text/text_NAME.replay
// has a text_NAME.expected beside it:
//   screen SHOT            SHOT.txt written by the replay equals tests/replay/text/text_NAME/SHOT.txt
//   same A B               the pictures A.png and B.png written by the replay are equal
//   golden SHOT            SHOT.png written by the replay matches tests/fixtures/golden/text_NAME_SHOT.png
//   same_state A B F...    the fields F of the state files A and B are equal
//   STATE name=value       the line is in the state file STATE
// "@OUT@" in a replay stands for the directory the files go to. A screen that differs is
// written beside the expected one as SHOT.actual.txt.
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
  ASSERT_EQ(run.status, 0) << run.err;

  std::istringstream expected(ReadWhole(source / ("text_" + name + ".expected")));
  std::map<std::string, std::map<std::string, std::string>> states;
  auto state = [&](const std::string& file) -> const std::map<std::string, std::string>& {
    if (!states.count(file)) states[file] = ReadState(out / (file + ".state"));
    return states[file];
  };
  std::string line;
  while (std::getline(expected, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream words(line);
    std::string first, second;
    words >> first;
    if (first == "screen") {
      words >> second;
      const fs::path shown = out / (second + ".txt"), want = screens / (second + ".txt");
      ASSERT_TRUE(fs::exists(shown)) << "no screen " << second;
      const std::string actual = ReadWhole(shown);
      if (actual != ReadWhole(want)) {
        std::ofstream(screens / (second + ".actual.txt"), std::ios::binary) << actual;
        ADD_FAILURE() << "screen " << second << " differs from " << want << ":\n" << actual;
      }
      continue;
    }
    if (first == "same") {
      std::string a, b;
      words >> a >> b;
      platform::IndexedImage ia, ib;
      std::string error;
      ASSERT_TRUE(platform::ReadIndexedPng((out / (a + ".png")).string(), ia, &error)) << error;
      ASSERT_TRUE(platform::ReadIndexedPng((out / (b + ".png")).string(), ib, &error)) << error;
      EXPECT_EQ(ia.width, ib.width);
      EXPECT_EQ(ia.height, ib.height);
      EXPECT_TRUE(ia.indices == ib.indices) << a << " and " << b << " differ";
      EXPECT_TRUE(ia.palette == ib.palette) << "the colours of " << a << " and " << b << " differ";
      continue;
    }
    if (first == "golden") {
      words >> second;
      EXPECT_MATCHES_GOLDEN((out / (second + ".png")).string(), golden::GoldenPath("text_" + runName + "_" + second + ".png"));
      continue;
    }
    if (first == "same_state") {
      std::string a, b, field;
      words >> a >> b;
      while (words >> field) {
        ASSERT_TRUE(state(a).count(field)) << a << ": no " << field;
        EXPECT_EQ(state(a).at(field), state(b).count(field) ? state(b).at(field) : "") << field;
      }
      continue;
    }
    std::string rest;
    std::getline(words >> std::ws, rest);
    const size_t eq = rest.find('=');
    ASSERT_NE(eq, std::string::npos) << line;
    const auto& values = state(first);
    const auto it = values.find(rest.substr(0, eq));
    ASSERT_NE(it, values.end()) << first << ": no line " << rest.substr(0, eq);
    EXPECT_EQ(it->second, rest.substr(eq + 1)) << first << ": " << rest.substr(0, eq);
  }
}

INSTANTIATE_TEST_SUITE_P(Paths, TextReplay, ::testing::Values("access", "access_ega", "access_nomouse", "centred", "drift",
                                                                "help", "julian", "nohelp"),
                         [](const auto& info) { return info.param; });

}  // namespace
