#include "core/recompose.h"

#include "core/state.h"
#include "sim/pace.h"

bool smallPace = true;

void DeriveSmallPace() {
  const int pace = state.intervalIndex < 0 ? -state.intervalIndex : state.intervalIndex;
  const int limit = state.planetMode || state.trackedObject == 10 ? 9 : 8;
  smallPace = pace < limit;
}

void Recompose() {
  // RestorePendingRegions(); unless displayMode = 2 the highest reprogrammed palette index becomes 15
  // viewComposed = false (the view is changing)
  // composeMode 2: BeginComposition(); then ComposePlanetView() in planetMode, else ComposeSpaceView()
  // Close-up refresh flags; unless globeMode, DrawSkyLayer(); sky colour unless the idle scheme
  // skyMode: ResetTrail(); coneLimit; MoonRadius(); SetMoonDisc(); DrawSkyCloseUps(); ScrollStrip() when tracking
  // skyMode with planetMode: BuildSpaceMatrix(planetZoom[selectedPlanet])
  // composeMode 2: FinishComposition(); ordinary scheme: SetZoomColours()
  ApplyPaceLimit();
  DeriveSmallPace();
  // Script player notes the view; SetViewArea(panel when a script page is shown); viewComposed = true
}
