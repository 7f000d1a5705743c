// Apparent places of the precise mode: where a telescope on the Earth sees a body. The
// observer is the Earth itself (not the Earth-Moon barycentre), optionally a site on its
// surface; the reductions (light time, the Sun's light deflection, annual aberration,
// precession and nutation to the true equator and equinox of date, apparent sidereal time)
// come from ERFA, the planets from VSOP87 and the Moon from ELP 2000-82B (libnova).
#pragma once

// A site on the Earth: geodetic latitude north and longitude east, degrees; height 0.
struct ObserverSite {
  bool onSurface = false;  // off: the Earth's centre
  double latitude = 0.0, longitude = 0.0;
};

// Bodies by the planets' numbers 1..9 (3, the Earth, is the observer), 0 the Sun, 10 the Moon.
constexpr int kApparentMoon = 10;

struct ApparentPlace {
  double ra = 0.0, dec = 0.0;  // degrees, true equator and equinox of date, ra 0..360
  double distance = 0.0;       // au, from the observer to where the light left the body
  double lightTime = 0.0;      // days
};

// The apparent place of body at Julian day jd (dynamical time) from site.
ApparentPlace ApparentPlaceOf(int body, double jd, const ObserverSite& site);

// The apparent place of a body whose heliocentric position (au, ecliptic and mean equinox of
// date) at any instant t is position(t, context, out): the minor bodies and satellites.
using HeliocentricOfDate = void (*)(double t, const void* context, double out[3]);
ApparentPlace ApparentPlaceOfBody(HeliocentricOfDate position, const void* context, double jd,
                                  const ObserverSite& site);

// Greenwich apparent sidereal time, degrees 0..360, at Julian day jd (dynamical time), with
// the precise mode's Delta-T.
double ApparentSiderealTime(double jd);

// Angle between two places, degrees.
double SeparationDegrees(const ApparentPlace& a, const ApparentPlace& b);

// The apparent place on the mean equator and equinox of date (no nutation): the frame the
// sky views draw their stars in.
ApparentPlace ApparentPlaceOnMeanEquator(int body, double jd, const ObserverSite& site);

// Where the sky views draw a body seen from the Earth in the precise mode, as a heliocentric
// position (10^6 km, ecliptic of date) for the projection to look at from the simulator's
// Earth, the Earth-Moon barycentre: the body's position relative to the Earth itself (the
// barycentre less the Moon's share) one light time back, which is the light time and annual
// aberration together, from the simulation's own states. Planets 1..9 (0 the Sun), minor
// bodies 1..20; outside the precise mode, or from another planet, the position itself.
struct SeenPosition {
  double x, y, z;
};
SeenPosition SeenPlanetPosition(int k);
SeenPosition SeenMinorPosition(int i);
