/*
 * Holds the caller for the tone's whole length, then silences it.
 */
#include "platform/sound.h"

#include "platform/clock.h"

namespace platform {

void Tone(int hz, int ms) {
  Sound(hz);
  Delay(ms);
  NoSound();
}

}  // namespace platform
