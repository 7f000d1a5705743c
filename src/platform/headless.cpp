#include "platform/headless.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <algorithm>
#include <vector>

#include "platform/clock.h"
#include "platform/files.h"
#include "platform/governor.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "platform/png_image.h"
#include "platform/quote.h"
#include "platform/replay.h"
#include "platform/text_console.h"

namespace platform {
namespace {

std::vector<ReplayCommand> commands;
size_t next = 0;             // the line being worked on
size_t keyIndex = 0;         // within a key or type line
bool started = false;        // idle, steps, wait: the count below is set
int64_t target = 0;          // idle: polls left; steps: pass count; wait: clock ticks
int64_t stallStart = 0;      // steps: the clock when the main loop last made a pass
int64_t passesSeen = 0;      // steps: the pass count at stallStart
PollRule pollRule;
bool realTimeRecorded = false;   // a "realtime recorded" line: waits end at minute lines
double handX = 320, handY = 240;                // where the replay last put the pointer

constexpr int64_t kStallTicks = 3600LL * 1000 * kVirtualTicksPerMs;
// The real-time pace's wait lasts a minute at most.
constexpr int64_t kMinuteLimitTicks = 61LL * 1000 * kVirtualTicksPerMs;
// Far more than any hand-written or generated replay; a larger file is a wrong file.
constexpr off_t kMaxReplayBytes = 1 << 20;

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
  const std::string s = TextScreenUtf8();
  std::string error;
  if (!WriteWholeFile(c.path, [&](std::FILE* f) { return std::fwrite(s.data(), 1, s.size(), f) == s.size(); },
                      error))
    Stop(c, 3, "text: " + error);
}

void WriteState(const ReplayCommand& c) {
  std::string error;
  const bool ok = WriteWholeFile(c.path, [](std::FILE* f) {
    if (StateWriter w = CurrentStateWriter()) w(f);
    return !std::ferror(f);
  }, error);
  if (!ok) Stop(c, 3, "state: " + error);
}

// An empty poll: the clock moves on by a millisecond. A steps line gives up only when the
// main loop has made no pass for an hour of virtual time: any count the parser takes can run.
void Nothing(const ReplayCommand* waitingOn) {
  AdvanceVirtualClock(kVirtualTicksPerMs);
  if (!waitingOn || waitingOn->kind != ReplayKind::kSteps) return;
  if (LoopPasses() != passesSeen) {
    passesSeen = LoopPasses();
    stallStart = VirtualClockTicks();
  } else if (VirtualClockTicks() - stallStart > kStallTicks) {
    Stop(*waitingOn, 3, "steps: not reached: no main-loop pass in an hour of virtual time; the main loop is not running");
  }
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
      {
        std::string error;
        if (ShotPreparer prepare = CurrentShotPreparer()) prepare();
        if (!WriteShotPng(c.path, &error)) Stop(c, 3, "shot: " + error);
      }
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
      case ReplayKind::kRealTimeRecorded:  // taken when the file was loaded
      case ReplayKind::kSeed:
        Advance();
        continue;
      case ReplayKind::kSteps:
      case ReplayKind::kWait:
        if (!started) {
          started = true;
          target = c.kind == ReplayKind::kSteps ? LoopPasses() + c.count
                                                : VirtualClockTicks() + c.count * kVirtualTicksPerMs;
          stallStart = VirtualClockTicks();
          passesSeen = LoopPasses();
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
        if (++keyIndex < c.keys.size()) return;
        Advance();
        // The keys typed ahead of it wait in the buffer behind it.
        while (next < commands.size() && commands[next].kind == ReplayKind::kAhead) {
          SetHeldModifiers(commands[next].keys[0].held);
          PressKey(commands[next].keys[0].key);
          Advance();
        }
        return;
      }
      case ReplayKind::kAhead:   // taken with its key line; the parser puts it after one
        Advance();
        continue;
      case ReplayKind::kMinute:  // taken by HeadlessClockWaitOver
        if (!started) {
          started = true;
          target = VirtualClockTicks() + kMinuteLimitTicks;
        }
        if (VirtualClockTicks() > target)
          Stop(c, 3, "minute: no wait of the real-time pace ended within a minute of virtual time");
        Nothing(nullptr);
        return;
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

bool WriteShotPng(const std::string& path, std::string* error) {
  if (GraphicsActive()) return WriteScreenPng(path, error);
  static uint8_t pixels[kTextPixelWidth * kTextPixelHeight];
  RenderTextScreen(pixels);
  return WriteIndexedPng(path, pixels, kTextPixelWidth, kTextPixelHeight, kTextRgb, error);
}

namespace {

void ResetHarness() {
  next = 0;
  keyIndex = 0;
  started = false;
  target = stallStart = passesSeen = 0;
  pollRule = PollRule{};
  realTimeRecorded = std::any_of(commands.begin(), commands.end(),
                                 [](const ReplayCommand& c) { return c.kind == ReplayKind::kRealTimeRecorded; });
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
  const std::string name = Escape(file, 200);
  // Opened without blocking, so that a FIFO is refused rather than waited on.
  const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    error = "cannot read the replay file " + name + ": " + std::strerror(errno);
    return false;
  }
  struct stat st;
  std::string text;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    error = "the replay file " + name + " is not a regular file";
  } else if (st.st_size > kMaxReplayBytes) {
    error = "the replay file " + name + " is larger than " + std::to_string(kMaxReplayBytes >> 20) + " MiB";
  } else {
    text.resize(static_cast<size_t>(st.st_size));
    size_t got = 0;
    while (got < text.size()) {
      const ssize_t n = ::read(fd, text.data() + got, text.size() - got);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      got += static_cast<size_t>(n);
    }
    if (got != text.size()) error = "cannot read the replay file " + name + ": read error";
  }
  ::close(fd);
  if (!error.empty()) return false;
  std::string why;
  if (!ParseReplay(text, commands, why)) {
    error = name + ": " + why;
    return false;
  }
  ResetHarness();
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
  if (pollRule.IsPoll(source)) Poll();
}

void HeadlessNoteKeyRead() { pollRule.KeyRead(); }

bool HeadlessClockWaitOver(bool byClock) {
  const bool recorded = realTimeRecorded;
  const bool atMinute = next < commands.size() && commands[next].kind == ReplayKind::kMinute;
  if (!(recorded ? atMinute : byClock)) return false;
  if (atMinute) Advance();
  return true;
}
void HeadlessNoteWait() { pollRule.Waited(); }

}  // namespace platform
