// The satellites of the planets: what the satellites table lists (names, designations, sizes,
// orbits, masses), Saturn's kinds, and the mean elements from which the systems of Mars,
// Jupiter, Uranus, Neptune and Pluto start.
#pragma once

#include <cstdint>

struct SatelliteRecord {
  const char* name;
  const char* designation;  // 5 characters; '\xAF' marks the satellites placed for the date
  float a;                  // semi-major axis, 10^6 km
  float e;
  float i;                  // inclination to the planet's equator, degrees
  float mass;               // 10^24 kg
  int16_t radiusKm;
  uint8_t kind;             // dot colour class of SatelliteColour: 2 small, 3 mid-sized, 4.. large
};

// Satellites of planet p (index 1..count; index 0 unused), nullptr for Mercury and Venus.
const SatelliteRecord* SatellitesOf(int p);

// Mean orbital elements at an epoch, referred to the local Laplace plane, whose pole is
// given in the ICRF (J2000 equator). Angles in degrees, the node measured from the node of
// the Laplace plane on the ICRF equator. published = false: the phases (w, M, node) are ours,
// spread round the orbit, because no published set was at hand; a, e, i are the table's and
// the plane is then the planet's equator.
struct SatelliteMeanElements {
  double epochJd;     // TT
  double aKm, e, w, M, i, node;
  double n;           // mean motion of the mean longitude, degrees per day
  double periapsisYears, nodeYears;  // precession periods, 0 = none
  double poleRa, poleDec;            // Laplace pole; used when published
  bool published;
};

// Mean elements of satellite k of planet p (4 Mars, 5 Jupiter, 7 Uranus, 8 Neptune, 9 Pluto);
// nullptr for others.
const SatelliteMeanElements* MeanElementsOf(int p, int k);

// Per planet 1..9: equatorial radius (10^6 km) and the inclination of the equator to the orbit
// as the satellites table writes it.
extern const char* const planetInclinationText[10];
