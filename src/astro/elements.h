// Mean orbital elements of the planets for the present instant, the outer-planet fits for
// 1980-2004, Kepler's equation, and orbit -> position and velocity in the simulator's units
// (10^6 km, velocity per step of previousStepSize, ecliptic of date).
#pragma once

#include <cstdint>

// Semi-major axes, 10^6 km, index 1..9.
extern const float planetSemiMajorAxis[10];

// Results of ComputePlanetElements, index 1..9; angles in degrees, q in 10^6 km.
struct Elements {
  float planetMeanAnomaly[10] = {};  // M
  float planetEccentricity[10] = {};  // e
  float planetInclination[10] = {};  // i
  float planetPerihelionArg[10] = {};  // omega (the Earth: longitude of perihelion)
  float planetNode[10] = {};  // Omega
  float planetTrueAnomaly[10] = {};  // nu
  float planetLongitude[10] = {};  // heliocentric longitude l
  float planetLatitude[10] = {};  // heliocentric latitude b
  float planetPerihelionDist[10] = {};  // q = (1 - e) a

  // True anomaly of each minor body, degrees, as last computed by SmallBodyState (1..20).
  float minorTrueAnomaly[21] = {};

  // Outer-planet fit epoch, set by PlanetFitEpoch: five-year period (1 = 1980-1984) and the
  // time since its start in units of 2000 days.
  int16_t fitPeriod = 0;
  double fitX = 0.0;
};
extern Elements elements;

// Elements of all nine planets for the present instant; for planets first..last also the
// outer-planet fit and the true anomaly that agrees with it.
void ComputePlanetElements(uint8_t first, uint8_t last);

// Period index and x of the outer-planet fits for Julian day jd.
void PlanetFitEpoch(double jd);

// Replaces the longitude of planet k (5..8) by the fit, inside 1980-2004 only.
void OuterPlanetFit(uint8_t k);

// True anomaly in degrees (0..360) for mean anomaly M (degrees) and eccentricity e (< 1).
double SolveKepler(double M, double e);

// Orbit (mass 10^24 kg of the central body plus the body, a in 10^6 km, angles in degrees)
// to position and, when withVelocity, velocity per step; without it vx, vy, vz are untouched.
// In a planet close-up (planetMode, keepEclipticFrame off) both are turned by the close-up's
// tilt of the projection (cosTilt, tiltR11 ... tiltR23); kTurned turns them in any view.
// kEclipticPerMegasecond: never turned, the velocity per 10^6 s instead of per step.
enum class StateFrame : uint8_t { kOfTheView, kTurned, kEclipticPerMegasecond };
void ElementsToState(double mass, double a, double e, double i, double node, double peri,
                     double nu, double& x, double& y, double& z, double& vx, double& vy,
                     double& vz, bool withVelocity = true, StateFrame frame = StateFrame::kOfTheView);

// A vector of the ecliptic of date into the frame the state is kept in: turned by the close-up's
// tilt in a planet close-up (planetMode, keepEclipticFrame off), as ElementsToState turns it.
void TurnToViewFrame(double v[3]);

// Planet k's position (10^6 km) and velocity (10^6 km per 10^6 s, that is km/s) from the mean
// elements for Julian day jd (dynamical time), ecliptic and equinox of date; the state is
// left as it is.
void MeanPlanetStateAt(int k, double jd, double position[3], double velocity[3]);

// Planet k's position (and velocity unless withVelocity is false) from its elements, into
// planetX..planetVZ.
void PlanetState(int k, bool withVelocity = true);

// Semi-major axis of minor body n from its record, au.
double SmallBodySemiMajorAxis(int n);

// The node of minor body n's record (J2000, as element files give it) in the ecliptic of
// date the simulator runs in: the record plus the precession in longitude since J2000.
double SmallBodyNodeOfDate(int n);

// Minor body n's position (10^6 km) and velocity (km/s) at Julian day jd (dynamical time) from
// its elements in double (minorOrbit), ecliptic and equinox J2000.0. False without them.
bool MinorOrbitStateAt(int n, double jd, double position[3], double velocity[3]);

// Minor body n's position (and velocity unless withVelocity is false) for the current date
// from its record, into minorX..minorVZ; resets minorPrevR2 and minorLastR2.
void SmallBodyState(int n, bool withVelocity = true);
