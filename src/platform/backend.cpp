#include "platform/backend.h"

#include <cstdio>
#include <cstdlib>

#include "platform/clock.h"
#include "platform/files.h"
#include "platform/graphics.h"
#include "platform/headless.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "platform/sdl_backend.h"
#include "platform/sound.h"
#include "platform/text_console.h"

namespace platform {
namespace {

PlatformOptions options;
int speakerHz = 0;
int lastToneHz = 0;  // the last tone started
int toneCount = 0;

}  // namespace

const PlatformOptions& Options() { return options; }
bool IsHeadless() { return options.headless; }

int InitPlatform(const PlatformOptions& o) {
  options = o;
  SetDataDirectory(o.dataDir);
  SetMouseAvailable(!o.noMouse);
  PreferEgaMode(o.ega);
  ClearKeyboard();
  TextModeReset();
  ResetVirtualClock();
  SeedRandom(o.seed);
  if (o.headless) {
    std::string error;
    if (!HeadlessLoad(o.replayFile, error)) {
      std::fprintf(stderr, "lumen: %s\n", error.c_str());
      return 2;
    }
    return 0;
  }
  SdlInit();
  return 0;
}

bool OpenDisplay(std::string& message) {
  if (options.headless) return true;
  return SdlOpenDisplay(message);
}

void EndProgram(int status) {
  std::fflush(stdout);
  if (!options.headless) SdlShutdown();
  std::exit(status);
}

void InputPoll(PollSource source) {
  if (options.headless) HeadlessPoll(source);
  else SdlPoll(source);
}

void NoteKeyRead() {
  if (options.headless) HeadlessNoteKeyRead();
}

void NoteWait() {
  if (options.headless) HeadlessNoteWait();
  else SdlNoteWait();
}

void ServiceDisplay() {
  if (!options.headless) SdlServiceDisplay();
}

uint64_t NowMs() {
  if (options.headless) return static_cast<uint64_t>(VirtualClockTicks() / kVirtualTicksPerMs);
  return SdlNowMs();
}

void Sound(int hz) {
  if (hz > 0 && hz != speakerHz) {
    lastToneHz = hz;
    ++toneCount;
  }
  speakerHz = hz > 0 ? hz : 0;
  if (!options.headless) SdlSetSpeaker(speakerHz);
}

void NoSound() { Sound(0); }
int SpeakerFrequency() { return speakerHz; }
int LastToneFrequency() { return lastToneHz; }
int ToneCount() { return toneCount; }

}  // namespace platform
