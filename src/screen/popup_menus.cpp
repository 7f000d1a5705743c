/*
 * Keeps the menus as editable tables of label numbers and hotkeys, draws them as popups over saved
 * screen regions, and turns keys into a chosen item. BuildMenuTables must run first; OpenMenu then
 * saves the background and draws, SelectFromMenu runs the key loop, and CloseMenu puts the
 * background back. The choice is returned through shared state: menuNewItem holds the item and
 * state.commandKey its hotkey. Choosing an item leaves the popup on the screen, while Esc closes
 * it within the loop.
 */
#include "screen/popup_menus.h"
#include "screen/view_switches.h"

#include <cstring>

#include "state/state.h"
#include "platform/graphics.h"
#include "screen/input.h"
#include "screen/screen_layer.h"

PopupMenus popupMenus;

namespace {

// Menus from 6 up have their own position and save slot, so one can lie over an open view menu.
bool IsSubMenu(uint8_t menu) { return menu >= 6; }

uint8_t ValidMenu(uint8_t menu) { return menu >= 1 && menu <= kMenuCount ? menu : 1; }

// From here on, menu drawing counts from the popup's top left corner. extraLines matters for
// sub-menus only; the view menu's region ends at popupBottom.
void SetPopupRegion(int extraLines) {
  if (IsSubMenu(popupMenus.currentMenu)) {
    platform::SetViewPort(popupMenus.subMenuX, popupMenus.subMenuY, popupMenus.subMenuX + 109, popupMenus.subMenuY + screenLayer.itemHeight * popupMenus.menuCount + extraLines, false);
  } else {
    platform::SetViewPort(screenLayer.popupLeft, popupMenus.popupTop, screenLayer.popupLeft + 109, screenLayer.popupBottom, false);
  }
  screenLayer.fullScreenClip = false;
}

}  // namespace

void BuildMenuTables() {
  for (int m = 1; m <= kMenuCount; ++m) {
    const MenuDefinition& d = kMenuDefinitions[m];
    std::memset(popupMenus.menuTable[m], 0, sizeof popupMenus.menuTable[m]);
    // Entry 0 of a row is the item count and the labels follow from 1, while hotkeys start at 0:
    // item p has its key at p - 1.
    popupMenus.menuTable[m][0] = d.count;
    for (int i = 0; i < d.count; ++i) popupMenus.menuTable[m][i + 1] = d.labels[i];
    std::memset(popupMenus.menuHotkeys[m], 0, sizeof popupMenus.menuHotkeys[m]);
    std::strncpy(popupMenus.menuHotkeys[m], d.hotkeys, kMenuCapacity);
  }
  popupMenus.currentMenu = 1;
  popupMenus.menuCursor = 1;
}

uint8_t MenuHotkeyPosition(uint8_t menu, char key) {
  // Key 0 is refused because it marks the end of the hotkeys and is also the code of an extended
  // key; SelectFromMenu relies on the 0 answer to get as far as its arrow handling.
  if (menu < 1 || menu > kMenuCount || key == 0) return 0;
  const int count = popupMenus.menuTable[menu][0];
  for (int p = 1; p <= count && popupMenus.menuHotkeys[menu][p - 1] != 0; ++p)
    if (popupMenus.menuHotkeys[menu][p - 1] == key) return static_cast<uint8_t>(p);
  return 0;
}

bool MenuDeleteItem(uint8_t menu, uint8_t p) {
  if (menu < 1 || menu > kMenuCount) return false;
  uint8_t* row = popupMenus.menuTable[menu];
  const int count = row[0];
  if (p < 1 || p > count) return false;
  for (int i = p; i < count; ++i) row[i] = row[i + 1];
  row[count] = 0;
  char* keys = popupMenus.menuHotkeys[menu];
  const size_t length = std::strlen(keys);
  // The moved length includes the terminating zero: deleting item 2 from "ABC" moves "C" and the
  // zero down, leaving "AC".
  if (p <= length) std::memmove(keys + p - 1, keys + p, length - p + 1);
  row[0] = static_cast<uint8_t>(count - 1);
  return true;
}

bool MenuInsertItem(uint8_t menu, uint8_t p, uint8_t label, char hotkey) {
  if (menu < 1 || menu > kMenuCount) return false;
  uint8_t* row = popupMenus.menuTable[menu];
  const int count = row[0];
  if (count >= kMenuCapacity || p < 1 || p > count + 1 || label < 1 || label > kMenuLabelCount) return false;
  // Copying runs from the last item down, so that no label is overwritten before it has moved.
  for (int i = count; i >= p; --i) row[i + 1] = row[i];
  row[p] = label;
  char* keys = popupMenus.menuHotkeys[menu];
  const size_t length = std::strlen(keys);
  // Where there are fewer hotkeys than items, the new key is added at the end of the string
  // instead of after its zero, where it would not be found.
  const size_t at = p - 1u < length ? p - 1u : length;
  if (length < kMenuCapacity) {
    std::memmove(keys + at + 1, keys + at, length - at + 1);
    keys[at] = hotkey;
  }
  row[0] = static_cast<uint8_t>(count + 1);
  return true;
}

