/*
 * Restores the shared record to its starting values and derives the view flags from a mode and a
 * tracked object.
 */
#include "state/state.h"

#include <cmath>

#include "state/angles.h"

SimulationState state;

void ResetSimulationState() {
  state = SimulationState{};
  for (int i = 1; i <= kPlanetCount; ++i) state.planetOn[i] = true;
  // The defaults leave these four at 0, so they are computed here to agree with the centre angles.
  state.sinCentreLon = std::sin(state.centreLon / kDegPerRad);
  state.cosCentreLon = std::cos(state.centreLon / kDegPerRad);
  state.sinCentreLat = std::sin(state.centreLat / kDegPerRad);
  state.cosCentreLat = std::cos(state.centreLat / kDegPerRad);
}

ViewModeFlags ModeFlagsOf(uint8_t viewMode, uint8_t trackedObject) {
  ViewModeFlags f;
  f.sky = viewMode == kEarthView || viewMode == kEarthTracking;
  f.globe = viewMode == kGlobeView;
  f.planet = ((viewMode == kSpaceTracking || viewMode == kEarthTracking) && trackedObject < kTrackedMoon) || f.globe;
  return f;
}

// s.trackedObject must already be set, since planetMode depends on it.
void SetModeFlags(uint8_t viewMode, SimulationState& s) {
  const ViewModeFlags f = ModeFlagsOf(viewMode, s.trackedObject);
  s.skyMode = f.sky;
  s.planetMode = f.planet;
  s.globeMode = f.globe;
}
