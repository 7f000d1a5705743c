#include "platform/headless.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <vector>

#include "platform/clock.h"
#include "platform/governor.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "platform/png_image.h"
#include "platform/replay.h"
#include "platform/text_console.h"

namespace platform {
namespace {

std::vector<ReplayCommand> commands;
size_t next = 0;             // the line being worked on
size_t keyIndex = 0;         // within a key or type line
bool started = false;        // idle, steps, wait: the count below is set
int64_t target = 0;          // idle: polls left; steps: pass count; wait: clock ticks
int64_t stallStart = 0;
bool justReadKey = false;
bool keyboardTestedSince[2] = {false, false};   // per button, since its last press query
double handX = 320, handY = 240;                // where the replay last put the pointer

constexpr int64_t kStallTicks = 3600LL * 1000 * kVirtualTicksPerMs;

[[noreturn]] void Stop(const ReplayCommand& c, int status, const std::string& reason) {
  std::fprintf(stderr, "lumen: replay line %d: %s\n", c.line, reason.c_str());
  EndProgram(status);
}

void Advance() {
  ++next;
  keyIndex = 0;
  started = false;
}

void MoveHand(int x, int y) {
  MouseMotion(x, y, x - handX, y - handY);
  handX = x;
  handY = y;
}

void WriteText(const ReplayCommand& c) {
  if (GraphicsActive()) Stop(c, 2, "text: the graphics screen is shown, not the text screen");
  std::FILE* f = std::fopen(c.path.c_str(), "wb");
  if (!f) Stop(c, 3, "text: cannot write " + c.path);
  const std::string s = TextScreenUtf8();
  std::fwrite(s.data(), 1, s.size(), f);
  std::fclose(f);
}

void WriteState(const ReplayCommand& c) {
  std::FILE* f = std::fopen(c.path.c_str(), "wb");
  if (!f) Stop(c, 3, "state: cannot write " + c.path);
  if (StateWriter w = CurrentStateWriter()) w(f);
  std::fclose(f);
}

// An empty poll: the clock moves on by a millisecond.
void Nothing(const ReplayCommand* waitingOn) {
  AdvanceVirtualClock(kVirtualTicksPerMs);
  if (waitingOn && waitingOn->kind == ReplayKind::kSteps &&
      VirtualClockTicks() - stallStart > kStallTicks)
    Stop(*waitingOn, 3, "steps: not reached in an hour of virtual time; the main loop is not running");
}

// One input poll: act on the lines up to the first one that a poll takes or that must wait.
void Poll() {
  for (;;) {
    if (next >= commands.size()) EndProgram(0);
    const ReplayCommand& c = commands[next];
    switch (c.kind) {
      case ReplayKind::kMove:
        MoveHand(c.x, c.y);
        Advance();
        continue;
      case ReplayKind::kShot:
        if (!WriteShotPng(c.path)) Stop(c, 3, "shot: cannot write " + c.path);
        Advance();
        continue;
      case ReplayKind::kText:
        WriteText(c);
        Advance();
        continue;
      case ReplayKind::kState:
        WriteState(c);
        Advance();
        continue;
      case ReplayKind::kQuit:
        EndProgram(0);
      case ReplayKind::kSeed:  // taken when the file was loaded
        Advance();
        continue;
      case ReplayKind::kSteps:
      case ReplayKind::kWait:
        if (!started) {
          started = true;
          target = c.kind == ReplayKind::kSteps ? LoopPasses() + c.count
                                                : VirtualClockTicks() + c.count * kVirtualTicksPerMs;
          stallStart = VirtualClockTicks();
        }
        if ((c.kind == ReplayKind::kSteps ? LoopPasses() : VirtualClockTicks()) >= target) {
          Advance();
          continue;
        }
        Nothing(&c);
        return;
      case ReplayKind::kIdle:
        if (!started) {
          started = true;
          target = c.count;
        }
        if (target == 0) {
          Advance();
          continue;
        }
        if (--target == 0) Advance();
        Nothing(nullptr);
        return;
      case ReplayKind::kKey: {
        const ReplayKey k = c.keys[keyIndex];
        SetHeldModifiers(k.held);
        PressKey(k.key);
        if (++keyIndex >= c.keys.size()) Advance();
        return;
      }
      case ReplayKind::kClick:
        MoveHand(c.x, c.y);
        SetHeldModifiers(c.shift ? kShiftLeft : 0);
        MouseButton(c.button, true);
        MouseButton(c.button, false);
        Advance();
        return;
    }
  }
}

}  // namespace

bool WriteShotPng(const std::string& path) {
  if (GraphicsActive()) return WriteScreenPng(path);
  static uint8_t pixels[kTextPixelWidth * kTextPixelHeight];
  RenderTextScreen(pixels);
  return WriteIndexedPng(path, pixels, kTextPixelWidth, kTextPixelHeight, kTextRgb);
}

namespace {

void ResetHarness() {
  next = 0;
  keyIndex = 0;
  started = false;
  target = stallStart = 0;
  justReadKey = false;
  keyboardTestedSince[0] = keyboardTestedSince[1] = false;
  handX = 320;
  handY = 240;
}

}  // namespace

void HeadlessLoadCommands(std::string_view text) {
  std::string error;
  ParseReplay(text, commands, error);
  ResetHarness();
}

bool HeadlessLoad(const std::string& file, std::string& error) {
  commands.clear();
  ResetHarness();
  if (file.empty()) return true;
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = "cannot read the replay file " + file;
    return false;
  }
  std::ostringstream s;
  s << in.rdbuf();
  std::string why;
  if (!ParseReplay(s.str(), commands, why)) {
    error = file + ": " + why;
    return false;
  }
  return true;
}

bool ReplaySeed(uint32_t& seed) {
  for (const ReplayCommand& c : commands)
    if (c.kind == ReplayKind::kSeed) {
      seed = static_cast<uint32_t>(c.count);
      return true;
    }
  return false;
}

void HeadlessPoll(PollSource source) {
  switch (source) {
    case PollSource::kKeyboard:
      keyboardTestedSince[0] = keyboardTestedSince[1] = true;
      if (justReadKey) {
        justReadKey = false;
        return;
      }
      Poll();
      return;
    case PollSource::kKeyboardWait:
      keyboardTestedSince[0] = keyboardTestedSince[1] = true;
      justReadKey = false;
      Poll();
      return;
    case PollSource::kMouseLeft:
    case PollSource::kMouseRight: {
      const int b = source == PollSource::kMouseLeft ? 0 : 1;
      const bool tested = keyboardTestedSince[b];
      keyboardTestedSince[b] = false;
      if (!tested) Poll();
      return;
    }
  }
}

void HeadlessNoteKeyRead() { justReadKey = true; }
void HeadlessNoteWait() { justReadKey = false; }

}  // namespace platform