// Lines are recognised by their position, not by their label, so inserting or deleting an item
// above one of them requires these numbers to be changed too.
bool MenuLineSwitchedOn(uint8_t menu, int i) {
  switch (menu) {
    case 12: return i >= 1 && i <= 9 && viewSwitches.deepSkyClassOn[i - 1];
    case 11: return i == state.selectedPlanet;
    case 10: return i == 3 && popupMenus.cloudsOn;
    default: break;
  }
  if (menu == 2 && i == 3 && viewSwitches.celestialGridOn) return true;
  if ((menu == 1 || menu == 2 || menu == 5) && i == 2 && viewSwitches.constellationsOn) return true;
  if ((menu == 6 || menu == 8 || menu == 9) && i == 4 && viewSwitches.drawOrbitsOn) return true;
  if ((menu == 6 || menu == 8) && i == 7 && state.threeDOrbits) return true;
  return false;
}

void DrawMenuLine(int i) {
  const int h = screenLayer.itemHeight;
  if (i < 1 || i > popupMenus.menuCount) return;
  int colour;
  if (i == popupMenus.menuCursor) {
    // A switched-on line under the cursor keeps a coloured cursor.
    colour = platform::GetPixel(3, i * h - h + 3) == 10 ? 2 : 0;
  } else {
    colour = MenuLineSwitchedOn(popupMenus.currentMenu, i) ? 10 : 15;
  }
  platform::SetFillStyle(platform::kSolidFill, colour);
  platform::Bar(2, i * h - h + 2, 107, i * h);
  const uint8_t labelNumber = popupMenus.menuTable[popupMenus.currentMenu][i];
  if (labelNumber < 1 || labelNumber > kMenuLabelCount) return;
  const MenuLabel& label = kMenuLabels[labelNumber];
  platform::SetColour(screenLayer.highlightColour);
  platform::OutTextXY(8, i * h - 10, label.text);
  const size_t length = std::strlen(label.text);
  if (label.hot >= 1 && label.hot <= length) {
    platform::SetColour(13);
    // hot counts from 1 and the label starts at x 8, so a hot letter 3 belongs at x 24, over the
    // same letter of the label.
    platform::OutTextXY(8 * label.hot, i * h - 10, std::string_view(label.text + label.hot - 1, 1));
  }
}

void MoveMenuCursor() {
  const uint8_t old = popupMenus.menuCursor;
  // The cursor moves before either line is drawn; otherwise the old line would still be painted as
  // the cursor.
  popupMenus.menuCursor = popupMenus.menuNewItem;
  DrawMenuLine(old);
  DrawMenuLine(popupMenus.menuCursor);
}

bool MenuOpen() { return screenLayer.viewMenuSlot.pending || screenLayer.subMenuSlot.pending; }

void OpenMenu() {
  popupMenus.currentMenu = ValidMenu(popupMenus.currentMenu);
  popupMenus.menuCount = popupMenus.menuTable[popupMenus.currentMenu][0];
  popupMenus.menuNewItem = 1;
  const int h = screenLayer.itemHeight;
  SetFullScreen();
  if (!IsSubMenu(popupMenus.currentMenu)) {
    popupMenus.popupTop = static_cast<int16_t>(screenLayer.popupBottom - h * popupMenus.menuCount - 1);
    // The background is saved before anything is drawn. Five items of height 12 put the top 61
    // rows above popupBottom and save 63 rows, exactly the height of the frame.
    SaveRegion(screenLayer.viewMenuSlot, screenLayer.popupLeft, popupMenus.popupTop, 110, screenLayer.popupBottom + 1 - popupMenus.popupTop + 1);
  } else {
    popupMenus.subMenuX = static_cast<int16_t>(screenLayer.popupLeft - 20);
    popupMenus.subMenuY = static_cast<int16_t>(screenLayer.popupBottom - h * (popupMenus.menuCount + 2) - 1);
    // A sub-menu starts at its first line, while a view menu keeps its earlier cursor if that
    // still fits the item count.
    popupMenus.menuCursor = 1;
    SaveRegion(screenLayer.subMenuSlot, popupMenus.subMenuX, popupMenus.subMenuY, 110, h * popupMenus.menuCount + 3);
  }
  if (popupMenus.menuCursor > popupMenus.menuCount || popupMenus.menuCursor < 1) popupMenus.menuCursor = 1;
  SetPopupRegion(2);
  platform::SetLineStyle(platform::kSolidLine, 0, platform::kNormalWidth);
  platform::SetFillStyle(platform::kSolidFill, popupMenus.menuFill);
  platform::SetTextJustify(platform::kLeftText, platform::kTopText);
  platform::SetTextStyle(platform::kDefaultFont, platform::kHorizontalText, 1);
  platform::Bar(0, 0, 109, h * popupMenus.menuCount + 2);
  platform::SetColour(10);
  platform::Rectangle(0, 0, 109, h * popupMenus.menuCount + 2);
  platform::SetColour(0);
  platform::Rectangle(1, 1, 108, h * popupMenus.menuCount + 1);
  for (int i = 1; i <= popupMenus.menuCount; ++i) DrawMenuLine(i);
  SetFullScreen();
}

