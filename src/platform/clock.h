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

// What the eye only reads (the clock hand, the hour and the day of the date line) is drawn at
// most ten times a second in the window: at the start-up pace the loop would redraw the hour
// 24 and turn the hand 24 times a second, each time a new frame to show. The slots are tenths
// of the clock for every caller alike, so the redraws fall into one frame. True when slot (the
// caller's last tenth) is behind the clock, and then moves it on; headless and while recording
// always true, so that the harness sees every redraw and a recording's pictures are its replay's.
constexpr int kEyeRateMs = 100;
bool EyeRateDue(int64_t& slot);
// The same rate headless too, on the virtual clock: for a redraw whose every instance the
// harness need not see, because a shot first draws what is pending (SetShotPreparer).
bool EyeRateDueOnEveryClock(int64_t& slot);

// Whether the real-time pace's wait for the clock is over, given the clock's answer: in the
// window as the clock says (a recording writes a minute line there); headless as the replay
// says (a recorded session's waits end at its minute lines, not by the virtual clock).
bool ClockWaitOver(bool byClock);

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
