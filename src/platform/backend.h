// The machine under the platform services: either an SDL window with sound, or the headless
// harness that plays a replay file on a virtual clock. One program, two backends.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace platform {

struct PlatformOptions {
  std::string dataDir;          // resolved data directory
  bool ega = false;             // detection answers EGA (640x350, two pages)
  bool noMouse = false;         // the mouse driver is absent
  int scale = 2;                // window pixels per screen pixel
  bool fullscreen = false;
  int speed = 2400;             // main-loop passes a second, 0 = unlimited
  bool seedGiven = false;
  uint32_t seed = 0x4C756D65;   // headless default, and the SDL seed with --seed
  bool headless = false;
  std::string replayFile;       // headless only; empty = no input at all
  std::string shotsDir;         // where F12 writes its screenshots; empty = the current one
};

const PlatformOptions& Options();

// Sets up input, clock, sound and files; reads and checks the replay file when headless.
// On failure prints one line to stderr and returns the exit status (2 for a bad replay,
// 1 otherwise); 0 on success. No window yet: OpenDisplay does that.
int InitPlatform(const PlatformOptions& options);

// Opens the window (headless: nothing). False with a message when the video system fails.
bool OpenDisplay(std::string& message);

bool IsHeadless();

// The window's title (headless: nothing); an unchanged title costs nothing.
void SetWindowTitle(const std::string& title);
// The title last set (headless too, for the harness's state lines).
const std::string& WindowTitle();

// The one way out: closes the window and the audio device, then exits with the status.
[[noreturn]] void EndProgram(int status);

// --- used inside the platform layer ---

struct TimeOfDay;
enum class PollSource;

// The services that differ between the two backends, chosen once by InitPlatform.
struct Backend {
  bool (*openDisplay)(std::string& message);
  void (*poll)(PollSource source);
  void (*noteKeyRead)();
  void (*noteWait)();
  void (*serviceDisplay)();
  uint64_t (*nowMs)();
  void (*setSpeaker)(int hz);
  void (*shutdown)();
  TimeOfDay (*timeOfDay)();
  void (*delay)(int ms);
  void (*loopPass)();  // the pace of the main loop
  void (*setTitle)(const std::string& title);
};
const Backend& CurrentBackend();

enum class PollSource {
  kKeyboard,       // a test for a waiting key
  kKeyboardWait,   // one round of a blocking key read
  kMouseLeft,      // a button-press query
  kMouseRight,
};

// Lets the backend feed the keyboard and mouse (SDL: pending events; headless: the replay).
void InputPoll(PollSource source);
void NoteKeyRead();
// Time passed in a delay (headless: a wait separates a key read from the next key test).
void NoteWait();
// Shows the current screen if a frame is due (SDL); keeps the window alive during waits.
void ServiceDisplay();
// Milliseconds since start: real for SDL, virtual headless.
uint64_t NowMs();

}  // namespace platform
