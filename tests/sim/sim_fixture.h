// Small solar systems for the integrator tests: bodies on known orbits in the state's units.
#pragma once

#include <cmath>

#include "state/state.h"
#include "sim/pace.h"

namespace simtest {

// Mean distances of the planets, 10^6 km.
constexpr double kPlanetA[10] = {0, 57.909126, 108.20887, 149.5979, 227.94052,
                                 778.292, 1429.37, 2874.993, 4504.3276, 5910.088};

// Fresh state at pace n (velocities then per step of that pace).
inline void FreshState(int16_t n) {
  ResetSimulationState();
  state.ticksPerDay = 2400;
  state.timeTicks = 1000000000 / 2400 * 2400;
  SetPace(n);
}

// Planet i at distance a on the x axis, moving along y with f times the circular speed,
// orbit tilted by a few degrees so that z is exercised.
inline void PlaceOnOrbit(int i, double a, double f, double phaseDeg = 0.0) {
  const double ph = phaseDeg / 57.29578;
  const double v = f * std::sqrt(state.gravityFactor * bodyMass[0] / a);
  const double tilt = 0.05;
  state.planetX[i] = a * std::cos(ph);
  state.planetY[i] = a * std::sin(ph) * std::cos(tilt);
  state.planetZ[i] = a * std::sin(ph) * std::sin(tilt);
  state.planetVX[i] = -v * std::sin(ph);
  state.planetVY[i] = v * std::cos(ph) * std::cos(tilt);
  state.planetVZ[i] = v * std::cos(ph) * std::sin(tilt);
}

// Planet i's stored velocity component c (0..2) rescaled from step ratio 1 to ratio q at
// gravity factor g: levelled by the quarter-step lag of the Sun's pull, scaled, lagged again.
inline double RescaledVelocity(int i, int c, double q, double g) {
  const double* pos[3] = {state.planetX, state.planetY, state.planetZ};
  const double* vel[3] = {state.planetVX, state.planetVY, state.planetVZ};
  const double r = std::sqrt(state.planetX[i] * state.planetX[i] + state.planetY[i] * state.planetY[i] +
                             state.planetZ[i] * state.planetZ[i]);
  const double lag = -g * bodyMass[0] / (r * r * r) * pos[c][i] / 4;  // A / 4
  return q * (vel[c][i] + lag) - q * q * lag;
}

// All nine planets on slightly eccentric orbits spread round the Sun.
inline void PlaceAllPlanets() {
  for (int i = 1; i <= kPlanetCount; ++i) PlaceOnOrbit(i, kPlanetA[i], 1.0 + 0.01 * i, 40.0 * i);
}

}  // namespace simtest
