// Time of day, delays and the random generator. Headless runs use a virtual clock: see replay.h.
#pragma once

#include <cstdint>

namespace platform {

struct TimeOfDay {
  int hours, minutes, seconds, hundredths;
};

TimeOfDay GetTime();
// ((hours * 60 + minutes) * 60 + seconds) * 100 + hundredths.
int32_t TimeOfDayHundredths();
// Waits ms milliseconds; the window keeps being shown and input keeps being collected.
void Delay(int ms);
// The backends' halves of GetTime and Delay (used by the backend table).
TimeOfDay VirtualTimeOfDay();
TimeOfDay RealTimeOfDay();
void VirtualDelay(int ms);
void RealDelay(int ms);

// The generator: Randomize seeds it from the clock, except with --seed or headless, where
// it takes the fixed seed, so that runs repeat.
void Randomize();
void SeedRandom(uint32_t seed);
// 0 .. n-1 (0 when n is 0).
uint32_t Random(uint32_t n);
// [0, 1).
double RandomReal();

// --- inside the platform layer ---

// The virtual clock counts in 1/12000 s so that both a millisecond (12) and a main-loop
// pass of 1/2400 s (5) are whole.
constexpr int64_t kVirtualTicksPerMs = 12;
constexpr int64_t kVirtualTicksPerPass = 5;
void AdvanceVirtualClock(int64_t ticks);
int64_t VirtualClockTicks();
void ResetVirtualClock();

}  // namespace platform
