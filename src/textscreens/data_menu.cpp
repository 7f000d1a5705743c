/*
 * Runs the menu as a loop over shared state in textScreens: the highlighted item, whether the menu
 * needs drawing, and whether another screen has covered it. A pass draws or restores the menu,
 * lights the current item and waits for a key; Enter hands the item to its screen. Because the
 * highlight is kept outside the loop, a later pass resumes where the last one ended.
 */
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

namespace {

constexpr const char* kLabels[10] = {
    "    Return     ", "    Return     ", " Object Status ", " Resume Files  ", "  Comet Files  ",
    "Asteroid Files ", " DeepSky Files ", " Planet On/Off ", "  Julian Calc  ", "   Configure   ",
};
constexpr const char* kSatellitesLabel = "  Satellites   ";

// No picker registered (the text screens run without the files layer): the item is named on
// the key line, right of the menu.
void PickerMissing(const char* name) {
  // The message is placed by whole-screen coordinates, so the menu's own window must be lifted
  // first. The 59 blanks from column 22 reach column 80 and wipe a longer name left from before.
  platform::TextWindow(1, 1, platform::kTextColumns, platform::kTextRows);
  WriteColoured(std::string(59, ' '), 25, 22, 7);
  WriteColoured(std::string(name) + ": not available yet", 25, 22, 14);
}

// Rows count from the window's top, so item 1 lands on screen row 16 and item 9 on row 24.
void DrawItem(int item, uint8_t colour) {
  platform::TextWindow(4, 16, 19, 25);
  WriteColoured(DataMenuLabel(item), static_cast<uint8_t>(item), 1, colour);
}

void DrawMenu() {
  DrawBox(3, 15, 19, 25, 7, 9, 4, "\xB1" "Esc\xB1\x1ALumen\xC4\xC4\xB1H\xB1" "elp");
  for (int item = 1; item <= 9; ++item) DrawItem(item, 7);
  HideTextCursor();
  // Saved with every item unlit; DataMenu restores this picture after a covering screen and then
  // lights the current item itself.
  SaveTextScreen();
}

void RunPicker(int16_t mode, const char* kind, const char* name) {
  textScreens.viewerMode = mode;
  if (textScreens.filePicker == nullptr) {
    // Returns without setting screenCovered, so the next pass does not restore the menu picture on
    // account of this message.
    PickerMissing(name);
    return;
  }
  // Resume files: the picker comes back until it is left.
  do {
    textScreens.filePicker(kind);
  } while (mode == 4 && textScreens.pickerDone == 0);
  textScreens.screenCovered = true;
}

void RunItem(int item) {
  switch (item) {
    case 1:
      if (!state.planetMode) {
        // Without a planet view item 1 is "Return": the flag tells the caller that the user left,
        // as opposed to an item having run.
        textScreens.dataMenuLeft = true;
        return;
      }
      ShowSatellites(state.selectedPlanet);
      textScreens.planetTableStale = true;  // the table covered the planet table
      textScreens.dataMenuItem = 2;
      return;
    case 2:
      ShowObjectStatus();
      textScreens.screenCovered = true;
      return;
    case 3: RunPicker(4, "RSM", "Resume Files"); return;
    case 4: RunPicker(1, "CMT", "Comet Files"); return;
    case 5: RunPicker(2, "AST", "Asteroid Files"); return;
    case 6: RunPicker(3, "DSO", "DeepSky Files"); return;
    case 7:
      PlanetSwitch();
      textScreens.planetTableStale = true;
      return;
    case 8:
      JulianCalculator();
      textScreens.screenCovered = true;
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
  textScreens.dataMenuLeft = false;
  if (textScreens.dataMenuFresh) {
    DrawMenu();
    textScreens.dataMenuFresh = false;
    textScreens.screenCovered = false;
  }
  for (;;) {
    if (textScreens.screenCovered) {
      RestoreTextScreen();
      textScreens.screenCovered = false;
    }
    if (textScreens.dataMenuItem < 1 || textScreens.dataMenuItem > 9) textScreens.dataMenuItem = 1;
    DrawItem(textScreens.dataMenuItem, 3);
    const uint8_t key = ReadScreenKey();
    if (key == kInputEsc) {
      textScreens.dataMenuItem = 1;
      textScreens.dataMenuLeft = true;
      return;
    }
    if (key == 'H') {
      ShowHelp(HelpMessageTop());
      textScreens.screenCovered = true;
      continue;
    }
    if (key == kInputExtended && (input.scanCode == kScanUp || input.scanCode == kScanDown)) {
      DrawItem(textScreens.dataMenuItem, 7);
      // Both directions wrap: up from 1 gives 9, down from 9 gives 9 % 9 + 1 = 1, and down from 8
      // gives 9.
      textScreens.dataMenuItem = input.scanCode == kScanUp ? (textScreens.dataMenuItem == 1 ? 9 : textScreens.dataMenuItem - 1) : textScreens.dataMenuItem % 9 + 1;
      continue;
    }
    if (key != kInputEnter) continue;
    const int item = textScreens.dataMenuItem;
    RunItem(item);
    // An item that moved the highlight on (Satellites to Object Status) leaves no second one.
    if (textScreens.dataMenuItem != item && !textScreens.screenCovered) DrawItem(item, 7);
    // Object Status loops back to the restore above; other items return, so the caller can act on
    // flags such as planetTableStale.
    if (item != 2) return;
  }
}
