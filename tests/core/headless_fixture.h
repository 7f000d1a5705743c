// The platform in its headless form for tests that read keys or the clock: a virtual clock
// and a replay that keeps every poll empty, so that waits end without real time passing.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <string>

#include "platform/backend.h"
#include "platform/keyboard.h"

namespace coretest {

inline void StartHeadlessPlatform() {
  static bool started = false;
  if (started) return;
  started = true;
  // One file per process: ctest runs the tests side by side.
  const std::string path = std::string(LUMEN_TEST_OUTPUT_DIR) + "/core_idle_" + std::to_string(getpid()) + ".replay";
  std::FILE* f = std::fopen(path.c_str(), "w");
  if (f != nullptr) {
    std::fputs("idle 1000000000\n", f);
    std::fclose(f);
  }
  platform::PlatformOptions options;
  options.headless = true;
  options.replayFile = path;
  options.dataDir = ".";
  platform::InitPlatform(options);
}

inline void PushExtendedKey(uint8_t scan) { platform::PushBiosKey(platform::BiosKey{0, scan}); }

}  // namespace coretest
