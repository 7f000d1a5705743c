// The speaker: a square wave through the audio device; silent when there is none, and headless.
#pragma once

namespace platform {

void Sound(int hz);   // starts a tone; hz <= 0 is silence
void NoSound();
// Sound, Delay(ms), NoSound.
void Tone(int hz, int ms);
// The frequency sounding now, 0 when silent.
int SpeakerFrequency();
// The last frequency sounded and how many tones have started since the program began: a
// replay reads them from its state lines to see a refusal tone it cannot hear.
int LastToneFrequency();
int ToneCount();

}  // namespace platform
