// The replay file of the headless harness (lumen --headless --replay FILE): one command a line.
//
//   # comment
//   key NAME [N]       one key press, or N presses of it (1..10000; each taken by one poll,
//                      like the characters of a type). NAME: a printable character (A, a,
//                      7, /, ...), or Enter Esc Tab Backspace Space Up Down Left Right Home
//                      End PgUp PgDn Ins Del F1..F10 F12 ScrollLock; prefixes Shift+ Ctrl+
//                      Alt+ (Shift+Up)
//   ahead NAME         a key typed ahead: it goes into the buffer with the last key of the
//                      key (or ahead) line before it, at the same poll, and waits there to
//                      be read after it (a recording writes the keys a window session found
//                      waiting so)
//   type TEXT          the characters of TEXT as key presses, in order
//   click X Y [right]  move the pointer to (X, Y) in screen pixels and click (left unless
//                      right); a further word "shift" holds Shift during the click
//   move X Y           move the pointer to (X, Y)
//   idle N             the next N input polls find nothing waiting
//   steps N            nothing is waiting until the main loop has made N more passes
//   wait MS            nothing is waiting until MS more milliseconds of the virtual clock pass
//   shot FILE.png      what the screen shows now, as a PNG (640x480, 640x350 or the text
//                      screen, 640x400)
//   text FILE.txt      the 80x25 text screen as UTF-8 lines, trailing blanks removed (an error
//                      while graphics is shown)
//   state FILE         the global state as name=value lines, from the writer the program
//                      registers (SetStateWriter); an empty file until one is registered
//   quit               end the program, status 0
//   minute             nothing is waiting until the real-time pace's wait for the clock is
//                      over by the clock (a recording writes where the window's wait ended)
//   realtime recorded  wherever it stands: the waits of the real-time pace end at minute lines
//                      only, not by the virtual clock, as the window's wall clock ended them
//                      (a recording starts with it)
//   seed N             the random generator's seed for the whole run, wherever the line
//                      stands (a recorded session, lumen --record, writes the one it used)
//
// Input polls. An input poll is one of these platform calls:
//   - KeyPressed (the test for a waiting key) when the buffer is empty, except the first
//     test right after a key was read: that one is the reader looking for type-ahead and
//     finds nothing without being a poll;
//   - each round of ReadKey waiting on an empty buffer;
//   - MouseButtonPresses when no keyboard test came since the previous press query of the
//     same button (a reader that tests the keyboard and then both buttons makes one poll,
//     a loop that only asks the mouse still polls).
// Each key (each character of a type), click or idle is taken by one poll. move, shot, text,
// state and quit act at the first poll after the line before them was taken (after a key, at
// the next poll the program makes, when it has dealt with the key); steps and wait hold every
// poll empty until they are reached. The end of the file acts like quit.
//
// Virtual clock: delays take no real time; the clock moves by each delay, by 1/2400 s for each
// main-loop pass (NoteLoopPass) and by 1 ms for each poll that finds nothing, so every waiting
// loop ends. The virtual day starts at 12:00:00.00. The random generator takes the fixed seed
// (--seed N, default fixed).
//
// Exit status: 0 for quit and the end of the file; 2 for a bad line (its line number and the
// reason; the whole file is checked before the program starts) and for a text command while
// graphics is shown; 3 when the main loop makes no pass for an hour of virtual time while a
// steps line waits (it is not running) or a shot, text or state file cannot be written.
// The file is skipped past a UTF-8 byte-order mark at its start.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class ReplayKind { kKey, kAhead, kClick, kMove, kIdle, kSteps, kWait, kShot, kText, kState, kQuit, kSeed, kMinute, kRealTimeRecorded };

struct ReplayKey {
  uint16_t key = 0;     // a platform Key (keyboard.h)
  uint8_t held = 0;     // kShiftLeft, kCtrl, kAlt held during the press
};

struct ReplayCommand {
  ReplayKind kind = ReplayKind::kQuit;
  int line = 0;
  std::vector<ReplayKey> keys;   // key: one per press, type: one per character
  int x = 0, y = 0;
  int button = 0;                // click: 0 left, 1 right
  bool shift = false;            // click with Shift held
  int64_t count = 0;             // idle, steps, wait
  std::string path;              // shot, text, state
};

// A key name as in the replay format. False for an unknown name.
bool ParseKeyName(std::string_view name, ReplayKey& out);
// The name ParseKeyName reads back as the same key and held modifiers; empty for a key the
// format cannot name.
std::string KeyName(const ReplayKey& key);
// Parses a whole replay file. On a bad line: false and error = "line N: reason".
bool ParseReplay(std::string_view text, std::vector<ReplayCommand>& out, std::string& error);

// The rule above of which calls are input polls, kept by the harness and, for a session in the
// window, by the recorder, which counts the empty polls as the replay will.
enum class PollSource;
struct PollRule {
  bool justReadKey = false;
  bool keyboardTestedSince[2] = {false, false};   // per button, since its last press query
  bool IsPoll(PollSource source);
  void KeyRead() { justReadKey = true; }
  void Waited() { justReadKey = false; }
};

// The writer of the state command's name=value lines; the program core registers it.
using StateWriter = void (*)(std::FILE*);
void SetStateWriter(StateWriter writer);
StateWriter CurrentStateWriter();

// Called before a shot is written: draws what is pending at the eye's rate (the hour), so
// that a shot shows what every redraw would have left.
using ShotPreparer = void (*)();
void SetShotPreparer(ShotPreparer preparer);
ShotPreparer CurrentShotPreparer();

}  // namespace platform
