/*
 * Lays names, grids and orbits over the current view. LabelCommand passes the screen positions
 * kept by the views to bodyLabels.labelScene, draws before the wait for a key, makes a matching
 * set of calls after it, then puts back the planet position, viewport and text style it changed.
 * PlanetGridCommand runs its own key loop and recomposes the view if RemovePlanetGrid returns
 * false. AsteroidPlotCommand counts the loaded asteroids first, then plots orbits in the space
 * view or writes names in the other views.
 */
#include "commands/overlay_commands.h"

#include <algorithm>
#include <string>

#include "commands/dispatch.h"

#include "views/recompose.h"
#include "overlays/earth_globe.h"
#include "overlays/body_labels.h"
#include "overlays/constellations.h"
#include "overlays/planet_grid.h"
#include "platform/graphics.h"
#include "screen/input.h"
#include "screen/projection.h"
#include "screen/screen_layer.h"
#include "views/planet_view.h"
#include "skyview/satellite_systems.h"
#include "skyview/sky_view.h"
#include "skyview/star_renderer.h"
#include "spaceview/moving_dots.h"
#include "spaceview/space_view.h"
#include "state/state.h"

namespace {

constexpr uint8_t kLabelColour = 10;

// Guards the arrays indexed by selectedPlanet, which is 0 when no planet is selected.
bool PlanetSelected() { return state.selectedPlanet >= 1 && state.selectedPlanet <= kPlanetCount; }

// The labels read the screen positions the views keep.
void FillLabelScene() {
  bodyLabels.labelScene.planetX = projection.planetScreenX;
  bodyLabels.labelScene.planetY = projection.planetScreenY;
  bodyLabels.labelScene.minorX = spaceView.minorScreenX;
  bodyLabels.labelScene.minorY = spaceView.minorScreenY;
  bodyLabels.labelScene.satelliteX = movingDots.satelliteScreenX;
  bodyLabels.labelScene.satelliteY = movingDots.satelliteScreenY;
  bodyLabels.labelScene.satelliteNames = satelliteSystems.satelliteNames;
  bodyLabels.labelScene.satelliteLetters = movingDots.satelliteLetters;
  bodyLabels.labelScene.selectedRadiusPx = projection.selectedRadiusPx;
  bodyLabels.labelScene.planetZoom = PlanetSelected() ? globe.planetZoom[state.selectedPlanet] : 1.0f;
}

}  // namespace

void LabelCommand() {
  SimulationState& s = state;
  if (s.trackedObject >= 1 && s.trackedObject <= kPlanetCount) AimAtBody(s.trackedObject);
  DrawSkyObjects(4);
  DrawSkyObjects(1);
  // Decided once, so that DrawConstellations(1) before the wait and DrawConstellations(2) after it
  // are either both called or both left out.
  const bool figures = s.magnification < 9;
  if (figures) DrawConstellations(1);
  // Read before the label style is set, so that the last lines can put the earlier settings back.
  const platform::ViewPortSettings port = platform::GetViewPort();
  const platform::TextSettings text = platform::GetTextSettings();
  platform::SetColour(kLabelColour);
  platform::SetTextStyle(platform::kSmallFont, platform::kVerticalText, 4);
  platform::SetTextJustify(platform::kRightText, platform::kBottomText);
  FillLabelScene();
  const int p = s.selectedPlanet;
  // The label stands on the planet's top edge; the position is put back afterwards, as the
  // planet grid and the next composition read it.
  const int16_t drawnX = PlanetSelected() ? projection.planetScreenX[p] : 0;
  const int16_t drawnY = PlanetSelected() ? projection.planetScreenY[p] : 0;
  // With projCentreY at 200 and a radius of 50 pixels, the planet's position becomes y = 150 until
  // it is put back below.
  if (PlanetSelected()) {
    projection.planetScreenX[p] = projection.projCentreX;
    projection.planetScreenY[p] = static_cast<int16_t>(projection.projCentreY - projection.selectedRadiusPx);
  }
  // The range of p is tested before it indexes planetZoom and labelThreshold. At magnification 64
  // and a planet zoom of 64 the value compared is 64 * 64 / 2048 = 2.
  const bool satellites = s.planetMode && p >= 3 && p <= kPlanetCount &&
                          static_cast<double>(s.magnification) * globe.planetZoom[p] / 2048.0 > labelThreshold[p];
  if (satellites) {
    BuildSpaceMatrix(globe.planetZoom[p]);
    DrawBodyLabels(1);
    WaitLabelKey();
    DrawBodyLabels(0);
  } else if ((s.magnification > 2 || s.skyMode) && !s.globeMode) {
    LabelAllBodies();
  } else {
    // No bodies are labelled in this case, but the sky objects drawn above still have to stay
    // until a key.
    WaitLabelKey();
  }
  if (PlanetSelected()) {
    projection.planetScreenX[p] = drawnX;
    projection.planetScreenY[p] = drawnY;
  }
  DrawSkyObjects(2);
  DrawSkyObjects(5);
  if (figures) DrawConstellations(2);
  platform::SetViewPort(port.left, port.top, port.right, port.bottom, port.clip);
  platform::SetTextStyle(text.font, text.direction, text.size);
  platform::SetTextJustify(text.horizontal, text.vertical);
}

