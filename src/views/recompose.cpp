#include "views/recompose.h"

#include <algorithm>
#include <cmath>

#include "overlays/earth_globe.h"
#include "state/angles.h"
#include "state/state.h"
#include "screen/menu_bar.h"
#include "screen/projection.h"
#include "skyview/horizon.h"
#include "screen/screen_layer.h"
#include "sim/pace.h"
#include "views/planet_view.h"
#include "skyview/sky_view.h"
#include "skyview/star_renderer.h"
#include "spaceview/sky_closeups.h"
#include "spaceview/sky_comets.h"
#include "spaceview/space_view.h"
#include "spaceview/trails.h"

Composition composition;

namespace {
constexpr uint8_t kIdleScheme = 0;      // every colour dark
constexpr uint8_t kOrdinaryScheme = 1;
}  // namespace

namespace {

void ComposeView() {
  if (state.planetMode) {
    ComposePlanetView();
  } else {
    ComposeSpaceView();  // hands the sky modes to the sky composition
  }
}

}  // namespace

void DeriveSmallPace() {
  const int pace = state.intervalIndex < 0 ? -state.intervalIndex : state.intervalIndex;
  const int limit = state.planetMode || state.trackedObject == kTrackedMoon ? 9 : 8;
  composition.smallPace = pace < limit;
}

namespace {
// The viewing cone of the sky views: the composition's own field, before the bodies are
// tested against it (the cone of the view before would leave a wider field's bodies out).
void SetViewCone() {
  const double half = state.fieldScale / 2.0 / kDegPerRad;
  projection.coneLimit = static_cast<float>(std::min(0.99, std::cos(half) * std::cos(half)));
}
}  // namespace

void Recompose() {
  RestorePendingRegions();
  if (state.skyMode) SetViewCone();
  PrepareGround();
  // Unless displayMode = 2, the highest reprogrammed palette index becomes 15
  spaceView.viewComposed = false;
  if (screenLayer.composeMode == 2) {
    BeginComposition();
    ComposeView();
    // The hidden page gets its own bar before it is shown.
    SetFullScreen();
    DrawMenuBar();
    if (state.paused) ShowStatus("paused...");
    // The sky layer is clipped to the view as on the single page: stars stay off the bar.
    SetViewArea(false);
  } else {
    ComposeView();
  }
  // Close-up refresh flags set; close-up buffer cleared when the view uses it
  // The umbra's colours come back only with the Moon drawn in the Earth's shadow.
  ShowUmbraColours(false);
  if (!state.globeMode) DrawSkyLayer();
  // Close-up drawing state reset
  if (screenLayer.appliedScheme != kIdleScheme) SetSkyColour();
  if (state.skyMode) {
    ResetTrail();
    SetViewCone();
    MoonRadius();
    SetMoonDisc();
    ResetCloseUps();
    DrawSkyCloseUps();
    if (state.trackedObject > 0) ScrollStrip();
    DrawSkyComets();
  }
  if (state.skyMode && state.planetMode && state.selectedPlanet >= 1 && state.selectedPlanet <= kPlanetCount)
    BuildSpaceMatrix(globe.planetZoom[state.selectedPlanet]);
  if (screenLayer.composeMode == 2) FinishComposition();
  if (screenLayer.appliedScheme == kOrdinaryScheme) SetZoomColours();
  ApplyPaceLimit();
  DeriveSmallPace();
  SetFullScreen();
  if (composition.noteScriptView != nullptr) composition.noteScriptView();
  SetViewArea(projection.infoPanelShown);
  spaceView.viewComposed = true;
}
