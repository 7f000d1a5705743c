// The input poll and the three layers of commands: the bar letters, the view-menu items and
// (through the options menu) the option commands; and the value-cell loop of "Pace", "Zoom"
// and "View".
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "views/planet_view.h"  // satellitesReset

// The command layer's record: the command's progress flags, the texts it edits, Find's last
// text and message.
struct Commands {
  bool commandStarted = false;
  bool scriptSetState = false;
  std::string lastFind{};  // at most 13 characters
  std::string editBuffer{};  // at most 50 characters
  bool keepPaletteScheme = false;  // set by Find ("TEST"): the planet view keeps its scheme
  bool startupFinished = true;  // before, every bar command first steps the bar brightness
  bool commandRan = false;  // a command ran since the main loop last cleared this
  // The message Find showed last ("" when the last search succeeded).
  std::string findMessage{};
};
extern Commands commands;
constexpr int kLastFindMax = 13;

// The letter of a click at x on the bar, 0 when outside every zone; the last match wins.
char BarHitLetter(int x);

void PollInput();
// A text for the status line once the running command ends.
void ShowAfterCommand(const std::string& text);
// Keys of our own beside the bar's letters: T holds time and lets it go on again, O shows
// the Earth View's ground.
constexpr uint8_t kHoldKey = 'T';
constexpr uint8_t kGroundKey = 'O';
void ExecuteBarCommand(uint8_t key);
// After a date (and time) was set: the planets, the bodies and the view follow it; a big jump
// (over 50 years) recomposes the space view too.
void DateChanged(bool bigJump);
void ExecuteMenuCommand(uint8_t key);
void EditValueCell(int16_t x, uint8_t halfWidth, const std::string& text);
// The program's normal end, status 0.
[[noreturn]] void ExitProgram();

// No status text waits for the running command's end (as in a fresh run).
void ClearPendingStatus();
