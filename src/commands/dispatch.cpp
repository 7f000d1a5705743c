/*
 * Turns keys and clicks into commands. PollInput reads one input, maps a click on the bar to its
 * letter and hands it to ExecuteBarCommand; the letter M opens the view menu, whose items go to
 * ExecuteMenuCommand, and More Options passes on to ExecuteOptionCommand. The layers talk through
 * state.commandKey, which menus, prompts and cells overwrite, so a caller that needs the key later
 * copies it first. Pace, Zoom and View share EditValueCell, which can itself run another bar
 * command, so commands may nest. A text left with ShowAfterCommand is shown once PollInput's
 * command is over.
 */
#include "commands/dispatch.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "astro/elements.h"
#include "commands/find.h"
#include "commands/options.h"
#include "commands/overlay_commands.h"
#include "commands/script_pages.h"
#include "files/script_player.h"
#include "commands/view_modes.h"
#include "views/recompose.h"
#include "state/state.h"
#include "data/menu_texts.h"
#include "overlays/celestial_grid.h"
#include "platform/backend.h"
#include "platform/clock.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "platform/screenshot.h"
#include "screen/date_line.h"
#include "screen/pace_keys.h"
#include "screen/input.h"
#include "screen/menu_bar.h"
#include "screen/popup_menus.h"
#include "screen/projection.h"
#include "screen/screen_layer.h"
#include "screen/prompt.h"
#include "screen/text_output.h"
#include "screen/view_switches.h"
#include "sim/pace.h"
#include "skyview/sky_view.h"
#include "skyview/star_renderer.h"
#include "spaceview/sky_closeups.h"
#include "spaceview/space_view.h"
#include "spaceview/trails.h"
#include "textscreens/planet_table.h"
#include "textscreens/text_viewer.h"

Commands commands;

namespace {

// A text for the status line once the running command ends.
std::string pendingStatus;

uint8_t Upper(uint8_t c) { return c >= 'a' && c <= 'z' ? static_cast<uint8_t>(c - 32) : c; }

bool MouseButtonHeld() {
  if (!input.mousePresent) return false;
  int x = 0, y = 0, buttons = 0;
  platform::MouseGetPosition(x, y, buttons);
  return buttons != 0;
}

// "Skylns" and "Bar" repeat while a mouse button is held on them.
template <typename Step>
void RepeatWhileHeld(Step step) {
  // The first step runs before the button is tested, so a key press gives one step; a held button
  // adds one more after each 60 ms pause.
  step();
  while (MouseButtonHeld()) {
    platform::Delay(60);
    step();
  }
}

void LeaveTracking() {
  // Mode 3 goes back to 1 and mode 4 to 2. From the globe one more is taken off when globeReturn
  // is 1: mode 5 gives 5 - 2 - 1 = 2, otherwise 3.
  const int back = state.viewMode - 2 - (state.globeMode && planetView.globeReturn == 1 ? 1 : 0);
  SetViewMode(static_cast<uint8_t>(back));
}

void DateCommand() {
  SimulationState& s = state;
  SetFullScreen();
  // Read before the dialog, which may overwrite baseYear. The test below is strict: from 1950 to
  // 2000 is 50 years and no big jump, to 2001 it is one.
  const int32_t yearBefore = s.baseYear;
  if (!DateDialog()) return;
  DateChanged(std::abs(s.baseYear - yearBefore) > 50);
}

}  // namespace

// Sets the planets' elements first, then the day and the bodies. In planet mode it ends after
// Recompose without lowering bodiesStale here; elsewhere the minor bodies follow and the flag is
// lowered last. The trail is restarted in either case, so points from before the jump do not run
// on into the new ones.
void DateChanged(bool bigJump) {
  SimulationState& s = state;
  ComputePlanetElements(1, 9);
  StepDay();
  // A time typed with the date: the line's hour is that time, not the midnight StepDay drew.
  if (s.ticksPerDay > 23) DrawHour();
  ShowStatus("initializing..");
  InitialiseBodies();
  s.bodiesStale = true;
  trails.keepTrail = false;
  trails.trailCount = 1;
  // Ticks already gone in the current tic interval: with 5 days at 24 ticks the interval is 120
  // ticks, so tick 250 gives 10. The 64-bit product cannot overflow, and an interval below 1 is
  // skipped because 0 would make the divisor zero.
  if (s.timeTicInterval >= 1)
    s.ticPhase = static_cast<int32_t>(s.timeTicks % (static_cast<int64_t>(s.timeTicInterval) * s.ticksPerDay));
  if (s.planetMode) {
    Recompose();
    return;
  }
  InitialiseMinorBodies();
  starRenderer.stripValid = false;
  // The space view's dots are redrawn by a full composition: it also picks their colours.
  if (s.skyMode || bigJump || s.magnification > 3) Recompose();
  s.bodiesStale = false;
}

