// The input poll and the three layers of commands: the bar letters, the view-menu items and
// (through the options menu) the option commands; and the value-cell loop of "Pace", "Zoom"
// and "View".
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "views/planet_view.h"  // satellitesReset

extern bool commandStarted;
extern bool scriptSetState;
extern std::string lastFind;     // at most 13 characters
extern std::string editBuffer;   // at most 50 characters
extern bool keepPaletteScheme;   // set by Find ("TEST"): the planet view keeps its scheme
extern bool startupFinished;     // before, every bar command first steps the bar brightness
extern bool commandRan;          // a command ran since the main loop last cleared this
constexpr int kLastFindMax = 13;

// The letter of a click at x on the bar, 0 when outside every zone; the last match wins.
char BarHitLetter(int x);

void PollInput();
// A text for the status line once the running command ends.
void ShowAfterCommand(const std::string& text);
void ExecuteBarCommand(uint8_t key);
void ExecuteMenuCommand(uint8_t key);
void EditValueCell(int16_t x, uint8_t halfWidth, const std::string& text);
// The harness's state lines after the global state record: the fields of the input, the bar,
// the menus and the date line.
void WriteStateWithUi(std::FILE* out);
// The program's normal end, status 0.
[[noreturn]] void ExitProgram();
