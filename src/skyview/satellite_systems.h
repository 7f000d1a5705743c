// The satellite system of the selected planet in the satellite arrays: which planet's system
// they hold, its names, and its starting states from mean elements.
#pragma once

#include <cstdint>

// Orientation of each planet's equator to the ecliptic: tilt and node longitude, degrees.
extern const float planetPoleTilt[10];
extern const float planetPoleNode[10];


// The satellite system's record: which planet's system the satellite arrays hold, its names.
struct SatelliteSystems {
  // Display names of the satellites of the current system (1..20), 12 characters at most.
  char satelliteNames[21][13]{};
  // The planet whose satellites SetUpSatelliteSystem last formed in satX..satVZ [1..] (0: none).
  uint8_t satelliteSystemPlanet = 0;
};
extern SatelliteSystems satelliteSystems;

// Names of planet p's satellites into satelliteNames (slots beyond its count emptied).
void SetSatelliteNames(int p);

// States of the satellites of planet p (Mars, Jupiter, Uranus, Neptune, Pluto) for the present
// instant from their mean elements, planet-centred, ecliptic of date, per step of
// previousStepSize. Leaves the projection's tilt at the planet's pole.
void SetUpSatelliteSystem(int p);

// Mean motion in degrees per day of a satellite of planet p on an orbit of a (10^6 km).
double SatelliteMeanMotion(int p, double a, double satelliteMass);
