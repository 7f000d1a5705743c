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
#include "platform/mouse.h"
#include "platform/screenshot.h"
#include "screen/date_line.h"
#include "screen/input.h"
#include "screen/menu_bar.h"
#include "screen/popup_menus.h"
#include "screen/projection.h"
#include "screen/screen_layer.h"
#include "screen/prompt.h"
#include "screen/text_output.h"
#include "sim/pace.h"
#include "skyview/sky_view.h"
#include "skyview/star_renderer.h"
#include "spaceview/sky_closeups.h"
#include "spaceview/space_view.h"
#include "spaceview/trails.h"
#include "textscreens/planet_table.h"
#include "textscreens/text_viewer.h"

bool commandStarted = false;
bool scriptSetState = false;
std::string lastFind;
std::string editBuffer;
bool keepPaletteScheme = false;
bool startupFinished = true;
bool commandRan = false;

namespace {

// A text for the status line once the running command ends.
std::string pendingStatus;


uint8_t Upper(uint8_t c) { return c >= 'a' && c <= 'z' ? static_cast<uint8_t>(c - 32) : c; }

bool MouseButtonHeld() {
  if (!mousePresent) return false;
  int x = 0, y = 0, buttons = 0;
  platform::MouseGetPosition(x, y, buttons);
  return buttons != 0;
}

// "Skylns" and "Bar" repeat while a mouse button is held on them.
template <typename Step>
void RepeatWhileHeld(Step step) {
  step();
  while (MouseButtonHeld()) {
    platform::Delay(60);
    step();
  }
}

void LeaveTracking() {
  const int back = state.viewMode - 2 - (state.globeMode && globeReturn == 1 ? 1 : 0);
  SetViewMode(static_cast<uint8_t>(back));
}

void DateCommand() {
  SimulationState& s = state;
  SetFullScreen();
  const int32_t yearBefore = s.baseYear;
  if (!DateDialog()) return;
  const bool bigJump = std::abs(s.baseYear - yearBefore) > 50;
  ComputePlanetElements(1, 9);
  StepDay();
  ShowStatus("initializing..");
  InitialiseBodies();
  s.bodiesStale = true;
  keepTrail = false;
  trailCount = 1;
  if (s.timeTicInterval >= 1)
    s.ticPhase = static_cast<int32_t>(s.timeTicks % (static_cast<int64_t>(s.timeTicInterval) * s.ticksPerDay));
  if (s.planetMode) {
    Recompose();
    return;
  }
  InitialiseMinorBodies();
  stripValid = false;
  // The space view's dots are redrawn by a full composition: it also picks their colours.
  if (s.skyMode || bigJump || s.magnification > 3) Recompose();
  s.bodiesStale = false;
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

void PaceCommand() {
  if (state.simulationHeld) return;
  state.stepSize = state.previousStepSize;
  pointerFrozen = true;
  // Up and Down move one rung each (a tone at the view's limit) while the cell is edited;
  // the new step takes effect when the user leaves the cell.
  while (pointerFrozen) {
    ShowPace();
    EditValueCell(kPaceCell.x, kPaceCell.halfWidth, pace::paceText);
    if (!pointerFrozen) break;
    if (state.commandKey == kScanUp) MovePaceRung(+1);
    if (state.commandKey == kScanDown) MovePaceRung(-1);
  }
  SetPace(state.intervalIndex);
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
  pointerFrozen = true;
  while (pointerFrozen) {
    EditValueCell(kZoomCell.x, kZoomCell.halfWidth, magnificationText);
    const uint8_t key = state.commandKey;
    if (!pointerFrozen || (key != kScanUp && key != kScanDown)) continue;
    const bool limit = ZoomStep(key);
    if (limit) Beep();
    viewComposed = false;
    if (ScrollLockOn() && !limit) Recompose();
  }
  if ((state.fieldScale >= 2.0f) != wideBefore && platform::GraphicsActive()) DrawMoonDot();
  if (!ScrollLockOn() && !viewComposed) Recompose();
}

// "View": the arrows turn the view by 5 degrees, by 1 with Shift or Insert.
void TurnCommand() {
  if (state.trackedObject != 0) return;
  pointerFrozen = true;
  state.viewLat = std::nearbyint(state.viewLat);
  state.viewLon = std::nearbyint(state.viewLon);
  while (pointerFrozen) {
    EditValueCell(kLatitudeCell.x, kLatitudeCell.halfWidth, latitudeText);
    const uint8_t key = state.commandKey;
    if (!pointerFrozen) continue;
    if (key != kScanUp && key != kScanDown && key != kScanLeft && key != kScanRight) continue;
    const int step = (ShiftHeld() || insertOn) ? 1 : 5;
    const bool limit = TurnStep(key, step);
    if (limit) Beep();
    viewComposed = false;
    if (ScrollLockOn() && !limit) Recompose();
  }
  if (!ScrollLockOn() && !viewComposed) Recompose();
}

void FindCommand() {
  if (state.planetMode) return;
  editBuffer = lastFind;
  const int top = ScreenBottom() - (2 * screenLayer.itemHeight + 22);
  PromptBox(470, top, 620, top + 20, 0, 4, 0, "Find:", editBuffer);
  if (state.commandKey == kInputEsc) editBuffer.clear();
  lastFind = editBuffer.substr(0, kLastFindMax);
  if (!lastFind.empty()) FindObject(lastFind);
  if (lastFind == "NA") lastFind.clear();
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
  cursorStyle = 1;
  for (;;) {
    MoveCursor();
    if (s.commandKey != kInputEnter) {
      s.selectedPlanet = s.skyMode ? s.homePlanet : 0;
      cursorX = projection.projCentreX;
      cursorY = projection.projCentreY;
      ShowStatus("");
      return;
    }
    const uint8_t selected = s.selectedPlanet, tracked = s.trackedObject;
    s.selectedPlanet = 0;
    PickObjectAtCursor();
    if (s.selectedPlanet >= 1 && s.selectedPlanet <= kPlanetCount) break;
    s.selectedPlanet = selected;
    s.trackedObject = tracked;
  }
  const bool earthFromSky = s.skyMode && s.selectedPlanet == kEarth;
  s.bodiesStale = !earthFromSky;
  satellitesReset = !earthFromSky;
  SetViewMode(s.trackedObject > 0 ? kEarthTracking : kSpaceTracking);
}

void PlanetsMenu() {
  SimulationState& s = state;
  currentMenu = 11;
  OpenMenu();
  SelectFromMenu();
  if (s.commandKey == kInputEsc) return;
  const int pick = s.commandKey - '0';
  CloseMenu(screenLayer.popupLeft, popupTop);
  if (pick < 1 || pick > kPlanetCount || pick == s.selectedPlanet) return;
  s.selectedPlanet = static_cast<uint8_t>(pick);
  if (pick != kEarth && (s.skyMode || (s.globeMode && globeReturn == 1))) s.trackedObject = static_cast<uint8_t>(pick);
  s.bodiesStale = true;
  satellitesReset = true;
  if (s.globeMode) {
    SetViewMode(static_cast<uint8_t>(3 + globeReturn));
    return;
  }
  SetViewMode(static_cast<uint8_t>(3 + (s.skyMode ? 1 : 0) + (s.skyMode && pick == kEarth ? 1 : 0)));
}

void DeepSkyMenu() {
  currentMenu = 12;
  OpenMenu();
  menuNewItem = 1;
  for (;;) {
    SelectFromMenu();
    if (state.commandKey == kInputEsc) break;
    const uint8_t item = menuNewItem;
    if (item >= 1 && item <= 9) deepSkyClassOn[item - 1] = !deepSkyClassOn[item - 1];
    menuNewItem = static_cast<uint8_t>(item % 9 + 1);
  }
  // Plotted at once wherever the composition draws the sky layer (the Space View too), so that
  // a class switched on appears and one switched off is erased now, not at the next composition.
  if (!state.globeMode && state.trackedObject == 0) DrawSkyObjects(3);
  for (int c = 0; c < 9; ++c) deepSkyClassShown[c] = deepSkyClassOn[c];
}

void MoreOptions() {
  const uint8_t viewMenuItem = menuCursor;
  currentMenu = static_cast<uint8_t>(state.viewMode + 5);
  OpenMenu();
  for (;;) {
    SelectFromMenu();
    if (state.commandKey == kInputEsc) {
      state.commandKey = 'M';
      currentMenu = state.viewMode;
      menuCount = menuTable[currentMenu][0];
      menuCursor = viewMenuItem;
      return;
    }
    if (menuNewItem == 0) {
      Recompose();
      return;
    }
    ExecuteOptionCommand(state.commandKey);
    menuNewItem = 0;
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
  commandStarted = false;
  currentMenu = state.viewMode;
  if (screenLayer.barLevel == 0) StepBarBrightness();
  OpenMenu();
  uint8_t chosen = 0;
  // "More Options" comes back here after Esc in its own menu, while the view menu is open.
  do {
    currentMenu = state.viewMode;
    menuCount = menuTable[currentMenu][0];
    SelectFromMenu();
    chosen = state.commandKey;
    if (chosen != kInputEsc) ExecuteMenuCommand(chosen);
  } while ((chosen == 'F' || chosen == 'M') && screenLayer.viewMenuSlot.pending);
  if (screenLayer.viewMenuSlot.pending) CloseMenu(screenLayer.popupLeft, popupTop);
  SetMouseSpeed();
}

}  // namespace

void ShowAfterCommand(const std::string& text) { pendingStatus = text; }

char BarHitLetter(int x) {
  char letter = 0;
  for (const BarHit& hit : kBarHits)
    if (std::abs(x - hit.centreX) <= 16) letter = hit.letter;
  return letter;
}

void WriteStateWithUi(std::FILE* out) {
  auto line = [out](const char* name, long value) { std::fprintf(out, "%s=%ld\n", name, value); };
  line("insertOn", insertOn);
  line("scrollLockOn", ScrollLockOn());
  line("mouseSpeed", mouseSpeed);
  line("pointerFrozen", pointerFrozen);
  line("currentMenu", currentMenu);
  line("menuCursor", menuCursor);
  line("menuOpen", MenuOpen());
  for (int m = 1; m <= kMenuCount; ++m) std::fprintf(out, "menuHotkeys[%d]=%s\n", m, menuHotkeys[m]);
  line("constellationsOn", constellationsOn);
  line("celestialGridOn", celestialGridOn);
  line("globeReturn", globeReturn);
  line("invertView", projection.invertView);
  line("skyLevel", screenLayer.skyLevel);
  line("barLevel", screenLayer.barLevel);
  line("holdYear", holdYear);
  line("holdMonth", holdMonth);
  line("calendarLimit", calendarLimit);
  std::fprintf(out, "dateText=%s\n", dateText.c_str());
  std::fprintf(out, "lastFind=%s\n", lastFind.c_str());
  std::fprintf(out, "findMessage=%s\n", findMessage.c_str());
  line("keepPaletteScheme", keepPaletteScheme);
  line("moonScreenX", projection.moonScreenX);
  line("moonScreenY", projection.moonScreenY);
  line("moonRadiusPx", projection.moonRadiusPx);
  line("skySunX", skySunX);
  line("skySunY", skySunY);
  line("closeUpsAllowed", closeUpsAllowed);
  line("eclipse", eclipse);
  line("lunarEclipse", lunarEclipse);
  line("sunTracked", sunTracked);
  std::fprintf(out, "statusText=%s\n", shownStatus.c_str());
  std::fprintf(out, "windowTitle=%s\n", platform::WindowTitle().c_str());
  std::fprintf(out, "magnificationText=%s\n", magnificationText.c_str());
  std::fprintf(out, "paceText=%s\n", pace::paceText);
  line("scriptPage", currentPage);
  line("scriptPages", pageCount);
  line("scriptPanel", projection.infoPanelShown);
  std::fprintf(out, "scriptName=%s\n", scriptName.c_str());
  std::fprintf(out, "pageFileError=%s\n", pageFileError.c_str());
  WriteOptionState(out);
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
  PromptBox(110, top, 630, top + 20, 0, 4, 2000, message, none);
}

}  // namespace

void PollInput() {
  SimulationState& s = state;
  UpdateLockIndicators();
  uint8_t key = Upper(ReadInput(0));
  ShowScreenshotNotice();
  s.commandKey = key;
  if (lastMotionX != 0 && !s.scriptStepRunning) {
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
    scriptPageMode = false;
    if (s.viewMode <= kEarthView) {
      ExecuteMenuCommand(kInputEsc);
      return;
    }
    LeaveTracking();
  }
  if (key == kInputExtended && scanCode == kScanCtrlPrtSc) return;
  HidePointer();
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
  commandStarted = true;
  if (key != 'K' && !startupFinished) StepBarBrightness();
  if (s.scriptLoaded && key == kInputExtended && (scanCode == kScanHome || scanCode == kScanPgUp || scanCode == kScanPgDn)) {
    ScriptPageKeys(scanCode);
    // A bad field of the page names itself in the status line.
    pendingStatus = s.scriptStepRunning ? std::string() : pageFieldError;
    commandRan = true;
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
    case 'M': ViewMenuLoop(); break;
    default: return;
  }
  commandRan = true;
}

void ExecuteMenuCommand(uint8_t key) {
  SimulationState& s = state;
  if (key != 0 && std::strchr("CGEST3AI", key) != nullptr && screenLayer.viewMenuSlot.pending) CloseMenu(screenLayer.popupLeft, popupTop);
  switch (key) {
    case 'C':
      constellationsOn = !constellationsOn;
      Recompose();
      if (constellationsOn) EnsureSkyVisible();
      break;
    case 'G':
      if (s.viewMode <= kEarthView) {
        celestialGridOn = !celestialGridOn;
        if (celestialGridOn) {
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
      if (screenLayer.viewMenuSlot.pending) CloseMenu(screenLayer.popupLeft, popupTop);
      ShowHelp(HelpMessageTop());
      if (!platform::GraphicsActive()) RestartView();
      break;
    case 'M': MoreOptions(); break;
    case 'X': ExitProgram();
    case kInputEsc:
      if (MenuOpen()) {
        CloseMenu(screenLayer.popupLeft, popupTop);
      } else if (s.threeDOrbits) {
        ExecuteOptionCommand('3');
      } else if (!s.planetMode) {
        AskToQuit();
      }
      break;
    default: break;
  }
}

void EditValueCell(int16_t x, uint8_t w, const std::string& text) {
  SimulationState& s = state;
  const bool latitude = x == kLatitudeCell.x;
  auto drawCells = [&](bool active) {
    if (!platform::GraphicsActive()) return;
    DrawValueCell(x, w, active, text);
    if (latitude) DrawValueCell(kLongitudeCell.x, kLongitudeCell.halfWidth, active, longitudeText);
    platform::SetTextJustify(platform::kLeftText, platform::kTopText);
  };
  drawCells(false);
  for (;;) {
    UpdateLockIndicators();
    if (s.commandKey != kInputLockSwitchedOn) s.commandKey = Upper(ReadInput(20));
    const uint8_t key = s.commandKey;
    if (key == 'S') {
      if (!pointerFrozen) ExecuteBarCommand('S');
      s.commandKey = kInputNothing;
      commandStarted = true;
      return;
    }
    if (key == kInputExtended) {
      s.commandKey = scanCode;
      if (scanCode == kScanUp || scanCode == kScanDown || scanCode == kScanLeft || scanCode == kScanRight || scanCode == 13)
        return;
      continue;
    }
    pointerFrozen = false;
    drawCells(true);
    if (key == kInputEsc) {
      if (!commandStarted && MenuOpen()) CloseMenu(screenLayer.popupLeft, popupTop);
      commandStarted = false;
      return;
    }
    if (key == kInputEnter) {
      commandStarted = false;
      return;
    }
    commandStarted = true;
    ExecuteBarCommand(key);
    ShowStatus("");
    pointerFrozen = false;
    return;
  }
}
