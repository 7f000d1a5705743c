// Every test starts as in a fresh process: the machine back to the headless platform with an
// endless idle replay (keyboard, text screen, clock and seed as InitPlatform leaves them, no
// graphics), then ResetRecords. So the tests hold in any order in one process; ctest also runs
// the binary shuffled in one process (unit.shuffled_*), which catches a missed reset.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "core/reset.h"
#include "platform/backend.h"
#include "platform/graphics.h"

namespace {

void FreshMachine() {
  static const std::string path = [] {
    const std::string p = std::string(LUMEN_TEST_OUTPUT_DIR) + "/idle_" + std::to_string(getpid()) + ".replay";
    if (std::FILE* f = std::fopen(p.c_str(), "w")) {
      std::fputs("idle 1000000000\n", f);
      std::fclose(f);
    }
    return p;
  }();
  if (platform::GraphicsActive()) platform::CloseGraphics();
  platform::PlatformOptions options;
  options.headless = true;
  options.replayFile = path;
  options.dataDir = ".";
  platform::InitPlatform(options);
}

class ResetBeforeEachTest : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override {
    FreshMachine();
    ResetRecords();
  }
};

const bool installed = [] {
  ::testing::UnitTest::GetInstance()->listeners().Append(new ResetBeforeEachTest);
  return true;
}();

}  // namespace
