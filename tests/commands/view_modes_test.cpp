/*
 * Checks what a change of view mode does to the global state, and two lookups beside it: the
 * letter at a bar position and the number of a mode pair. The mode tests share a fixture that
 * resets state, menus and pace. Each puts the state in a starting mode with In, calls
 * ApplyViewMode and reads the outcome from state, planetView and popupMenus. Single fields are set
 * after In, which overwrites the selected planet and the tracked object.
 */
#include <gtest/gtest.h>

#include "commands/dispatch.h"
#include "commands/view_modes.h"
#include "state/state.h"
#include "screen/popup_menus.h"
#include "sim/pace.h"
#include "skyview/sky_view.h"

namespace {

// Neighbouring x values pin the edges: 43 gives no letter and 44 gives D, 403 none and 404 A, 634
// B and 635 none. No zone means 0.
TEST(BarHitLetter, TheLastMatchingZoneWins) {
  struct Case {
    int x;
    char letter;
  } cases[] = {{60, 'D'},  {44, 'D'},  {43, 0},    {273, 'G'}, {259, 'Z'}, {243, 'Z'},
               {275, 'G'}, {287, 'G'}, {335, 'V'}, {386, 'H'}, {404, 'A'}, {403, 0}, {476, 'F'},
               {528, 'L'}, {576, 'M'}, {618, 'B'}, {634, 'B'}, {635, 0},   {0, 0}};
  for (const Case& c : cases) EXPECT_EQ(BarHitLetter(c.x), c.letter) << c.x;
}

// The plain number is (from - 1) * 5 + (to - 1): 5 to 4 gives 4 * 5 + 3 = 23. The flag changes 4
// to 2 from 16 to 32, but leaves 5 to 4 and 3 to 3 at their plain numbers.
TEST(ViewTransition, NumbersAndTheTrackedPlanetCase) {
  EXPECT_EQ(ViewTransition(1, 2, false), 1);
  EXPECT_EQ(ViewTransition(5, 4, true), 23);
  EXPECT_EQ(ViewTransition(4, 2, false), 16);
  EXPECT_EQ(ViewTransition(4, 2, true), 32);
  EXPECT_EQ(ViewTransition(3, 3, true), 12);
}

class ViewModes : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetSimulationState();
    BuildMenuTables();
    state.previousStepSize = StepSizeOfIndex(7);
    SetPace(7);
    commands.scriptSetState = false;
  }
  // Puts the state in a mode without the adjustments of a transition.
  static void In(uint8_t mode, uint8_t selected = 0, uint8_t tracked = 0) {
    state.viewMode = mode;
    state.selectedPlanet = selected;
    state.trackedObject = tracked;
    state.skyMode = mode == 2 || mode == 4;
    // A tracked object of 10 or more takes the planet flag away in modes 3 and 4; mode 5 has it
    // regardless.
    state.planetMode = ((mode == 3 || mode == 4) && tracked < 10) || mode == 5;
    state.globeMode = mode == 5;
  }
};

TEST_F(ViewModes, DerivedFlagsOfEveryMode) {
  struct Case {
    uint8_t mode, tracked;
    bool sky, planet, globe;
  } cases[] = {{1, 0, false, false, false}, {2, 0, true, false, false}, {3, 0, false, true, false},
               {4, 5, true, true, false},   {4, 10, true, false, false}, {5, 0, false, true, true}};
  for (const Case& c : cases) {
    In(1);
    state.selectedPlanet = 5;
    state.trackedObject = c.tracked;
    ApplyViewMode(c.mode);
    EXPECT_EQ(state.viewMode, c.mode);
    EXPECT_EQ(state.skyMode, c.sky) << int(c.mode);
    EXPECT_EQ(state.planetMode, c.planet) << int(c.mode);
    EXPECT_EQ(state.globeMode, c.globe) << int(c.mode);
    EXPECT_EQ(state.trackedObject, c.mode == 4 ? c.tracked : 0) << int(c.mode);
  }
}