namespace {

// The hold key: time stops where it is and starts again at the pace it had; the status
// cell says so meanwhile.
void ToggleTimeHold() {
  pace.timeHeld = !pace.timeHeld;
  ShowStatus("");
}

// The ground key: the Earth View's horizon and the sky below it hidden, or the star chart.
void ToggleGround() {
  viewSwitches.groundOn = !viewSwitches.groundOn;
  if (state.skyMode) Recompose();
}

void RenewCommand() {
  if (screenLayer.composeMode == 1 && !state.threeDOrbits && platform::GraphicsActive()) {
    SetFullScreen();
    SetViewArea(false);
    platform::ClearViewPort();
    SetFullScreen();
    DrawMenuBar();
  }
  projection.sunScreenX = 1000;
  Recompose();
}

// Ctrl+L: the legible look on or off, the whole screen drawn again in it.
constexpr uint8_t kLegibleKey = 12;

void ToggleLegibleLook() {
  screenLayer.legible = !screenLayer.legible;
  if (screenLayer.appliedScheme == 1) ApplyPaletteScheme(1);
  RenewCommand();
  if (!platform::GraphicsActive()) return;
  DrawDateLine();
  if (state.ticksPerDay > 23) DrawHour();
}

void PaceCommand() {
  if (state.simulationHeld) return;
  state.stepSize = state.previousStepSize;
  // The flag keeps this loop alive. EditValueCell returns with it set after an arrow and clears it
  // on Esc, Enter or another command letter, which ends the loop.
  input.pointerFrozen = true;
  // Up and Down move one rung each (a tone at the view's limit) while the cell is edited;
  // the new step takes effect when the user leaves the cell.
  while (input.pointerFrozen) {
    ShowPace();
    EditValueCell(kPaceCell.x, kPaceCell.halfWidth, pace.paceText);
    if (!input.pointerFrozen) break;
    if (state.commandKey == kScanUp) StepPaceRung(+1);
    if (state.commandKey == kScanDown) StepPaceRung(-1);
  }
  SetPace(state.intervalIndex);
  // The bound is 8, or 9 in planet mode or with the Moon tracked: index -8 is no longer small in
  // the plain sky view but still is in planet mode. Past the bound a small box at the lower left
  // is painted over with colour 15.
  const bool smallPaceNow = std::abs(state.intervalIndex) < 8 + ((state.planetMode || state.trackedObject == kTrackedMoon) ? 1 : 0);
  if (!smallPaceNow && platform::GraphicsActive()) {
    const int bottom = ScreenBottom();
    BarDrawingScope scope;
    platform::SetFillStyle(platform::kSolidFill, 15);
    platform::Bar(1, bottom - 22, 13, bottom - 12);
  }
  // At a pace too fast for the Moon's disc the sky view is recomposed by the close-ups.
}

// "Zoom": Up narrows, Down widens the field, one rung per key, while the cell is edited.
void ZoomCommand() {
  const bool wideBefore = state.fieldScale >= 2.0f;
  input.pointerFrozen = true;
  while (input.pointerFrozen) {
    EditValueCell(kZoomCell.x, kZoomCell.halfWidth, menuBar.magnificationText);
    const uint8_t key = state.commandKey;
    if (!input.pointerFrozen || (key != kScanUp && key != kScanDown)) continue;
    const bool limit = ZoomStep(key);
    if (limit) Beep();
    // Each rung marks the view as not composed. With Scroll Lock on it is recomposed at once,
    // unless the limit was reached; with it off the work waits until the cell is left, and is then
    // done only if nothing else composed the view meanwhile.
    spaceView.viewComposed = false;
    if (ScrollLockOn() && !limit) Recompose();
  }
  if ((state.fieldScale >= 2.0f) != wideBefore && platform::GraphicsActive()) DrawMoonDot();
  if (!ScrollLockOn() && !spaceView.viewComposed) Recompose();
}

// "View": the arrows turn the view by 5 degrees, by 1 with Shift or Insert.
void TurnCommand() {
  if (state.trackedObject != 0) return;
  input.pointerFrozen = true;
  state.viewLat = std::nearbyint(state.viewLat);
  state.viewLon = std::nearbyint(state.viewLon);
  while (input.pointerFrozen) {
    EditValueCell(kLatitudeCell.x, kLatitudeCell.halfWidth, menuBar.latitudeText);
    const uint8_t key = state.commandKey;
    if (!input.pointerFrozen) continue;
    if (key != kScanUp && key != kScanDown && key != kScanLeft && key != kScanRight) continue;
    const int step = (ShiftHeld() || input.insertOn) ? 1 : 5;
    const bool limit = TurnStep(key, step);
    if (limit) Beep();
    spaceView.viewComposed = false;
    if (ScrollLockOn() && !limit) Recompose();
  }
  if (!ScrollLockOn() && !spaceView.viewComposed) Recompose();
}

void FindCommand() {
  if (state.planetMode) return;
  commands.editBuffer = commands.lastFind;
  const int top = ScreenBottom() - (2 * screenLayer.itemHeight + 22);
  PromptBox(470, top, 620, top + 20, 0, 4, 0, "Find:", commands.editBuffer);
  if (state.commandKey == kInputEsc) commands.editBuffer.clear();
  commands.lastFind = commands.editBuffer.substr(0, kLastFindMax);
  if (!commands.lastFind.empty()) FindObject(commands.lastFind);
  if (commands.lastFind == "NA") commands.lastFind.clear();
}

void InvertCommand() {
  if (!state.planetMode) return;
  projection.invertView = !projection.invertView;
  DrawFindBox();
  Recompose();
}

void TargetAndLock() {
  SimulationState& s = state;
  ShowStatus("align on object");
  input.cursorStyle = 1;
  for (;;) {
    MoveCursor();
    if (s.commandKey != kInputEnter) {
      s.selectedPlanet = s.skyMode ? s.homePlanet : 0;
      input.cursorX = projection.projCentreX;
      input.cursorY = projection.projCentreY;
      ShowStatus("");
      return;
    }
    const uint8_t selected = s.selectedPlanet, tracked = s.trackedObject;
    // Cleared before the pick, so that an old selection cannot pass the range test when nothing
    // lies under the cursor. A failed pick may also have changed trackedObject, so both values are
    // put back before the next round.
    s.selectedPlanet = 0;
    PickObjectAtCursor();
    if (s.selectedPlanet >= 1 && s.selectedPlanet <= kPlanetCount) break;
    s.selectedPlanet = selected;
    s.trackedObject = tracked;
  }
  const bool earthFromSky = s.skyMode && s.selectedPlanet == kEarth;
  s.bodiesStale = !earthFromSky;
  planetView.satellitesReset = !earthFromSky;
  SetViewMode(s.trackedObject > 0 ? kEarthTracking : kSpaceTracking);
}

void PlanetsMenu() {
  SimulationState& s = state;
  popupMenus.currentMenu = 11;
  OpenMenu();
  SelectFromMenu();
  if (s.commandKey == kInputEsc) return;
  const int pick = s.commandKey - '0';
  CloseMenu(screenLayer.popupLeft, popupMenus.popupTop);
  if (pick < 1 || pick > kPlanetCount || pick == s.selectedPlanet) return;
  s.selectedPlanet = static_cast<uint8_t>(pick);
  // Tracked only when seen from Earth: in the sky view, or from a globe that goes back to it
  // (globeReturn 1). Earth itself is not tracked.
  if (pick != kEarth && (s.skyMode || (s.globeMode && planetView.globeReturn == 1))) s.trackedObject = static_cast<uint8_t>(pick);
  s.bodiesStale = true;
  planetView.satellitesReset = true;
  if (s.globeMode) {
    SetViewMode(static_cast<uint8_t>(3 + planetView.globeReturn));
    return;
  }
  // From the sky view planet 4 gives mode 4 and Earth gives mode 5; from the space view either
  // gives mode 3.
  SetViewMode(static_cast<uint8_t>(3 + (s.skyMode ? 1 : 0) + (s.skyMode && pick == kEarth ? 1 : 0)));
}

void DeepSkyMenu() {
  popupMenus.currentMenu = 12;
  OpenMenu();
  popupMenus.menuNewItem = 1;
  for (;;) {
    SelectFromMenu();
    if (state.commandKey == kInputEsc) break;
    const uint8_t item = popupMenus.menuNewItem;
    if (item >= 1 && item <= 9) viewSwitches.deepSkyClassOn[item - 1] = !viewSwitches.deepSkyClassOn[item - 1];
    popupMenus.menuNewItem = static_cast<uint8_t>(item % 9 + 1);
  }
  // Plotted at once wherever the composition draws the sky layer (the Space View too), so that
  // a class switched on appears and one switched off is erased now, not at the next composition.
  if (!state.globeMode && state.trackedObject == 0) DrawSkyObjects(3);
  // Copied only after the drawing: until then deepSkyClassShown still tells which classes were
  // shown before the menu.
  for (int c = 0; c < 9; ++c) starRenderer.deepSkyClassShown[c] = viewSwitches.deepSkyClassOn[c];
}

void MoreOptions() {
  const uint8_t viewMenuItem = popupMenus.menuCursor;
  popupMenus.currentMenu = static_cast<uint8_t>(state.viewMode + 5);
  OpenMenu();
  for (;;) {
    SelectFromMenu();
    if (state.commandKey == kInputEsc) {
      // Puts the view menu's number, item count and cursor back, since ViewMenuLoop goes on
      // selecting from it after this return.
      state.commandKey = 'M';
      popupMenus.currentMenu = state.viewMode;
      popupMenus.menuCount = popupMenus.menuTable[popupMenus.currentMenu][0];
      popupMenus.menuCursor = viewMenuItem;
      return;
    }
    if (popupMenus.menuNewItem == 0) {
      Recompose();
      return;
    }
    ExecuteOptionCommand(state.commandKey);
    popupMenus.menuNewItem = 0;
    if (state.commandKey != kInputEsc) return;
  }
}

void AskToQuit() {
  Tone(440, 50);
  ShowStatus("Quit(y/n)?");
  const uint8_t key = Upper(static_cast<uint8_t>(ReadKey()));
  if (key == 'Y') ExitProgram();
  ShowStatus("");
}

void ViewMenuLoop() {
  commands.commandStarted = false;
  popupMenus.currentMenu = state.viewMode;
  if (screenLayer.barLevel == 0) StepBarBrightness();
  OpenMenu();
  uint8_t chosen = 0;
  // "More Options" comes back here after Esc in its own menu, while the view menu is open.
  do {
    popupMenus.currentMenu = state.viewMode;
    popupMenus.menuCount = popupMenus.menuTable[popupMenus.currentMenu][0];
    SelectFromMenu();
    chosen = state.commandKey;
    if (chosen != kInputEsc) ExecuteMenuCommand(chosen);
  } while ((chosen == 'F' || chosen == 'M') && screenLayer.viewMenuSlot.pending);
  if (screenLayer.viewMenuSlot.pending) CloseMenu(screenLayer.popupLeft, popupMenus.popupTop);
  SetMouseSpeed();
}

}  // namespace

