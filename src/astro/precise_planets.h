// Precise planets: the elements of the nine planets for an instant from a planetary theory
// (VSOP87, and Meeus' series for Pluto, both through libnova) instead of the mean elements.
// They are osculating elements in the simulator's frame (heliocentric ecliptic and equinox of
// date) and units, formed with the Sun's mass the simulator uses, so that ElementsToState turns
// them back into the theory's position and velocity and everything downstream stays as it is.
#pragma once

#include <cstdint>

struct PrecisePlanets {
  bool precisePlanets = false;  // set once from the command line (--precise); off by default

  // Osculating semi-major axes of the last PrecisePlanetElements, 10^6 km, index 1..9.
  double preciseSemiMajorAxis[10] = {};
};
extern PrecisePlanets precise;

// Heliocentric position (10^6 km) and velocity (km/s) of planet k (1..9) at Julian day jd
// (dynamical time), ecliptic and mean equinox of date.
void PrecisePlanetVector(int k, double jd, double position[3], double velocity[3]);

// The same in the theory's own frame: ecliptic and equinox J2000.0.
void PrecisePlanetVectorJ2000(int k, double jd, double position[3], double velocity[3]);

// A vector in the ecliptic and equinox J2000.0 turned to those of Julian day jd, by the
// precession the theory's places are turned with.
void EclipticJ2000ToDate(double jd, double v[3]);

// Fills the element arrays of astro/elements.h (M, e, i, omega, Omega, nu, l, b, q) of all nine
// planets for Julian day jd from the theory, and preciseSemiMajorAxis.
void PrecisePlanetElements(double jd);
