/*
 * Counts main-loop passes and hands each one to the recorder, then to the current backend. The
 * backends pace themselves through the two halves here. The virtual half moves a simulated clock
 * by a fixed step; the real half sleeps until a due time and services the display around the
 * sleep.
 */
#include "platform/governor.h"

#include <chrono>
#include <thread>

#include "platform/backend.h"
#include "platform/clock.h"
#include "platform/recorder.h"

namespace platform {
namespace {

using Clock = std::chrono::steady_clock;
int64_t passes = 0;
int64_t passesSinceBase = 0;
Clock::time_point base;
bool based = false;

}  // namespace

int64_t LoopPasses() { return passes; }

void NoteLoopPass() {
  ++passes;
  RecordPass();
  CurrentBackend().loopPass();
}

void VirtualLoopPass() {
  AdvanceVirtualClock(kVirtualTicksPerPass);
  NoteWait();
}

void RealLoopPass() {
  NoteWait();
  const int speed = Options().speed;
  if (speed <= 0) {
    ServiceDisplay();
    return;
  }
  const Clock::time_point now = Clock::now();
  if (!based) {
    base = now;
    passesSinceBase = 0;
    based = true;
  }
  ++passesSinceBase;
  // Reckoned from base, so sleep errors do not add up: at speed 2400, pass 1200 is due after 0.5
  // s.
  const Clock::time_point due =
      base + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(
                 static_cast<double>(passesSinceBase) / speed));
  if (now > due + std::chrono::milliseconds(250)) {
    // Far behind (a long command or a slow frame): start afresh instead of racing to catch up.
    base = now;
    passesSinceBase = 0;
  } else if (due - now > std::chrono::milliseconds(2)) {
    ServiceDisplay();
    std::this_thread::sleep_until(due);
  }
  ServiceDisplay();
}

}  // namespace platform