// Held back because PollInput writes the status line itself after a command and would wipe a text
// shown directly.
void ShowAfterCommand(const std::string& text) { pendingStatus = text; }

char BarHitLetter(int x) {
  char letter = 0;
  // Each zone reaches 16 pixels to both sides, so a centre at 100 takes 84 to 116. The search does
  // not stop at a match, which is why the later entry wins where zones overlap.
  for (const BarHit& hit : kBarHits)
    if (std::abs(x - hit.centreX) <= 16) letter = hit.letter;
  return letter;
}

[[noreturn]] void ExitProgram() {
  if (platform::GraphicsActive()) platform::CloseGraphics();
  platform::EndProgram(0);
}

namespace {

// Where the screenshot key's picture went, above the bar for two seconds (any key ends it).
void ShowScreenshotNotice() {
  std::string message;
  if (!platform::TakeScreenshotNotice(message) || !platform::GraphicsActive()) return;
  std::string none;
  const int top = ScreenBottom() - 44;
  // F12 meanwhile ends the notice first: a picture never shows the notice of the one before.
  platform::HoldScreenshots(true);
  PromptBox(110, top, 630, top + 20, 0, 4, 2000, message, none);
  platform::HoldScreenshots(false);
}

}  // namespace

// Starts at most one bar command itself per call. The pointer is hidden while it runs; afterwards
// the waiting status text, the pause flag and the mouse are settled in one place, so commands need
// not do it themselves.
void PollInput() {
  SimulationState& s = state;
  UpdateLockIndicators();
  uint8_t key = Upper(ReadInput(0));
  ShowScreenshotNotice();
  s.commandKey = key;
  if (input.lastMotionX != 0 && !s.scriptStepRunning) {
    HidePointer();
    ShowPointer();
  }
  if (key == kInputNothing) return;
  if (key == kInputClick) {
    int16_t x = 0, y = 0;
    GetMousePosition(x, y);
    const char letter = BarHitLetter(x);
    key = letter == 0 ? kInputClick : static_cast<uint8_t>(letter);
    if (s.planetMode && key == 'F') key = 'I';
    // The click's own leftovers go; a key typed meanwhile is the next command.
    DiscardMouseInput();
    s.commandKey = key;
  }
  if (key == kInputEsc) {
    if (s.scriptLoaded && s.scriptStepRunning) {
      s.scriptStepRunning = false;
      for (int i = 1; i <= kPlanetCount; ++i) s.planetOn[i] = true;
      RestartView();
      return;
    }
    scriptPlayer.scriptPageMode = false;
    if (s.viewMode <= kEarthView) {
      ExecuteMenuCommand(kInputEsc);
      return;
    }
    // Unlike the other Esc cases this one goes on to the end of the function, so status, pause and
    // pointer are settled; ExecuteBarCommand is skipped.
    LeaveTracking();
  }
  if (key == kInputExtended && input.scanCode == kScanCtrlPrtSc) return;
  HidePointer();
  // The test for 0 is needed because strchr also finds the string's closing zero.
  if (key != 0 && std::strchr("RPZVFLM", key) != nullptr) {
    ShowStatus("paused...");
    s.paused = true;
  }
  if (key != kInputEsc) ExecuteBarCommand(key);
  if (s.scriptStepRunning) return;
  ShowStatus(pendingStatus);
  pendingStatus.clear();
  s.paused = false;
  ParkMouse();
  ShowPointer();
}

