#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>

#include "platform/backend.h"
#include "platform/clock.h"
#include "platform/governor.h"

using namespace platform;

namespace {

TEST(Governor, HoldsMainLoopPassesToTheRate) {
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  const PlatformOptions saved = Options();   // the platform is one per process
  PlatformOptions o;
  o.dataDir = ".";
  o.speed = 2400;
  ASSERT_EQ(InitPlatform(o), 0);
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < 480; ++i) NoteLoopPass();   // a fifth of a second's worth
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_GE(seconds, 0.19);
  EXPECT_LT(seconds, 2.0);   // generous: a loaded machine may oversleep
  InitPlatform(saved);
}

TEST(Governor, HeadlessPassesTakeNoRealTime) {
  const PlatformOptions saved = Options();
  PlatformOptions o;
  o.dataDir = ".";
  o.headless = true;
  ASSERT_EQ(InitPlatform(o), 0);
  const auto start = std::chrono::steady_clock::now();
  const int64_t before = LoopPasses();
  for (int i = 0; i < 24000; ++i) NoteLoopPass();   // ten virtual seconds
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_LT(seconds, 1.0);
  EXPECT_EQ(LoopPasses() - before, 24000);
  EXPECT_EQ(NowMs(), 10000u);
  InitPlatform(saved);
}

}  // namespace

namespace {

TEST(EyeRate, HeadlessSeesEveryRedrawTheWindowOneATenth) {
  const platform::PlatformOptions saved = platform::Options();
  platform::PlatformOptions o;
  o.dataDir = ".";
  o.headless = true;
  platform::InitPlatform(o);
  int64_t slot = -1;
  EXPECT_TRUE(platform::EyeRateDue(slot));
  EXPECT_TRUE(platform::EyeRateDue(slot));   // the harness shows each one
  // On the real clock: the first call in a tenth is due, a second one in the same tenth not.
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  o.headless = false;
  platform::InitPlatform(o);
  int checked = 0;
  for (int tries = 0; tries < 5 && checked == 0; ++tries) {
    slot = -1;
    const uint64_t before = platform::NowMs() / platform::kEyeRateMs;
    const bool first = platform::EyeRateDue(slot), second = platform::EyeRateDue(slot);
    if (platform::NowMs() / platform::kEyeRateMs != before) continue;   // crossed a tenth
    EXPECT_TRUE(first);
    EXPECT_FALSE(second);
    ++checked;
  }
  EXPECT_EQ(checked, 1);
  platform::InitPlatform(saved);
}

}  // namespace
