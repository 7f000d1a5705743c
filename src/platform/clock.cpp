/*
 * Supplies time of day, delays and random numbers, each in a form that can repeat in a headless
 * run. GetTime and Delay go through the backend table to a real or a virtual half. The virtual
 * clock moves forward only through AdvanceVirtualClock, while the real half reads system time and
 * sleeps. The generator keeps one 64-bit state that every draw advances, so results depend on the
 * order of calls.
 */
#include "platform/clock.h"

#include <chrono>
#include <ctime>
#include <thread>

#include "platform/backend.h"
#include "platform/headless.h"
#include "platform/recorder.h"

namespace platform {
namespace {

// The virtual day starts at noon, so that nothing waits for midnight.
constexpr int64_t kVirtualStart = 12LL * 3600 * 12000;
int64_t virtualTicks = 0;
uint64_t randomState = 0;

// Wraps at midnight: 8640000 hundredths become 0:00:00.00, and 4320000 are 12:00.
TimeOfDay FromHundredths(int64_t h) {
  h %= 24LL * 3600 * 100;
  TimeOfDay t;
  t.hundredths = static_cast<int>(h % 100);
  t.seconds = static_cast<int>(h / 100 % 60);
  t.minutes = static_cast<int>(h / 6000 % 60);
  t.hours = static_cast<int>(h / 360000);
  return t;
}

}  // namespace

void AdvanceVirtualClock(int64_t ticks) { virtualTicks += ticks; }
int64_t VirtualClockTicks() { return virtualTicks; }
void ResetVirtualClock() { virtualTicks = 0; }

TimeOfDay GetTime() { return CurrentBackend().timeOfDay(); }

TimeOfDay VirtualTimeOfDay() { return FromHundredths((kVirtualStart + virtualTicks) / 120); }

TimeOfDay RealTimeOfDay() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t secs = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&secs, &local);
  const auto ms =
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  return TimeOfDay{local.tm_hour, local.tm_min, local.tm_sec, static_cast<int>(ms / 10)};
}

int32_t TimeOfDayHundredths() {
  const TimeOfDay t = GetTime();
  return ((t.hours * 60 + t.minutes) * 60 + t.seconds) * 100 + t.hundredths;
}

void Delay(int ms) { CurrentBackend().delay(ms); }

// Adds the time at once without sleeping; a delay of zero or less still notes a wait.
void VirtualDelay(int ms) {
  if (ms > 0) AdvanceVirtualClock(ms * kVirtualTicksPerMs);
  NoteWait();
}

void RealDelay(int ms) {
  // Time spent here is the caller's wait: the key test after it does not sleep again.
  NoteWait();
  // The steady clock keeps the wait's length when the system time is changed. Slices of at most 4
  // ms let ServiceDisplay run throughout; a delay of zero still runs it once.
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms > 0 ? ms : 0);
  for (;;) {
    ServiceDisplay();
    const auto left = end - std::chrono::steady_clock::now();
    if (left <= std::chrono::steady_clock::duration::zero()) return;
    std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(
        left, std::chrono::milliseconds(4)));
  }
}

bool ClockWaitOver(bool byClock) {
  if (IsHeadless()) return HeadlessClockWaitOver(byClock);
  if (byClock) RecordClockWaitOver();
  return byClock;
}

void SeedRandom(uint32_t seed) { randomState = seed; }

void Randomize() {
  const PlatformOptions& o = Options();
  if (o.seedGiven || o.headless) {
    SeedRandom(o.seed);
    return;
  }
  SeedRandom(static_cast<uint32_t>(TimeOfDayHundredths()));
}

namespace {
// splitmix64: small, fast, and the same on every machine.
uint64_t NextRandom() {
  uint64_t z = (randomState += 0x9E3779B97F4A7C15ULL);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  return z ^ (z >> 31);
}
}  // namespace

uint32_t Random(uint32_t n) {
  if (n == 0) return 0;
  // Scales the upper 32 bits to 0..n-1 without a modulo: with n = 6, a draw of 0x80000000 gives 3.
  return static_cast<uint32_t>(((NextRandom() >> 32) * n) >> 32);
}

// 53 bits fill a double's precision, so the largest result is 1 - 2^-53, below 1.
double RandomReal() { return static_cast<double>(NextRandom() >> 11) * 0x1.0p-53; }

bool EyeRateDue(int64_t& slot) {
  // A recorded session draws every redraw, as its headless replay does: the recording's
  // pictures are then the replay's.
  if (IsHeadless() || Recording()) return true;
  return EyeRateDueOnEveryClock(slot);
}

bool EyeRateDueOnEveryClock(int64_t& slot) {
  // Tenths are counted from the start of NowMs: 1234 ms and 1299 ms both give slot 12, so the
  // second is not due.
  const int64_t now = static_cast<int64_t>(NowMs() / kEyeRateMs);
  if (now == slot) return false;
  slot = now;
  return true;
}

}  // namespace platform
