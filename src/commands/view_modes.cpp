/*
 * Switches between the five views and carries scale, direction and pace over from one to the next.
 * SetViewMode is the full path: ApplyViewMode changes the state, then the pace, the bar fields and
 * the picture follow. ApplyViewMode numbers the pair of old and new mode with ViewTransition, and
 * AdjustForTransition acts on that number. While commands.scriptSetState is set, the state came
 * from a script or resume file and is not adjusted; SetViewMode clears the flag once it has been
 * used. RestartView brings graphics and palette back before taking the same path.
 */
#include "commands/view_modes.h"

#include <cmath>

#include "astro/elements.h"
#include "astro/sidereal.h"
#include "commands/dispatch.h"
#include "views/recompose.h"
#include "state/state.h"
#include "data/menu_texts.h"
#include "overlays/celestial_grid.h"
#include "platform/graphics.h"
#include "screen/input.h"
#include "screen/menu_bar.h"
#include "screen/popup_menus.h"
#include "screen/projection.h"
#include "screen/screen_layer.h"
#include "sim/pace.h"
#include "skyview/sky_view.h"
#include "spaceview/trails.h"
#include "textscreens/satellites_table.h"

// Indexed by planet 1 to 9; entry 0 serves when no planet is selected.
const uint8_t kPlanetZoomLimit[10] = {64, 4, 8, 8, 16, 32, 64, 64, 96, 96};

namespace {

constexpr float kRadPerDeg = 0.017453292519943295f;

bool In(int t, std::initializer_list<int> set) {
  for (int v : set)
    if (v == t) return true;
  return false;
}

// A number above kPlanetCount falls back to entry 0, so the table is not read past its end.
float ZoomLimitOf(uint8_t planet) { return kPlanetZoomLimit[planet <= kPlanetCount ? planet : 0]; }

// t is the number from ViewTransition: 9, for example, is mode 2 to mode 5. The blocks run in
// order and several can apply to one t, so a later one may replace a scale or direction set by an
// earlier one.
void AdjustForTransition(int t) {
  SimulationState& s = state;
  float& f = s.fieldScale;
  if (In(t, {1, 9, 14, 19, 21, 32}) && f < 64.0f) f = 64.0f;
  if (In(t, {5, 8, 9, 14, 19})) {
    const int limit = PaceLimitOfView();
    SetPace(static_cast<int16_t>(limit < s.intervalIndex ? limit : s.intervalIndex));
  }
  if (t == 1 || t == 21) {
    if (f < 63.0f || t == 21) f = 64.0f;
    s.planetOn[kEarth] = true;
    // The opposite direction to the centre, turned into equatorial coordinates: centreLon 200 and
    // centreLat 5 give ecliptic longitude 20 and latitude -5.
    const RaDec d = EclipticToEquatorial((s.centreLon - 180.0f) * kRadPerDeg, -s.centreLat * kRadPerDeg);
    s.viewLat = std::nearbyint(d.dec);
    s.viewLon = std::nearbyint(d.ra);
  }
  // Scales below 4 are multiplied by 32 but not taken under the minimum: 0.5 becomes 16 if the
  // minimum allows it. From 4 upwards the result is 64.
  if (t == 13) f = f < 4.0f ? std::fmax(32.0f * f, MinimumFieldScale()) : 64.0f;
  if (In(t, {9, 14, 19})) {
    f = 64.0f;
    planetView.globeReturn = t == 14 ? 0 : 1;
    // Item 5 of the globe's menu leads back where the globe was entered from.
    MenuDeleteItem(5, 5);
    if (planetView.globeReturn == 1)
      MenuInsertItem(5, 5, 7, 'S');
    else
      MenuInsertItem(5, 5, 22, 'E');
    if (t == 9) {
      s.viewLat = std::nearbyint(s.centreLat);
      s.viewLon = std::nearbyint(s.centreLon);
    }
  }
  if (t == 5 || t == 17) {
    s.viewLat = std::nearbyint(s.centreLat);
    s.viewLon = std::nearbyint(s.centreLon);
    if (s.planetMode) f = f / 32.0f;
  }
  if (t == 2) {
    // Entering caps the scale at the planet's limit, while t = 10 below raises it to at least that
    // limit: for planet 5, whose limit is 32, 50 becomes 32 here, and 10 becomes 32 there.
    f = std::fmin(f, ZoomLimitOf(s.selectedPlanet));
    planetView.planetEntryScale = f;
  }
  if (t == 10) f = std::fmax(f, ZoomLimitOf(s.selectedPlanet));
  if (t == 16) f = std::fmax(f, 4.0f);
  if (t == 22) f = f / 16384.0f;
  if (t == 23) f = MinimumFieldScale();
  if (In(t, {1, 2, 8, 9, 13, 14, 19, 21})) InitialiseMoon();
  // Has to follow the t = 5 block above, which has just set viewLat from centreLat. A centre
  // latitude of -3 also becomes +10.
  if (t == 5 && std::fabs(s.centreLat) < 5.0f) {
    s.viewLat = 10.0f;
    s.centreLat = 10.0f;
  }
}

}  // namespace

