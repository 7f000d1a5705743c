#include "textscreens/data_menu.h"

#include <string>

#include "platform/text_console.h"
#include "screen/input.h"
#include "screen/text_output.h"
#include "state/state.h"
#include "textscreens/julian_calculator.h"
#include "textscreens/object_status.h"
#include "textscreens/planet_table.h"
#include "textscreens/satellites_table.h"
#include "textscreens/text_screen.h"
#include "textscreens/text_viewer.h"

bool dataMenuFresh = true;
bool screenCovered = false;
bool dataMenuLeft = false;
FilePickerHook filePicker = nullptr;

namespace {

constexpr const char* kLabels[10] = {
    "    Return     ", "    Return     ", " Object Status ", " Resume Files  ", "  Comet Files  ",
    "Asteroid Files ", " DeepSky Files ", " Planet On/Off ", "  Julian Calc  ", "   Configure   ",
};
constexpr const char* kSatellitesLabel = "  Satellites   ";

// No picker registered (the text screens run without the files layer): the item is named on
// the key line, right of the menu.
void PickerMissing(const char* name) {
  platform::TextWindow(1, 1, platform::kTextColumns, platform::kTextRows);
  WriteColoured(std::string(59, ' '), 25, 22, 7);
  WriteColoured(std::string(name) + ": not available yet", 25, 22, 14);
}

void DrawItem(int item, uint8_t colour) {
  platform::TextWindow(4, 16, 19, 25);
  WriteColoured(DataMenuLabel(item), static_cast<uint8_t>(item), 1, colour);
}

void DrawMenu() {
  DrawBox(3, 15, 19, 25, 7, 9, 4, "\xB1" "Esc\xB1\x1ALumen\xC4\xC4\xB1H\xB1" "elp");
  for (int item = 1; item <= 9; ++item) DrawItem(item, 7);
  HideTextCursor();
  SaveTextScreen();
}

void RunPicker(int16_t mode, const char* kind, const char* name) {
  viewerMode = mode;
  if (filePicker == nullptr) {
    PickerMissing(name);
    return;
  }
  // Resume files: the picker comes back until it is left.
  do {
    filePicker(kind);
  } while (mode == 4 && pickerDone == 0);
  screenCovered = true;
}

void RunItem(int item) {
  switch (item) {
    case 1:
      if (!state.planetMode) {
        dataMenuLeft = true;
        return;
      }
      ShowSatellites(state.selectedPlanet);
      planetTableStale = true;  // the table covered the planet table
      dataMenuItem = 2;
      return;
    case 2:
      ShowObjectStatus();
      screenCovered = true;
      return;
    case 3: RunPicker(4, "RSM", "Resume Files"); return;
    case 4: RunPicker(1, "CMT", "Comet Files"); return;
    case 5: RunPicker(2, "AST", "Asteroid Files"); return;
    case 6: RunPicker(3, "DSO", "DeepSky Files"); return;
    case 7:
      PlanetSwitch();
      planetTableStale = true;
      return;
    case 8:
      JulianCalculator();
      screenCovered = true;
      return;
    default: return;  // "Configure": there is nothing to configure
  }
}

}  // namespace

const char* DataMenuLabel(int item) {
  if (item == 1 && state.planetMode) return kSatellitesLabel;
  return item >= 1 && item <= 9 ? kLabels[item] : kLabels[0];
}

void DataMenu() {
  dataMenuLeft = false;
  if (dataMenuFresh) {
    DrawMenu();
    dataMenuFresh = false;
    screenCovered = false;
  }
  for (;;) {
    if (screenCovered) {
      RestoreTextScreen();
      screenCovered = false;
    }
    if (dataMenuItem < 1 || dataMenuItem > 9) dataMenuItem = 1;
    DrawItem(dataMenuItem, 3);
    const uint8_t key = ReadScreenKey();
    if (key == kInputEsc) {
      dataMenuItem = 1;
      dataMenuLeft = true;
      return;
    }
    if (key == 'H') {
      ShowHelp(HelpMessageTop());
      screenCovered = true;
      continue;
    }
    if (key == kInputExtended && (input.scanCode == kScanUp || input.scanCode == kScanDown)) {
      DrawItem(dataMenuItem, 7);
      dataMenuItem = input.scanCode == kScanUp ? (dataMenuItem == 1 ? 9 : dataMenuItem - 1) : dataMenuItem % 9 + 1;
      continue;
    }
    if (key != kInputEnter) continue;
    const int item = dataMenuItem;
    RunItem(item);
    // An item that moved the highlight on (Satellites to Object Status) leaves no second one.
    if (dataMenuItem != item && !screenCovered) DrawItem(item, 7);
    if (item != 2) return;
  }
}
