/*
 * Rebuilds the global record from its member initialisers, then sets what these leave false or
 * zero: the planet switches and the centre's sines and cosines.
 */
#include "state/state.h"

#include <cmath>

#include "state/angles.h"

SimulationState state;

void ResetSimulationState() {
  state = SimulationState{};
  for (int i = 1; i <= kPlanetCount; ++i) state.planetOn[i] = true;
  // Must follow the assignment above, which supplies the angles: 270 degrees gives a sine of -1.
  state.sinCentreLon = std::sin(state.centreLon / kDegPerRad);
  state.cosCentreLon = std::cos(state.centreLon / kDegPerRad);
  state.sinCentreLat = std::sin(state.centreLat / kDegPerRad);
  state.cosCentreLat = std::cos(state.centreLat / kDegPerRad);
}