int ViewTransition(int oldMode, int newMode, bool planetMode) {
  // Modes 1 to 5 give 0 to 24, so mode 4 to mode 2 is 3 * 5 + 1 = 16. With planetMode set that
  // pair becomes 32, outside the normal range, to be handled apart.
  const int t = (oldMode - 1) * 5 + (newMode - 1);
  return t == 16 && planetMode ? 32 : t;
}

void ApplyViewMode(uint8_t newMode) {
  SimulationState& s = state;
  if (newMode < kSpaceView || newMode > kGlobeView) return;
  const uint8_t oldMode = s.viewMode >= kSpaceView && s.viewMode <= kGlobeView ? s.viewMode : kSpaceView;
  // Must be worked out while viewMode still holds the old mode; it is overwritten further down.
  const int t = ViewTransition(oldMode, newMode, s.planetMode);

  SetModeFlags(newMode);
  textScreens.earthJumpFromSky = false;
  if (newMode != kEarthTracking) s.trackedObject = 0;
  if (newMode != kEarthView) viewSwitches.celestialGridOn = false;
  if (newMode != kSpaceView && newMode != kEarthView && newMode != kGlobeView) viewSwitches.constellationsOn = false;
  if (!s.planetMode) projection.invertView = false;
  s.simulationHeld = s.threeDOrbits;

  if (newMode != oldMode) {
    projection.projCentreX = screenLayer.screenCentreX;
    projection.projCentreY = screenLayer.screenCentreY;
  }
  if (!trails.keepTrail) trails.trailCount = 1;
  // t is a multiple of 6 exactly when the mode stays the same (0, 6, 12, 18, 24), so redrawing the
  // same view keeps its cursor and pan.
  if (t % 6 != 0) {
    input.cursorX = projection.projCentreX;
    input.cursorY = projection.projCentreY;
    skyView.panLon = 0.0f;
    skyView.panLat = 0.0f;
  }
  s.viewMode = newMode;

  if (commands.scriptSetState) {
    SelectOrbitColours(s.fieldScale);
  } else {
    // The stale mark is lifted while the view is adjusted and then put back, because RestartView
    // and others still read it.
    const bool stale = s.bodiesStale;
    s.bodiesStale = false;
    // A planet view needs its planet: one that was switched off is turned on and the bodies are
    // computed again.
    if (s.planetMode && s.selectedPlanet >= 1 && s.selectedPlanet <= kPlanetCount && !s.planetOn[s.selectedPlanet]) {
      s.planetOn[s.selectedPlanet] = true;
      ComputePlanetElements(1, 9);
      InitialiseBodies();
    }
    AdjustForTransition(t);
    ApplyPaceLimit();
    s.bodiesStale = stale;
  }

  // In the globe the Moon has no old dot to restore (satelliteScreenX[1] = 1000, planet view).
  if (!s.planetMode) s.attachedBody = 0;
  if (s.trackedObject > kPlanetCount) {
    tiltRotation.sinTilt = 0.0;
    tiltRotation.cosTilt = 1.0;
    PrepareGridTables();
  }
  // Cleared only after AdjustForTransition, which still needs the planet's zoom limit when its
  // view is left.
  if (newMode <= kEarthView) {
    s.selectedPlanet = 0;
    screenLayer.paletteScheme = 1;
  }
  MagnificationText();
}

