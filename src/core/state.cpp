/*
 * Owns the global simulation state and resets it with the planets switched on.
 */
#include "core/state.h"

SimulationState state;

void ResetSimulationState() {
  state = SimulationState{};
  for (int i = 1; i <= kPlanetCount; ++i) state.planetOn[i] = true;
}