void ExecuteBarCommand(uint8_t key) {
  SimulationState& s = state;
  commands.commandStarted = true;
  if (key != 'K' && !commands.startupFinished) StepBarBrightness();
  if (s.scriptLoaded && key == kInputExtended && (input.scanCode == kScanHome || input.scanCode == kScanPgUp || input.scanCode == kScanPgDn)) {
    ScriptPageKeys(input.scanCode);
    // A bad field of the page names itself in the status line.
    pendingStatus = s.scriptStepRunning ? std::string() : scriptPlayer.pageFieldError;
    commands.commandRan = true;
    return;
  }
  // While a text-only page is shown only the page keys and Esc act.
  if (s.scriptStepRunning) return;
  switch (key) {
    case 'D': DateCommand(); break;
    case 'R': RenewCommand(); break;
    case 'S': RepeatWhileHeld(StepSkyLuminance); break;
    case 'P': PaceCommand(); break;
    case 'Z': ZoomCommand(); break;
    case 'V': TurnCommand(); break;
    case 'G': ToggleKeyboardFlag(kInsertFlag); break;
    case 'H': ToggleKeyboardFlag(kScrollLockFlag); break;
    case 'A':
      ShowPlanetTable();
      RestartView();
      break;
    case 'F': FindCommand(); break;
    case 'I': InvertCommand(); break;
    case 'L': LabelCommand(); break;
    case 'B': RepeatWhileHeld(StepBarBrightness); break;
    case kHoldKey: ToggleTimeHold(); break;
    case kGroundKey: ToggleGround(); break;
    case 'M': ViewMenuLoop(); break;
    case kLegibleKey: ToggleLegibleLook(); break;
    // Keys without a command return here, before commandRan is set, so the main loop sees no
    // command for them.
    default: return;
  }
  commands.commandRan = true;
}