void RefreshBarFields() {
  ShowPace();
  LatitudeText();
  LongitudeText();
  MagnificationText();
  // The texts above are brought up to date even without graphics; only the drawing is skipped.
  if (!platform::GraphicsActive()) return;
  DrawFindBox();
  DrawValueCell(kZoomCell.x, kZoomCell.halfWidth, true, menuBar.magnificationText);
  DrawValueCell(kLatitudeCell.x, kLatitudeCell.halfWidth, true, menuBar.latitudeText);
  DrawValueCell(kLongitudeCell.x, kLongitudeCell.halfWidth, true, menuBar.longitudeText);
  DrawValueCell(kPaceCell.x, kPaceCell.halfWidth, true, pace.paceText);
}

void SetViewMode(uint8_t newMode) {
  if (newMode < kSpaceView || newMode > kGlobeView) return;
  ApplyViewMode(newMode);
  if (platform::GraphicsActive()) {
    platform::SetLineStyle(platform::kSolidLine, 0, platform::kNormalWidth);
    if (!state.simulationHeld) HidePointer();
    if (state.viewMode <= kEarthView) {
      if (screenLayer.composeMode == 1) ApplyPaletteScheme(0);
      PrepareGridTables();
    }
  }
  SetPace(state.intervalIndex);
  RefreshBarFields();
  // Cleared after ApplyViewMode has read it, so that the next change of view is adjusted normally.
  commands.scriptSetState = false;
  Recompose();
  if (platform::GraphicsActive()) DrawViewBox();
  SetFullScreen();
}

void RestartView() {
  SimulationState& s = state;
  if (!platform::GraphicsActive()) {
    platform::InitGraphics(screenLayer.graphDriver, screenLayer.graphMode);
    screenLayer.fullScreenClip = true;
    SetFullScreen();
  }
  if (commands.keepPaletteScheme) {
    ApplyPaletteScheme(screenLayer.paletteScheme);
  } else {
    ApplyPaletteScheme(0);
    for (int i = 12; i <= 15; ++i) platform::SetPaletteEntry(i, 0);
  }
  // With keepTrail false, ApplyViewMode sets trailCount back to 1, so a state set by a script
  // starts without the old trail.
  if (!s.bodiesStale) trails.keepTrail = !commands.scriptSetState;
  if (screenLayer.composeMode == 1) DrawMenuBar();
  // The bar's standard colour set (on EGA; the RGB bar keeps its level). On EGA its three
  // palette entries are set again: the restart left them black, and the bar with them.
  if (screenLayer.displayMode <= 1) {
    screenLayer.barScheme = 1;
    StepBarBrightness();
  }
  screenLayer.barScheme = 2;
  uint8_t mode = s.viewMode;
  // Only the local mode changes here; viewMode keeps the old value until ApplyViewMode, which
  // needs it for the transition.
  if (s.bodiesStale && !commands.scriptSetState && GlobeSide()) mode = s.trackedObject > 0 ? kEarthTracking : kSpaceTracking;
  SetViewMode(mode);
}

// If kEarthView is already on show, the transition adjusts nothing and the direction set here
// stands. The direction fields are drawn last, after SetViewMode has recomposed the view.
void AimAtHorizontal(RaDec d) {
  state.viewLat = d.dec;
  state.viewLon = d.ra;
  LatitudeText();
  LongitudeText();
  state.trackedObject = 0;
  SetViewMode(kEarthView);
  DrawDirectionFields();
}
