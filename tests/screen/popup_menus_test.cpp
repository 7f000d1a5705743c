/*
 * Checks the editable tables behind the pop-up menus: a label table and a hotkey string for each
 * menu, which inserting and deleting must change together. Entry 0 of a label table is the item
 * count, the labels follow from entry 1, and unused entries are zero. Every test begins with
 * freshly built tables, because the edits work on global data.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "state/state.h"
#include "screen/popup_menus.h"
#include "skyview/sky_view.h"

namespace {

class PopupMenus : public ::testing::Test {
 protected:
  void SetUp() override { BuildMenuTables(); }
};

TEST_F(PopupMenus, TablesHoldEveryMenuWithItsHotkeys) {
  for (int m = 1; m <= kMenuCount; ++m) {
    EXPECT_EQ(popupMenus.menuTable[m][0], kMenuDefinitions[m].count) << m;
    // The hotkey string has one letter for each item, so a letter's place in it is also the item's
    // line number.
    EXPECT_EQ(std::strlen(popupMenus.menuHotkeys[m]), popupMenus.menuTable[m][0]) << m;
    for (int i = popupMenus.menuTable[m][0] + 1; i <= kMenuCapacity; ++i) EXPECT_EQ(popupMenus.menuTable[m][i], 0) << m;
  }
  EXPECT_STREQ(popupMenus.menuHotkeys[1], "TCGPEADMHX");
  // Positions count from 1: E is the fifth letter of TCGPEADMHX. The answer 0 means that the key
  // is not in the menu, and it is also given for the menu numbers 0 and 13.
  EXPECT_EQ(MenuHotkeyPosition(1, 'E'), 5);
  EXPECT_EQ(MenuHotkeyPosition(1, 'S'), 0);
  EXPECT_EQ(MenuHotkeyPosition(6, 'S'), 2);
  EXPECT_EQ(MenuHotkeyPosition(11, '9'), 9);
  EXPECT_EQ(MenuHotkeyPosition(13, 'E'), 0);
  EXPECT_EQ(MenuHotkeyPosition(0, 'E'), 0);
}

TEST_F(PopupMenus, ThreeDOrbitsRemovesAndRestoresEarthsSky) {
  ASSERT_TRUE(MenuDeleteItem(1, 5));
  EXPECT_EQ(popupMenus.menuTable[1][0], 9);
  EXPECT_STREQ(popupMenus.menuHotkeys[1], "TCGPADMHX");
  EXPECT_EQ(MenuHotkeyPosition(1, 'E'), 0);
  // The items behind the deleted one move up a place, and the last entry freed by that is cleared
  // to zero.
  EXPECT_EQ(popupMenus.menuTable[1][5], 6);
  EXPECT_EQ(popupMenus.menuTable[1][10], 0);
  ASSERT_TRUE(MenuInsertItem(1, 5, 22, 'E'));
  EXPECT_STREQ(popupMenus.menuHotkeys[1], "TCGPEADMHX");
  // The definitions count labels from 0 and the table from 1, because its entry 0 is the count.
  for (int i = 0; i < kMenuCapacity; ++i) EXPECT_EQ(popupMenus.menuTable[1][i + 1], kMenuDefinitions[1].labels[i]);
}

TEST_F(PopupMenus, EditsNeverLeaveTheTenItems) {
  uint8_t before[kMenuCapacity + 1];
  // A refused edit must leave count, labels and hotkeys untouched, so the whole table is compared
  // with this copy.
  std::memcpy(before, popupMenus.menuTable[1], sizeof before);
  EXPECT_FALSE(MenuInsertItem(1, 3, 22, 'E'));  // menu 1 is full
  EXPECT_EQ(std::memcmp(before, popupMenus.menuTable[1], sizeof before), 0);
  EXPECT_STREQ(popupMenus.menuHotkeys[1], "TCGPEADMHX");
  EXPECT_FALSE(MenuInsertItem(3, 0, 3, 'E'));
  EXPECT_FALSE(MenuInsertItem(3, 9, 3, 'E'));   // 7 items: at most position 8
  EXPECT_FALSE(MenuInsertItem(3, 2, 44, 'E'));  // no such label
  EXPECT_FALSE(MenuInsertItem(0, 1, 3, 'E'));
  EXPECT_FALSE(MenuDeleteItem(3, 0));
  EXPECT_FALSE(MenuDeleteItem(3, 8));
  EXPECT_FALSE(MenuDeleteItem(13, 1));
  // Filling a menu to ten items and trying once more.
  for (int k = 0; k < 3; ++k) EXPECT_TRUE(MenuInsertItem(3, 8, 11, 'Z'));
  EXPECT_EQ(popupMenus.menuTable[3][0], 10);
  // Position 8 is one past the seven items, so the first insertion appends and the next two push
  // the earlier Z back.
  EXPECT_STREQ(popupMenus.menuHotkeys[3], "TGPEMHXZZZ");
  EXPECT_FALSE(MenuInsertItem(3, 8, 11, 'Z'));
  EXPECT_EQ(popupMenus.menuTable[3][0], 10);
  // Emptying it.
  for (int k = 0; k < 10; ++k) EXPECT_TRUE(MenuDeleteItem(3, 1));
  // With the count at 0 even position 1 is refused, so the count cannot wrap below zero.
  EXPECT_FALSE(MenuDeleteItem(3, 1));
  EXPECT_STREQ(popupMenus.menuHotkeys[3], "");
}

TEST_F(PopupMenus, SwitchLinesShowTheirSwitches) {
  viewSwitches.constellationsOn = true;
  EXPECT_TRUE(MenuLineSwitchedOn(1, 2));
  EXPECT_TRUE(MenuLineSwitchedOn(5, 2));
  EXPECT_FALSE(MenuLineSwitchedOn(3, 2));
  viewSwitches.constellationsOn = false;
  EXPECT_FALSE(MenuLineSwitchedOn(1, 2));
  state.selectedPlanet = 4;
  // In menu 11 the line whose number equals selectedPlanet counts as switched on.
  EXPECT_TRUE(MenuLineSwitchedOn(11, 4));
  EXPECT_FALSE(MenuLineSwitchedOn(11, 3));
  state.selectedPlanet = 0;
  state.threeDOrbits = true;
  EXPECT_TRUE(MenuLineSwitchedOn(6, 7));
  EXPECT_FALSE(MenuLineSwitchedOn(7, 7));
  state.threeDOrbits = false;
}

}  // namespace
