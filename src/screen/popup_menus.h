// The twelve pop-up menus: run-time item tables and hotkey strings, the modal selection
// loop, and the screen saved under each kind of pop-up.
#pragma once

#include <cstdint>

#include "data/menu_texts.h"

// The pop-up menus' fields, at their start-up values.
struct PopupMenus {
  // Row m: byte 0 the item count, bytes 1..10 the label numbers.
  uint8_t menuTable[kMenuCount + 1][kMenuCapacity + 1] = {};
  // One hotkey per item, NUL-terminated.
  char menuHotkeys[kMenuCount + 1][kMenuCapacity + 1] = {};

  uint8_t currentMenu = 1;
  uint8_t menuCursor = 1;
  uint8_t menuNewItem = 1;
  uint8_t menuCount = 0;
  uint8_t menuFill = 15;
  int16_t popupTop = 0;
  int16_t subMenuX = 0, subMenuY = 0;
  bool cloudsOn = false;  // "Cloud Cover" of the globe
};
extern PopupMenus popupMenus;

void BuildMenuTables();
void OpenMenu();
void DrawMenuLine(int i);
void MoveMenuCursor();
// On return commandKey holds the chosen hotkey letter, or 27 after Esc.
void SelectFromMenu();
void CloseMenu(int16_t x, int16_t y);
bool MenuOpen();

// Position p is 1-based. Both keep the menu within its ten items: a delete outside the
// items and an insert into a full menu change nothing (the result says whether it did).
bool MenuDeleteItem(uint8_t menu, uint8_t position);
bool MenuInsertItem(uint8_t menu, uint8_t position, uint8_t label, char hotkey);

// The item of `menu` whose hotkey is `key`, 0 when none.
uint8_t MenuHotkeyPosition(uint8_t menu, char key);
// A menu line shows its switch as on (green).
bool MenuLineSwitchedOn(uint8_t menu, int i);