void ExecuteMenuCommand(uint8_t key) {
  SimulationState& s = state;
  // These items redraw or change the view, so the menu is closed before they run. The items that
  // open a further menu, such as P, D and M, are left out and find it still open.
  if (key != 0 && std::strchr("CGEST3AI", key) != nullptr && screenLayer.viewMenuSlot.pending) CloseMenu(screenLayer.popupLeft, popupMenus.popupTop);
  switch (key) {
    case 'C':
      viewSwitches.constellationsOn = !viewSwitches.constellationsOn;
      Recompose();
      if (viewSwitches.constellationsOn) EnsureSkyVisible();
      break;
    case 'G':
      if (s.viewMode <= kEarthView) {
        viewSwitches.celestialGridOn = !viewSwitches.celestialGridOn;
        if (viewSwitches.celestialGridOn) {
          DrawCelestialGrid();
          EnsureSkyVisible();
        } else {
          Recompose();
        }
      } else if (s.trackedObject != kTrackedMoon) {
        PlanetGridCommand();
      }
      break;
    case 'E':
      // Has no effect in the 3D orbits. From a tracked planet it leads to the globe for Earth and
      // to Earth tracking for another planet, which must be made the tracked object before the
      // mode is set; from the globe or a plain view it leads to the Earth View.
      if (s.threeDOrbits) break;
      if (s.planetMode && !s.globeMode) {
        const uint8_t mode = s.selectedPlanet == kEarth ? kGlobeView : kEarthTracking;
        if (mode == kEarthTracking) s.trackedObject = s.selectedPlanet;
        SetViewMode(mode);
      } else {
        SetViewMode(kEarthView);
      }
      break;
    case 'S': SetViewMode(s.planetMode ? kSpaceTracking : kSpaceView); break;
    case 'T':
      if (s.viewMode <= kEarthView)
        TargetAndLock();
      else
        LeaveTracking();
      break;
    case 'P': PlanetsMenu(); break;
    case 'A': AsteroidPlotCommand(); break;
    case 'D': DeepSkyMenu(); break;
    case 'H':
      // The message of a missing help file stands above the bar; the menu goes first.
      if (screenLayer.viewMenuSlot.pending) CloseMenu(screenLayer.popupLeft, popupMenus.popupTop);
      ShowHelp(HelpMessageTop());
      if (!platform::GraphicsActive()) RestartView();
      break;
    case 'M': MoreOptions(); break;
    case 'X': ExitProgram();
    case kInputEsc:
      // One level is left per press: an open menu first, then the 3D orbits, and only then comes
      // the question to quit. In planet mode with neither of these nothing happens here; PollInput
      // handles leaving it.
      if (MenuOpen()) {
        CloseMenu(screenLayer.popupLeft, popupMenus.popupTop);
      } else if (s.threeDOrbits) {
        ExecuteOptionCommand('3');
      } else if (!s.planetMode) {
        AskToQuit();
      }
      break;
    default: break;
  }
}

