#include "commands/script_pages.h"

#include <cmath>

#include "astro/elements.h"
#include "commands/dispatch.h"
#include "commands/view_modes.h"
#include "files/script_player.h"
#include "platform/graphics.h"
#include "screen/date_line.h"
#include "screen/input.h"
#include "screen/menu_bar.h"
#include "screen/projection.h"
#include "screen/screen_layer.h"
#include "sim/pace.h"
#include "state/state.h"
#include "views/recompose.h"

namespace {

// The view of the page's settings: its pace, its date and time, its mode. A page that loads a
// resume file and gives no date keeps the bodies as the file saved them (recomputing them
// from their elements would undo what the simulation did to them).
void RebuildPageView(bool dateGiven, bool fromResume) {
  SimulationState& s = state;
  if (screenLayer.composeMode == 1) DrawMenuBar();
  SetPace(s.intervalIndex);
  projection.projCentreX = screenLayer.screenCentreX;
  projection.projCentreY = screenLayer.screenCentreY;
  input.cursorX = screenLayer.screenCentreX;
  input.cursorY = screenLayer.screenCentreY;
  // The time of day applies once, when the page's date was set.
  s.timeTicks += static_cast<int32_t>(std::nearbyint(s.ticksPerDay * scriptPlayer.pageDayFraction));
  scriptPlayer.pageDayFraction = 0.0;
  const bool recompute = dateGiven || !fromResume;
  s.bodiesStale = recompute;
  DrawDateLine();
  // The line's hour is the page's own, not the 00 of a new day: at the slow paces the next
  // hour can be far off.
  if (s.ticksPerDay > 23) DrawHour();
  if (recompute) {
    ComputePlanetElements(1, 9);
    InitialiseBodies();
  }
  if (dateGiven) InitialiseMinorBodies();
  commands.scriptSetState = true;
  screenLayer.paletteScheme = 1;
  // On EGA the bar's three palette entries were left black by the graphics restart, as after
  // a text screen: they are set again (the panel shares them).
  if (screenLayer.displayMode <= 1) {
    screenLayer.barScheme = 1;
    StepBarBrightness();
  }
  screenLayer.barScheme = 2;
  SetViewMode(PageViewMode(s.skyMode, s.globeMode));
  // The RGB bar colours (and the panel's) after a graphics restart, which left their entries
  // black: not every view's scheme sets them again (the Sun's does not).
  if (screenLayer.rgbColours) SetBarColours();
  if (scriptPlayer.colourRequest) StepSkyLuminance();
  s.bodiesStale = false;
}

}  // namespace

void ScriptPageKeys(uint8_t scan) {
  SimulationState& s = state;
  scriptPlayer.scriptPageMode = true;
  scriptPlayer.lastRunPage = scriptPlayer.currentPage;
  if (scan == kScanHome) {
    if (!scriptPlayer.scriptName.empty()) {
      ShowScriptContents();
      ScriptPageMenu();
      // A page chosen in the contents starts its scene afresh, the page on show too: left
      // half-run, its scene would be rebuilt from where the running left it.
      scriptPlayer.lastRunPage = 0;
    }
  } else if (scan == kScanPgDn) {
    if (scriptPlayer.currentPage < scriptPlayer.pageCount) ++scriptPlayer.currentPage;
  } else if (scan == kScanPgUp) {
    if (scriptPlayer.currentPage > 1) --scriptPlayer.currentPage;
  }
  if (!s.scriptLoaded || scriptPlayer.currentPage == 0) {
    // Erased (the state of "resume.rsm" when it was found), or no page yet: normal operation.
    scriptPlayer.scriptPageMode = false;
    projection.infoPanelShown = false;
    s.scriptStepRunning = false;
    if (!platform::GraphicsActive()) RestartView();
    return;
  }
  scriptPlayer.pageDateSet = false;
  const bool ran = scriptPlayer.currentPage != scriptPlayer.lastRunPage || scriptPlayer.pageTextOnly;
  RunScriptPage();
  if (s.scriptStepRunning) return;
  RebuildPageView(scriptPlayer.pageDateSet, ran && scriptPlayer.pageResumeLoaded);
}

void StartScript() {
  composition.noteScriptView = NoteScriptView;
  LoadScript();
  if (!state.scriptLoaded) return;
  ScriptPageKeys(kScanHome);
  if (!scriptPlayer.pageFieldError.empty() && platform::GraphicsActive()) ShowStatus(scriptPlayer.pageFieldError);
}
