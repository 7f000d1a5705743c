// One integration step of the planets, the comets and asteroids and the satellites.
// Arithmetic in extended precision; results stored in the double arrays of the state.
// Velocities are per step, so a step is a kick and a drift with no multiplication by dt.
#pragma once

#include <cstdint>

// Minor bodies switched on, as counted when their orbits were last drawn.
extern uint8_t minorActiveCount;

// gravityFactor * mass of the Sun / r^3 / 2: the Sun's pull per unit distance for half a step.
long double SolarFactor(long double x, long double y, long double z);

// Kick by -position * a, then drift by half the new velocity.
void HalfStep(long double a, long double& x, long double& y, long double& z,
              long double& vx, long double& vy, long double& vz);

// Planet i (1..9) in planetX..planetVZ. Leaves sunPull for the Moon's step.
void StepPlanet(int i);

// Comet or asteroid i (1..minorCount) in minorX..minorVZ; may hand over to CloseEncounter.
// Answers its distance from the Sun at the start of the step (for the dot's tail).
double StepMinorBody(int i);

// Satellite k (0..20) of planet p, planet-centred in satX..satVZ; reads sunPull.
void StepSatellite(int p, int k);

// Members of planet p's satellite system: its satellites, plus one when a body is attached.
int SatelliteSystemSize(int p);

// Perihelion bookkeeping of minor body i at squared Sun distance r2; true when the tone is due
// (1..5 bodies on, as counted when their orbits were last drawn).
bool PerihelionPassed(int i, float r2);

namespace integration {
constexpr int kPerihelionToneHz = 200;
constexpr int kPerihelionToneMs = 10;
}  // namespace integration
