// Sidereal time, obliquity, conversions between ecliptic, equatorial and horizontal
// coordinates (mean equinox of date), precession since J2000, distances and phase angles.
#pragma once

#include <cstdint>

#include "state/angles.h"  // kDegPerRad

// The mean obliquity of the date, set by ComputeObliquity (1991 until first computed).
struct Obliquity {
  double sinObliquity = 0.3978812, cosObliquity = 0.9174369;
};
extern Obliquity obliquity;

// A direction in right ascension and declination, degrees: 0 <= ra < 360, dec -90..90.
struct RaDec {
  float ra, dec;
};

// Mean obliquity for T Julian centuries from JD 2415020.0; stores its sine and cosine.
void ComputeObliquity(long double T);

// Ecliptic lambda, beta (radians) to right ascension and declination (degrees).
RaDec EclipticToEquatorial(float lambda, float beta);

// Equatorial ra, dec (radians) to ecliptic lambda in 0..2pi and beta (radians).
void EquatorialToEcliptic(float ra, float dec, float& lambda, float& beta);

// Local mean sidereal time in degrees (0..360) at longitude (degrees east), present instant.
double LocalSiderealTime(double longitude);

// Azimuth (from north through east) and altitude, degrees, at the site and present instant,
// to right ascension and declination.
RaDec HorizontalToEquatorial(float azimuth, float altitude);

// General precession in longitude from J2000.0 to the current date, degrees.
float PrecessionSinceJ2000();
// The same rule for Julian day jd (dynamical time), degrees.
double PrecessionSinceJ2000At(double jd);

// Distance in astronomical units between bodies a and b (planets 1..9, 0 = the Sun).
double BodyDistance(int16_t a, int16_t b);

// Signed angle Sun-body-Earth in the ecliptic plane, degrees, -180..180.
float PhaseAngle(int16_t body);
