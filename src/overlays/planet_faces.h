// The faces the traced globe shows: each traced planet's surface map, the screen colour of a
// map class, and the map column at the planet's prime meridian for an instant, from the IAU
// rotation elements.
#pragma once

#include <cstdint>

// The planets the globe traces: the Earth, Mars, Jupiter and Mercury.
bool TracedPlanet(int planet);

// The surface map of a traced planet (the Earth's for any other).
const uint8_t* SurfaceMapOf(int planet);

// The colour of map value v (bit 0 and the class of bits 1-2) on a planet other than the
// Earth: Mars' caps and Jupiter's Great Red Spot have colours of their own.
uint8_t FaceColour(int planet, uint8_t v);

// Whether the cells beyond the map's 80 degrees are polar ice (the Earth and Mars), or the
// map's last rows continued (Jupiter's polar regions, Mercury).
bool PolarIce(int planet);

// globeRotation for planet p (Mars, Jupiter, Mercury) at the Julian day jd (dynamical time, the
// light time already taken off), for a globe whose equator has its ascending node on the
// ecliptic at nodeDeg: the map column that the trace's longitude 0 meets.
int32_t FaceRotation(int planet, double jd, double nodeDeg);

// The IAU rotation elements of planet p: pole (J2000 right ascension and declination, degrees)
// and prime meridian W = w0 + rate (days from J2000), degrees. Jupiter's are System II, the
// frame in which the Great Red Spot stays nearly still.
struct RotationElements {
  double poleRa, poleDec, w0, rate;
};
const RotationElements* RotationElementsOf(int planet);
