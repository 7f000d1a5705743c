#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/run_lumen.h"
#include "support/golden.h"

namespace {

// The title as the program shows it at start-up, over the first view, shot through the
// harness during the title's wait.
void CheckTitle(const std::string& mode, const std::string& extra) {
  const std::string shot =
      (std::filesystem::path(LUMEN_TEST_OUTPUT_DIR) / ("title_" + mode + ".png")).string();
  std::filesystem::remove(shot);
  const std::string replay = WriteReplay("title_" + mode + ".txt", "idle 1\nshot " + shot + "\nquit\n");
  std::string data = std::string(LUMEN_SOURCE_DIR) + "/share";
  if (!std::filesystem::is_directory(data)) data = LUMEN_SOURCE_DIR;
  const LumenRun r = RunLumen("--data '" + data + "' --headless " +
                                  extra + " --replay '" + replay + "'",
                              "title_" + mode);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_MATCHES_GOLDEN(shot, golden::GoldenPath("title_" + mode + ".png"));
}

TEST(TitleScreen, Vga) { CheckTitle("vga", ""); }
TEST(TitleScreen, Ega) { CheckTitle("ega", "--ega"); }

}  // namespace