// Waits in a cell until something for the caller happens. An arrow returns with its scan code in
// state.commandKey and pointerFrozen unchanged, so the caller steps its value and calls again.
// Esc, Enter and command letters other than S clear pointerFrozen, which tells the caller to stop.
void EditValueCell(int16_t x, uint8_t w, const std::string& text) {
  SimulationState& s = state;
  const bool latitude = x == kLatitudeCell.x;
  auto drawCells = [&](bool active) {
    if (!platform::GraphicsActive()) return;
    DrawValueCell(x, w, active, text);
    if (latitude) DrawValueCell(kLongitudeCell.x, kLongitudeCell.halfWidth, active, menuBar.longitudeText);
    platform::SetTextJustify(platform::kLeftText, platform::kTopText);
  };
  drawCells(false);
  for (;;) {
    UpdateLockIndicators();
    if (s.commandKey != kInputLockSwitchedOn) s.commandKey = Upper(ReadInput(20));
    const uint8_t key = s.commandKey;
    if (key == 'S') {
      if (!input.pointerFrozen) ExecuteBarCommand('S');
      s.commandKey = kInputNothing;
      commands.commandStarted = true;
      return;
    }
    if (key == kInputExtended) {
      s.commandKey = input.scanCode;
      if (input.scanCode == kScanUp || input.scanCode == kScanDown || input.scanCode == kScanLeft || input.scanCode == kScanRight || input.scanCode == 13)
        return;
      continue;
    }
    input.pointerFrozen = false;
    drawCells(true);
    if (key == kInputEsc) {
      if (!commands.commandStarted && MenuOpen()) CloseMenu(screenLayer.popupLeft, popupMenus.popupTop);
      commands.commandStarted = false;
      return;
    }
    if (key == kInputEnter) {
      commands.commandStarted = false;
      return;
    }
    commands.commandStarted = true;
    // Another letter leaves the cell and runs at once: Z typed in Pace zooms from inside
    // PaceCommand, which sets its pace only after that returns.
    ExecuteBarCommand(key);
    ShowStatus("");
    // The nested command may have set the flag, as Pace and Zoom do on entry; left set, it would
    // hold the outer loop in its cell.
    input.pointerFrozen = false;
    return;
  }
}

void ClearPendingStatus() { pendingStatus.clear(); }