TEST_F(ViewModes, FieldScaleAdjustmentsOfTheTransitionTable) {
  struct Case {
    const char* name;
    uint8_t from, to, selected, tracked;
    float before, after;
  } cases[] = {
      {"1->2 widens to the standard field", 1, 2, 0, 0, 8.0f, 64.0f},
      {"1->3 takes the planet's zoom limit", 1, 3, 5, 0, 64.0f, float(kPlanetZoomLimit[5])},
      {"1->3 keeps a narrower field", 1, 3, 5, 0, 1.0f, 1.0f},
      {"3->1 widens to the planet's zoom limit", 3, 1, 5, 0, 1.0f, float(kPlanetZoomLimit[5])},
      {"3->4 below 4 multiplies by 32", 3, 4, 5, 5, 1.0f, 32.0f},
      {"3->4 from 4 or more is the standard field", 3, 4, 5, 5, 8.0f, 64.0f},
      {"2->1 keeps the field", 2, 1, 0, 0, 16.0f, 16.0f},
      {"4->3 divides by 32", 4, 3, 5, 5, 64.0f, 2.0f},
      {"2->5 is the standard field", 2, 5, 3, 0, 8.0f, 64.0f},
      {"3->5 is the standard field", 3, 5, 3, 0, 8.0f, 64.0f},
      {"4->2 tracking a planet: at least the standard field", 4, 2, 5, 5, 8.0f, 64.0f},
      {"4->2 tracking the Moon: at least 4", 4, 2, 3, 10, 2.0f, 4.0f},
      {"5->3 divides by 16384", 5, 3, 3, 0, 64.0f, 64.0f / 16384.0f},
      {"5->2 is the standard field", 5, 2, 3, 0, 200.0f, 64.0f},
  };
  for (const Case& c : cases) {
    // Runs the set-up again for each row, so that nothing the previous transition changed carries
    // over.
    SetUp();
    In(c.from, c.selected, c.tracked);
    state.fieldScale = c.before;
    ApplyViewMode(c.to);
    EXPECT_FLOAT_EQ(state.fieldScale, c.after) << c.name;
    // From 1 to 3 the field is also recorded as the entry scale, after the zoom limit is applied:
    // a field of 64 is stored as the limit of planet 5, a field of 1 as 1.
    if (c.from == 1 && c.to == 3) {
      EXPECT_FLOAT_EQ(planetView.planetEntryScale, c.after) << c.name;
    }
  }
}

TEST_F(ViewModes, FiveToFourTakesTheMinimumField) {
  In(5, 3, 0);
  state.trackedObject = 5;
  ApplyViewMode(4);
  EXPECT_FLOAT_EQ(state.fieldScale, MinimumFieldScale());
}

TEST_F(ViewModes, EnteringTheGlobeSetsTheWayBackAndTheMenuItem) {
  In(2, 3, 0);
  ApplyViewMode(5);
  EXPECT_EQ(planetView.globeReturn, 1);
  EXPECT_EQ(popupMenus.menuTable[5][5], 7);
  EXPECT_EQ(MenuHotkeyPosition(5, 'S'), 5);
  EXPECT_EQ(popupMenus.menuTable[5][0], 8);
  // The menus are not rebuilt here: the item still holds 7 from the first entry, so 22 shows that
  // entering the globe rewrites it.
  In(3, 3, 0);
  ApplyViewMode(5);
  EXPECT_EQ(planetView.globeReturn, 0);
  EXPECT_EQ(popupMenus.menuTable[5][5], 22);
  EXPECT_EQ(MenuHotkeyPosition(5, 'E'), 5);
  EXPECT_EQ(popupMenus.menuTable[5][0], 8);
}

TEST_F(ViewModes, PaceIsLimitedByTheNewView) {
  In(2, 3, 0);
  SetPace(15);
  ApplyViewMode(5);
  EXPECT_EQ(state.intervalIndex, 7);  // the globe allows at most 7
  In(4, 5, 5);
  // The limit bounds the size of the pace and keeps its sign, so -16 becomes minus the planet's
  // limit.
  SetPace(-16);
  ApplyViewMode(3);
  EXPECT_EQ(state.intervalIndex, -paceLimitOfPlanet[5]);
}

TEST_F(ViewModes, SpaceToSkyAimsAtTheSameDirection) {
  In(1);
  state.centreLon = 270.0f;  // ecliptic longitude 90, latitude 0: RA 6h, declination ~23.4
  state.centreLat = 0.0f;
  ApplyViewMode(2);
  // The sky angles are equatorial: RA 6h is 6 * 15 = 90 degrees, and the margin of 1 around 23
  // takes in 23.4.
  EXPECT_NEAR(state.viewLon, 90.0f, 0.5f);
  EXPECT_NEAR(state.viewLat, 23.0f, 1.0f);
  EXPECT_TRUE(state.planetOn[3]);
}

TEST_F(ViewModes, SkyToSpaceTiltsAFlatView) {
  In(2);
  state.centreLat = 2.0f;
  ApplyViewMode(1);
  EXPECT_FLOAT_EQ(state.viewLat, 10.0f);
  EXPECT_FLOAT_EQ(state.centreLat, 10.0f);
}

}  // namespace
