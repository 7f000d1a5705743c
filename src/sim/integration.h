// One integration step of the planets, the comets and asteroids and the satellites.
// Arithmetic in extended precision; results stored in the double arrays of the state.
// Velocities are per step, so a step is a kick and a drift with no multiplication by dt.
#pragma once

#include <cstdint>

#include "sim/encounters.h"

// The integrator's fields, at their start-up values.
struct Integrator {
  // Minor bodies switched on, as counted when their orbits were last drawn.
  uint8_t minorActiveCount = 0;
  // Set once from the command line (--exact-orbits); off by default: the kick-drift step.
  // The exact-orbit step carries the bodies along their Kepler orbits (sim/kepler_drift.h).
  bool exactOrbits = false;
};
extern Integrator integrator;

// gravityFactor * mass of the Sun / r^3 / 2: the Sun's pull per unit distance for half a step.
long double SolarFactor(long double x, long double y, long double z);

// Kick by -position * a, then drift by half the new velocity.
void HalfStep(long double a, long double& x, long double& y, long double& z,
              long double& vx, long double& vy, long double& vz);

// Planet i (1..9) in planetX..planetVZ. Leaves sunPull for the Moon's step.
void StepPlanet(int i);

// What the step of a comet or asteroid met: its distance from the Sun at the start of the step
// (for the dot's tail), the perihelion passed (the tone is due), a close encounter.
struct MinorStep {
  double r = 0.0;
  bool perihelion = false;
  EncounterReport encounter;
};

// Comet or asteroid i (1..minorCount) in minorX..minorVZ; may hand over to CloseEncounter.
MinorStep StepMinorBody(int i);

// Satellite k (0..20) of planet p, planet-centred in satX..satVZ; reads sunPull.
void StepSatellite(int p, int k);

// The stored velocities are staggered, as a kick-drift step needs them for a second-order
// start and for a reversal that retraces the steps: a planet's or minor body's lags its
// position by a quarter step for the Sun's pull and by half a step for the pulls kicked once a
// step; a satellite's lags by half a step. Stagger offset = the synchronised velocity minus the
// stored one, per step at gravity factor g: A(sun)/4 + A(once a step)/2, or A/2 for a satellite.
void PlanetStaggerOffset(int i, long double g, long double (&d)[3]);
void MinorStaggerOffset(int i, long double g, long double (&d)[3]);
void SatelliteStaggerOffset(int p, int k, long double g, long double (&d)[3]);

// gravityFactor of a step size: 0.06672 (0.36 step)^2.
long double GravityFactorOf(float stepSize);

// A synchronised velocity (from elements or positions, per step of previousStepSize) turned
// into the stored form. Every setter of a body's velocity calls one of these.
void StaggerPlanetVelocity(int i);
void StaggerMinorVelocity(int i);
void StaggerSatelliteVelocity(int p, int k);

// Notes planet i's place before its step, for the satellites stepped after it (the selected
// planet's, and the Moon after the home planet in the sky views).
void KeepStepStart(int i);

// Planet p's place at the start of its step in this pass (its place now when it has not been
// stepped since): where its satellites, stepped after it, meet it.
void PlanetAtStepStart(int p, double (&at)[3]);

// Members of planet p's satellite system: its satellites, plus one when a body is attached.
int SatelliteSystemSize(int p);

// Stores minor body i's new position and velocity into the state's double arrays.
void StoreMinorBody(int i, long double x, long double y, long double z, long double vx,
                    long double vy, long double vz);

// Perihelion bookkeeping of minor body i at squared Sun distance r2; true when the tone is due
// (1..5 bodies on, as counted when their orbits were last drawn).
bool PerihelionPassed(int i, float r2);

namespace integration {
constexpr int kPerihelionToneHz = 200;
constexpr int kPerihelionToneMs = 10;
}  // namespace integration

// The step's caches outside the record (the pulls of the present pace, the planets' places at
// the start of their steps) as a fresh run has them.
void ResetStepCaches();