void SelectFromMenu() {
  popupMenus.currentMenu = ValidMenu(popupMenus.currentMenu);
  popupMenus.menuCount = popupMenus.menuTable[popupMenus.currentMenu][0];
  SetPopupRegion(5);
  if (input.mousePresent) SetMouseSpeed(32, 32);
  if (popupMenus.currentMenu == 12) MoveMenuCursor();
  for (;;) {
    const uint8_t raw = ReadInput(20);
    // Letters are raised to capitals before the lookup, so hotkeys in the tables have to be
    // capitals to be found.
    const uint8_t key = raw >= 'a' && raw <= 'z' ? raw - 32 : raw;
    state.commandKey = key;
    // The menu's own hotkeys are tried first, so an item with the key S takes precedence over the
    // luminance step below.
    const uint8_t p = MenuHotkeyPosition(popupMenus.currentMenu, static_cast<char>(key));
    if (p > 0) {
      popupMenus.menuNewItem = p;
      MoveMenuCursor();
      SetFullScreen();
      return;
    }
    if (key == 'S') {
      StepSkyLuminance();
      SetPopupRegion(5);
      continue;
    }
    if (key == kInputEsc) {
      SetFullScreen();
      CloseMenu(screenLayer.popupLeft, popupMenus.popupTop);
      if (popupMenus.currentMenu == 5) {
        // Leaving menu 5 makes the current view's menu the current one, with cursor 0 for no line;
        // for other menus, menuNewItem 0 tells the caller that nothing was chosen.
        popupMenus.currentMenu = state.viewMode;
        popupMenus.menuCursor = 0;
        popupMenus.menuCount = popupMenus.menuTable[ValidMenu(popupMenus.currentMenu)][0];
      } else {
        popupMenus.menuNewItem = 0;
      }
      state.commandKey = kInputEsc;
      return;
    }
    if (key == kInputExtended) {
      if (input.scanCode == kScanUp && popupMenus.menuCursor > 1) {
        popupMenus.menuNewItem = static_cast<uint8_t>(popupMenus.menuCursor - 1);
        MoveMenuCursor();
      } else if (input.scanCode == kScanDown && popupMenus.menuCursor < popupMenus.menuCount) {
        popupMenus.menuNewItem = static_cast<uint8_t>(popupMenus.menuCursor + 1);
        MoveMenuCursor();
      }
      continue;
    }
    if (key == kInputEnter) break;
  }
  // The cursor may be 0 or beyond a shortened menu, and cursor - 1 is used as an index. Enter then
  // stores the item's hotkey, so the caller sees the same result as if the key had been typed.
  const uint8_t cursor = popupMenus.menuCursor >= 1 && popupMenus.menuCursor <= popupMenus.menuCount ? popupMenus.menuCursor : 1;
  state.commandKey = static_cast<uint8_t>(popupMenus.menuHotkeys[popupMenus.currentMenu][cursor - 1]);
  popupMenus.menuNewItem = cursor;
  SetFullScreen();
  platform::SetTextJustify(platform::kLeftText, platform::kTopText);
}

void CloseMenu(int16_t x, int16_t y) {
  SetFullScreen();
  // One call closes one popup, the sub-menu first, because it was saved on top of the view menu
  // and its background may contain part of it. The position passed in applies to the view menu
  // only.
  if (screenLayer.subMenuSlot.pending) {
    RestoreRegion(screenLayer.subMenuSlot);
  } else if (screenLayer.viewMenuSlot.pending) {
    screenLayer.viewMenuSlot.x = x;
    screenLayer.viewMenuSlot.y = y;
    RestoreRegion(screenLayer.viewMenuSlot);
  }
  platform::SetTextJustify(platform::kLeftText, platform::kTopText);
  ParkMouse();
}
