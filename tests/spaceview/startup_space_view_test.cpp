// The Space View of the start date as the whole program draws it: start-up, the title ended by
// a key, a few steps, then a shot of the screen compared with a golden picture.
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>

#include "platform/run_lumen.h"
#include "support/golden.h"

namespace {

struct StartupShot {
  const char* name;    // golden startup_NAME.png
  const char* args;    // display options
  const char* keys;    // replay lines after the title
};

void PrintTo(const StartupShot& c, std::ostream* os) { *os << c.name; }

class StartupSpaceView : public ::testing::TestWithParam<StartupShot> {};

TEST_P(StartupSpaceView, MatchesGolden) {
  const StartupShot& c = GetParam();
  const std::string name = std::string("startup_") + c.name;
  const std::string shot = (std::filesystem::path(LUMEN_TEST_OUTPUT_DIR) / (name + ".png")).string();
  std::filesystem::remove(shot);
  // Space ends the title's wait and is no command; the steps let the first view settle.
  const std::string replay =
      WriteReplay(name + ".replay", std::string("key Space\nsteps 5\n") + c.keys + "shot " + shot + "\n");
  const LumenRun r = RunLumen(std::string("--data '") + LUMEN_SOURCE_DIR + "/share' --headless " + c.args +
                                  " --replay '" + replay + "'",
                              name);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_MATCHES_GOLDEN(shot, golden::GoldenPath(name + ".png"));
}

// "Z" with Up twice: from the start-up field 64 to 16, four times as large.
INSTANTIATE_TEST_SUITE_P(
    Shots, StartupSpaceView,
    ::testing::Values(StartupShot{"space_vga", "", ""}, StartupShot{"space_ega", "--ega", ""},
                      StartupShot{"space_zoom_vga", "", "key Z\nkey Up\nkey Up\nkey Enter\nsteps 5\n"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
