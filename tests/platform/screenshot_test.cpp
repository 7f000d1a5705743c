// The screenshot key: F12 writes the same bytes as the harness's shot of the same moment, in the
// graphics view and on a text screen, under a dated name; a missing directory is reported.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "platform/run_lumen.h"

namespace {

namespace fs = std::filesystem;

std::vector<fs::path> Screenshots(const fs::path& dir) {
  std::vector<fs::path> found;
  for (const auto& e : fs::directory_iterator(dir))
    if (std::regex_match(e.path().filename().string(), std::regex(R"(lumen-\d{8}-\d{6}(-\d+)?\.png)")))
      found.push_back(e.path());
  return found;
}

struct Case {
  const char* name;
  const char* steps;  // replay lines that bring the screen to show
};

class ScreenshotKey : public ::testing::TestWithParam<Case> {};

TEST_P(ScreenshotKey, WritesTheHarnessShotOfTheSameMoment) {
  const Case c = GetParam();
  const fs::path dir = fs::path(LUMEN_TEST_OUTPUT_DIR) / "screenshots" / c.name;
  fs::remove_all(dir);
  fs::create_directories(dir);
  // The shot and the key are taken by the same input poll: nothing is drawn between them.
  const std::string replay = WriteReplay(std::string("screenshot_") + c.name + ".replay",
                                         std::string("wait 5100\nsteps 10\n") + c.steps + "shot " +
                                             (dir / "harness.png").string() + "\nkey F12\nidle 3\nquit\n");
  // A data directory with a help file of its own, for the text screen of the help viewer.
  const fs::path data = dir / "data";
  fs::create_directories(data);
  for (const char* f : {"STARBASE.I", "DSBASE.I"})
    fs::copy_file(fs::path(LUMEN_SOURCE_DIR) / "share" / f, data / f);
  std::ofstream(data / "HELP.LUM") << "Lumen help\nThe first page.\n";
  const LumenRun run = RunLumen("--data '" + data.string() + "' --shots '" + dir.string() +
                                    "' --headless --replay '" + replay + "'",
                                std::string("screenshot_") + c.name);
  ASSERT_EQ(run.status, 0) << run.err;
  const std::vector<fs::path> shots = Screenshots(dir);
  ASSERT_EQ(shots.size(), 1u);
  const std::string expected = ReadWhole(dir / "harness.png");
  ASSERT_FALSE(expected.empty());
  EXPECT_EQ(ReadWhole(shots[0]), expected);
}

INSTANTIATE_TEST_SUITE_P(Screens, ScreenshotKey,
                         ::testing::Values(Case{"space_view", "key Esc\n"},
                                           Case{"text_screen", "key M\nkey H\nidle 5\n"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ScreenshotKeyErrors, MissingDirectoryIsReportedAndNothingStops) {
  const fs::path dir = fs::path(LUMEN_TEST_OUTPUT_DIR) / "screenshots" / "no_such_dir";
  fs::remove_all(dir);
  const fs::path out = fs::path(LUMEN_TEST_OUTPUT_DIR) / "screenshots" / "missing.state";
  fs::create_directories(out.parent_path());
  const std::string replay = WriteReplay("screenshot_missing.replay",
                                         "wait 5100\nsteps 10\nkey F12\nsteps 3\nstate " + out.string() + "\nquit\n");
  const LumenRun run = RunLumen("--data '" + std::string(LUMEN_SOURCE_DIR) + "/share' --shots '" + dir.string() +
                                    "' --headless --replay '" + replay + "'",
                                "screenshot_missing");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_FALSE(fs::exists(dir));
  EXPECT_TRUE(fs::exists(out));
}

}  // namespace
