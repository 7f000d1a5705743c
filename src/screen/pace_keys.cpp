/*
 * Steps the pace by keys, showing each rung in the highlighted cell, and calls SetPace once after
 * the last key.
 */
#include "screen/pace_keys.h"

#include "platform/keyboard.h"
#include "platform/sound.h"
#include "screen/input.h"
#include "sim/pace.h"
#include "state/state.h"

bool StepPaceRung(int direction) {
  if (MovePaceRung(direction)) return true;
  platform::Tone(kPaceLimitToneHz, kPaceLimitToneMs);
  return false;
}

void AdjustPace() {
  ShowPace();
  drawPaceCell(true);
  for (;;) {
    // The read comes before the held-key test, so at least one key is taken even if it was
    // released quickly.
    const platform::BiosKey key = platform::ReadKey();
    if (key.ch == 0 && key.scan == kScanUp) {
      StepPaceRung(+1);
    } else if (key.ch == 0 && key.scan == kScanDown) {
      StepPaceRung(-1);
    }
    ShowPace();
    drawPaceCell(true);
    // Auto-repeat: go on while the key is held or its repeats are waiting.
    if (!platform::KeyHeld() && !platform::KeyPressed()) break;
  }
  SetPace(state.intervalIndex);
}
