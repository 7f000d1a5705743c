// Carrying a comet or asteroid from the epoch of its elements to the date it is taken into the
// simulation: an adaptive Dormand-Prince 5(4) integration under the Sun and the nine planets,
// Jupiter with its oblateness, the planets from the source the simulation starts from (the
// mean elements, or the planetary theory under --precise). Heliocentric, with the planets'
// pull on the Sun: the elements of a distant body (Hale-Bopp's of 2008, at 25 au) describe its
// motion about the centre of mass. Frame: ecliptic and equinox J2000.0; units 10^6 km and
// 10^6 s (velocity in km/s).
#pragma once

struct CarryState {
  double x[3], v[3];
};

struct CarryResult {
  CarryState end{};
  bool ok = false;         // false: the integration could not go on (a state not finite)
  int planet = 0;          // the planet struck on the way, 0 = none; end is then the last state
  double collisionJd = 0;  // its instant, Julian day (TT)
  long steps = 0;
};

// From start at fromJd to toJd (Julian days, TT), either way in time.
CarryResult CarryBody(const CarryState& start, double fromJd, double toJd);

// The longest carry, years: a body whose epoch lies farther from the date is placed from its
// elements as osculating at the date, as one without an epoch (a carry of two centuries takes
// up to a second and a half under the theory). Lowered by the fuzz target to stay quick.
double CarryYearsLimit();
void SetCarryYearsLimit(double years);

// Planet k's position (10^6 km) and velocity (km/s) at Julian day jd (TT) from the simulation's
// source of planets, ecliptic and equinox J2000.0.
void PlanetStateJ2000(int k, double jd, double position[3], double velocity[3]);

// A body that its epoch finds inside a planet's sphere of influence (SL9 about Jupiter) keeps
// its place and motion relative to that planet: its heliocentric elements describe it against
// the true planet, which the mean elements can put thousands of kilometres away. Without the
// precise theory, the body's state at the epoch is moved by the difference between the
// planet from the theory and from the mean elements.
void AnchorToHostPlanet(double epochJd, CarryState& s);

// Ecliptic J2000.0 to the ecliptic of date of jd as the simulation's planets are given in it
// (the theory's precession under --precise, else the precession in longitude of the mean
// elements), and back.
void J2000ToDate(double jd, double v[3]);
void DateToJ2000(double jd, double v[3]);

// The radius at which a body strikes planet j, 10^6 km: Jupiter's equatorial 1-bar radius
// (71,492 km), the others' radii as the views draw them.
double CollisionRadius(int j);

// The pull of planet j's oblateness (Jupiter's J2; 0 for the others) on a body at r from the
// planet's centre, per unit of the planet's G M: add mu times out to the acceleration. The
// pole is Jupiter's north pole in the same frame as r.
void OblatenessPull(int j, const double r[3], const double pole[3], double out[3]);

// Jupiter's north pole, a unit vector in the ecliptic J2000.0.
void JupiterPoleJ2000(double pole[3]);

// The gravitational constant in the simulator's units: 10^6 km, 10^24 kg, 10^6 s.
constexpr double kGravity = 0.06672;
constexpr double kMegasecondsPerDay = 0.0864;
