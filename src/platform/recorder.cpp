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

// Each line goes out at once: a session that ends badly still leaves its input behind.
void Line(const std::string& text) {
  errno = 0;
  const bool ok = std::fputs(text.c_str(), out) >= 0 && std::fputc('\n', out) != EOF && std::fflush(out) == 0;
  if (!ok && writeError == 0) writeError = errno != 0 ? errno : EIO;
}

std::string WriteFailure() { return "cannot write the recording " + outPath + ": " + std::strerror(writeError); }

void Taken() { restartAtNextPoll = true; }

// The main-loop passes made since the last input.
void Passes() {
  const int64_t now = LoopPasses();
  if (now > passesWritten) Line("steps " + std::to_string(now - passesWritten));
  passesWritten = now;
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
  if (writeError != 0) {
    error = WriteFailure();
    std::fclose(out);
    out = nullptr;
    return false;
  }
  passesWritten = LoopPasses();
  return true;
}

bool Recording() { return out != nullptr; }

void RecordPoll() {
  if (!restartAtNextPoll) return;
  restartAtNextPoll = false;
  passesWritten = LoopPasses();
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
  Passes();
  Pointer();
  const std::string name = NameOfCode(code);
  Line(name.empty() ? "# a key the replay format cannot name: " + std::to_string(code.ch) + "/" +
                          std::to_string(code.scan)
                    : "key " + name);
  Taken();
}

void RecordClick(int x, int y, int button, bool shift) {
  if (!out) return;
  Passes();
  pointerX = x;
  pointerY = y;
  Line("click " + std::to_string(x) + " " + std::to_string(y) + (button == 1 ? " right" : "") +
       (shift ? " shift" : ""));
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
