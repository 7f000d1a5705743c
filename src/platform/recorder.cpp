#include "platform/recorder.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/backend.h"
#include "platform/governor.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "platform/replay.h"

namespace platform {

namespace {

std::FILE* out = nullptr;
std::string outPath;
int writeError = 0;  // errno of the first line that could not be written, 0 while all were
int64_t passesWritten = 0;
// A replay's steps count from the first poll after the line before them was taken, not from
// the taking: the count of passes restarts at the poll after each recorded input.
bool restartAtNextPoll = false;
int pointerX = -1, pointerY = -1;
PollRule pollRule;
int64_t emptyPolls = 0;      // since the last pass or input
bool pollCounts = false;     // the poll under way is one by the harness's rule
bool pollBufferEmpty = false;
bool takenInPoll = false;
// No key test has polled since the last key was read: a key read now was already waiting.
bool keyWaitingSinceRead = false;

// Each line goes out at once: a session that ends badly still leaves its input behind.
void Line(const std::string& text) {
  errno = 0;
  const bool ok = std::fputs(text.c_str(), out) >= 0 && std::fputc('\n', out) != EOF && std::fflush(out) == 0;
  if (!ok && writeError == 0) writeError = errno != 0 ? errno : EIO;
}

std::string WriteFailure() { return "cannot write the recording " + outPath + ": " + std::strerror(writeError); }

void Taken() {
  restartAtNextPoll = true;
  takenInPoll = true;
  emptyPolls = 0;
}

// The main-loop passes made since the last input, then the empty polls since the last of them.
void Passes() {
  const int64_t now = LoopPasses();
  if (now > passesWritten) Line("steps " + std::to_string(now - passesWritten));
  passesWritten = now;
  if (emptyPolls > 0) Line("idle " + std::to_string(emptyPolls));
  emptyPolls = 0;
}

// Where the pointer is now, when it moved since the last line that said so.
void Pointer() {
  int x = 0, y = 0, buttons = 0;
  MouseGetPosition(x, y, buttons);
  if (x == pointerX && y == pointerY) return;
  pointerX = x;
  pointerY = y;
  Line("move " + std::to_string(x) + " " + std::to_string(y));
}

}  // namespace

bool StartRecording(const std::string& path, uint32_t seed, std::string& error) {
  out = std::fopen(path.c_str(), "w");
  if (!out) {
    error = "cannot write the recording " + path;
    return false;
  }
  outPath = path;
  writeError = 0;
  const PlatformOptions& o = Options();
  Line("# A session recorded by lumen --record; play it with lumen --headless --replay FILE" +
       std::string(o.ega ? " --ega" : "") + (o.noMouse ? " --no-mouse" : ""));
  Line("# seed " + std::to_string(seed));
  Line("seed " + std::to_string(seed));
  Line("realtime recorded");
  if (writeError != 0) {
    error = WriteFailure();
    std::fclose(out);
    out = nullptr;
    return false;
  }
  passesWritten = LoopPasses();
  pollRule = PollRule{};
  emptyPolls = 0;
  keyWaitingSinceRead = false;
  restartAtNextPoll = false;
  pointerX = pointerY = -1;   // a new recording says where the pointer is
  return true;
}

bool Recording() { return out != nullptr; }

void RecordPoll(PollSource source) {
  if (!out) return;
  pollCounts = pollRule.IsPoll(source);
  if (source == PollSource::kKeyboard || source == PollSource::kKeyboardWait) keyWaitingSinceRead = false;
  // The harness takes the next line at its next poll: a key test that is none by its rule
  // does not restart the count.
  if (restartAtNextPoll && pollCounts) {
    restartAtNextPoll = false;
    passesWritten = LoopPasses();
    emptyPolls = 0;
  }
  pollBufferEmpty = !BufferHasKey();
  takenInPoll = false;
}

void RecordPollEnd() {
  if (!out || !pollCounts) return;
  pollCounts = false;
  if (!takenInPoll && !(pollBufferEmpty && BufferHasKey())) ++emptyPolls;
}

void RecordKeyRead() { pollRule.KeyRead(); }
void RecordWait() { pollRule.Waited(); }

void RecordPass() { emptyPolls = 0; }

void RecordClockWaitOver() {
  if (!out) return;
  Passes();
  Line("minute");
  // The next line's counts start here, as the harness takes this one here.
  passesWritten = LoopPasses();
  emptyPolls = 0;
  restartAtNextPoll = false;
  keyWaitingSinceRead = false;
}

void RecordKey(uint16_t key, uint8_t held) {
  if (!out) return;
  Passes();
  Pointer();
  ReplayKey k;
  k.key = key;
  k.held = held & (kShiftLeft | kShiftRight | kCtrl | kAlt);
  const std::string name = KeyName(k);
  Line(name.empty() ? "# a key the replay format cannot name: " + std::to_string(key) : "key " + name);
  keyWaitingSinceRead = false;
  Taken();
}

// The replay name of a BIOS code: the key and modifiers that give it.
std::string NameOfCode(BiosKey code) {
  if (code.ch == ' ') return "Space";
  if (code.ch > ' ' && code.ch < 127) {
    uint16_t key = 0;
    bool shifted = false;
    if (KeyForCharacter(static_cast<char>(code.ch), key, shifted)) {
      BiosKey made;
      if (TranslateKey(key, shifted ? kShiftLeft : 0, made) && made.scan == code.scan)
        return std::string(1, static_cast<char>(code.ch));
    }
  }
  constexpr uint8_t kHelds[] = {0, kShiftLeft, kCtrl, kAlt};
  for (uint8_t held : kHelds)
    for (uint16_t key = 1; key <= kKeyF12; ++key) {
      BiosKey made;
      if (!TranslateKey(key, held, made) || made.ch != code.ch || made.scan != code.scan) continue;
      ReplayKey k;
      k.key = key;
      k.held = held;
      const std::string name = KeyName(k);
      if (!name.empty()) return name;
    }
  return "";
}

void RecordRead(BiosKey code) {
  if (!out) return;
  const std::string name = NameOfCode(code);
  if (name.empty()) {
    Line("# a key the replay format cannot name: " + std::to_string(code.ch) + "/" + std::to_string(code.scan));
  } else if (keyWaitingSinceRead && emptyPolls == 0 && LoopPasses() == passesWritten) {
    // Typed ahead: it was in the buffer when the key before it was read.
    Line("ahead " + name);
  } else {
    Passes();
    Pointer();
    Line("key " + name);
  }
  keyWaitingSinceRead = !name.empty();
  Taken();
}

void RecordClick(int x, int y, int button, bool shift) {
  if (!out) return;
  Passes();
  pointerX = x;
  pointerY = y;
  Line("click " + std::to_string(x) + " " + std::to_string(y) + (button == 1 ? " right" : "") +
       (shift ? " shift" : ""));
  keyWaitingSinceRead = false;
  Taken();
}

bool FinishRecording(std::string& error) {
  if (!out) return true;
  Passes();
  Line("quit");
  if (std::fclose(out) != 0 && writeError == 0) writeError = errno != 0 ? errno : EIO;
  out = nullptr;
  if (writeError == 0) return true;
  error = WriteFailure();
  return false;
}

}  // namespace platform
