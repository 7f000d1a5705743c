/*
 * Routes the platform services to one of two tables of functions, the SDL window or the headless
 * harness, and ends the program. InitPlatform copies the options and picks the table, so it comes
 * before OpenDisplay and the services that go through backend. Input polls, key reads and waits
 * are told to the recorder first and then to the backend. The speaker state and the window title
 * are kept here, so they can be queried under either backend.
 */
#include "platform/backend.h"

#include <cstdio>
#include <cstdlib>

#include "platform/clock.h"
#include "platform/files.h"
#include "platform/governor.h"
#include "platform/graphics.h"
#include "platform/headless.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "platform/recorder.h"
#include "platform/sdl_backend.h"
#include "platform/sound.h"
#include "platform/text_console.h"

namespace platform {
namespace {

bool HeadlessOpenDisplay(std::string&) { return true; }
void Nothing() {}
void NoSpeaker(int) {}
void NoTitle(const std::string&) {}
uint64_t VirtualNowMs() { return static_cast<uint64_t>(VirtualClockTicks() / kVirtualTicksPerMs); }

// The entries are positional and follow the member order of Backend; Nothing fills a slot that
// needs no work.
constexpr Backend kSdlBackend = {SdlOpenDisplay, SdlPoll,       Nothing,       SdlNoteWait,
                                 SdlServiceDisplay, SdlNowMs, SdlSetSpeaker, SdlShutdown,
                                 RealTimeOfDay,  RealDelay,     RealLoopPass,  SdlSetTitle};
constexpr Backend kHeadlessBackend = {HeadlessOpenDisplay, HeadlessPoll,    HeadlessNoteKeyRead,
                                      HeadlessNoteWait,    Nothing,         VirtualNowMs,
                                      NoSpeaker,           Nothing,         VirtualTimeOfDay,
                                      VirtualDelay,        VirtualLoopPass, NoTitle};

PlatformOptions options;
const Backend* backend = &kSdlBackend;  // as options.headless, until InitPlatform
int speakerHz = 0;
int lastToneHz = 0;  // the last tone started
int toneCount = 0;

}  // namespace

const PlatformOptions& Options() { return options; }
const Backend& CurrentBackend() { return *backend; }

namespace {
std::string shownTitle;
}  // namespace

void SetWindowTitle(const std::string& title) {
  if (title == shownTitle) return;
  shownTitle = title;
  backend->setTitle(title);
}

const std::string& WindowTitle() { return shownTitle; }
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
  backend = o.headless ? &kHeadlessBackend : &kSdlBackend;
  if (o.headless) {
    std::string error;
    if (!HeadlessLoad(o.replayFile, error)) {
      std::fprintf(stderr, "lumen: %s\n", error.c_str());
      return 2;
    }
    uint32_t seed = 0;
    // A seed in the replay overrides the one from the options. It is written back to options
    // because Randomize seeds again from there.
    if (ReplaySeed(seed)) {
      options.seed = seed;
      options.seedGiven = true;
      SeedRandom(seed);
    }
    return 0;
  }
  SdlInit();
  return 0;
}

bool OpenDisplay(std::string& message) {
  return backend->openDisplay(message);
}

// The recording is finished before the backend shuts down; a failure there is printed but leaves
// the exit status as given.
void EndProgram(int status) {
  std::fflush(stdout);
  std::string error;
  if (!FinishRecording(error)) std::fprintf(stderr, "lumen: %s\n", error.c_str());
  backend->shutdown();
  std::exit(status);
}

void InputPoll(PollSource source) {
  RecordPoll(source);
  backend->poll(source);
  RecordPollEnd();
}

void NoteKeyRead() {
  RecordKeyRead();
  backend->noteKeyRead();
}

void NoteWait() {
  RecordWait();
  backend->noteWait();
}

void ServiceDisplay() {
  backend->serviceDisplay();
}

uint64_t NowMs() {
  return backend->nowMs();
}

// A tone counts when its pitch differs from the one sounding: 440, 440 counts once, 440, 0, 440
// twice. Zero or less is silence, and lastToneHz survives it.
void Sound(int hz) {
  if (hz > 0 && hz != speakerHz) {
    lastToneHz = hz;
    ++toneCount;
  }
  speakerHz = hz > 0 ? hz : 0;
  backend->setSpeaker(speakerHz);
}

void NoSound() { Sound(0); }
int SpeakerFrequency() { return speakerHz; }
int LastToneFrequency() { return lastToneHz; }
int ToneCount() { return toneCount; }

}  // namespace platform