void PlanetGridCommand() {
  SimulationState& s = state;
  EnsureSkyVisible();
  // Without a selected planet the grid goes on planet 3.
  const int p = PlanetSelected() ? s.selectedPlanet : 3;
  DrawPlanetGrid(projection.planetScreenX[p], projection.planetScreenY[p], projection.selectedRadiusPx);
  viewSwitches.celestialGridOn = false;
  for (;;) {
    uint8_t key = ReadInput(20);
    // Folds lower case to upper, so that 's' (115) becomes 'S' (83) and steps the brightness too.
    if (key >= 'a' && key <= 'z') key = static_cast<uint8_t>(key - 32);
    if (key != 'S') break;
    StepSkyLuminance();
  }
  s.commandKey = 0;
  // A recomposition is needed only when the grid could not be taken off by itself.
  if (!RemovePlanetGrid()) Recompose();
}

void AsteroidPlotCommand() {
  const SimulationState& s = state;
  const int n = s.minorCount > kMinorMax ? kMinorMax : s.minorCount;
  int loaded = 0;
  // Minor bodies are numbered from 1, and comets share the list, so they are skipped by isComet.
  for (int i = 1; i <= n; ++i)
    if (s.minorOn[i] && !s.isComet[i]) ++loaded;
  if (loaded == 0) {
    ShowAfterCommand("No asteroids loaded");
    return;
  }
  if (s.viewMode == kSpaceView) {
    const int drawn = PlotAsteroidOrbits(10);
    ShowAfterCommand(std::to_string(drawn) + (drawn == 1 ? " asteroid orbit" : " asteroid orbits"));
    return;
  }
  // In the sky: each asteroid's name beside its dot.
  const platform::TextSettings text = platform::GetTextSettings();
  SetViewArea(false);
  platform::SetColour(10);
  platform::SetTextStyle(platform::kSmallFont, platform::kHorizontalText, 4);
  platform::SetTextJustify(platform::kLeftText, platform::kBottomText);
  int shown = 0;
  for (int i = 1; i <= n; ++i) {
    // Bodies outside the view area are not named, which is why shown can be smaller than loaded.
    if (!s.minorOn[i] || s.isComet[i] || !InViewArea(spaceView.minorScreenX[i], spaceView.minorScreenY[i], 0)) continue;
    const auto& name = s.minorName[i];
    // The name is cut to 12 characters by its stored length and starts 4 pixels right of the dot
    // and 2 above it.
    platform::OutTextXY(spaceView.minorScreenX[i] + 4, spaceView.minorScreenY[i] - 2, std::string_view(name.chars.data(), std::min<int>(name.length, 12)));
    ++shown;
  }
  platform::SetTextStyle(text.font, text.direction, text.size);
  platform::SetTextJustify(text.horizontal, text.vertical);
  ShowAfterCommand(std::to_string(shown) + " of " + std::to_string(loaded) + " asteroids in view");
}
