// The file picker of the data menu: the data files of one kind in a grid of nine rows by six
// columns, the commands on resume files, and the selection of comet and asteroid lines in the
// viewer that loads them into the simulation.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "textscreens/text_screen.h"  // fileKind, pickerNames

constexpr int kPickerMax = 54;

// Runs the picker for fileKind and viewerMode (1 comet, 2 asteroid, 3 deep-sky, 4 resume).
void PickFile();
// Draws grid entry index (0-based); colour 3 marks the current entry (and shows a resume
// file's header when Scroll Lock is on).
void ShowPickerEntry(int index, uint8_t colour);
// Column and row of entry index inside the picker window.
void PickerCell(int index, int& column, int& row);
// The entry reached from entry `index` by an arrow (scan code) in a grid of `count` entries.
int MovePickerEntry(int index, uint8_t scan, int count);

// Registers the picker with the data menu and the line selection with the viewer.
void InstallFilePicker();

// The viewer's selection of element lines (comet and asteroid files): one key; true leaves.
bool SelectElementLine(uint8_t key);
