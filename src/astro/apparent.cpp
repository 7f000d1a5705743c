#include "astro/apparent.h"

#include <erfa.h>

#include <cmath>

#include "astro/delta_t.h"
#include "astro/precise_planets.h"
#include "state/state.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kDegrees = 180.0 / kPi;
constexpr double kJ2000 = 2451545.0;
constexpr double kCAuPerDay = 173.1446326846693;
constexpr double kMetresPerAu = 149597870700.0;
// The rotation of VSOP87's ecliptic and equinox of J2000.0 onto the equator (Bretagnon and
// Francou's obliquity for the FK5 frame, arcseconds).
constexpr double kVsopObliquity = 84381.41136 / 3600.0 / kDegrees;

double Length(const double v[3]) { return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]); }

// Heliocentric planet k at t, au, on the J2000.0 equator (the precise mode's theory).
void PlanetEquatorialJ2000(int k, double t, double out[3]) {
  double r[3], v[3];
  PrecisePlanetVectorJ2000(k, t, r, v);
  const double x = r[0] / kUnitsPerAu, y = r[1] / kUnitsPerAu, z = r[2] / kUnitsPerAu;
  const double ce = std::cos(kVsopObliquity), se = std::sin(kVsopObliquity);
  out[0] = x;
  out[1] = y * ce - z * se;
  out[2] = y * se + z * ce;
}

// The Earth (its centre) at jd: heliocentric position (au) and barycentric velocity (au/day).
struct Earth {
  double position[3], velocity[3];
};

Earth EarthAt(double jd) {
  double helio[2][3], bary[2][3];
  eraEpv00(jd, 0.0, helio, bary);
  Earth e{};
  for (int j = 0; j < 3; ++j) e.position[j] = helio[0][j], e.velocity[j] = bary[1][j];
  return e;
}

// What a body is at an instant: its heliocentric (or, for the Moon, geocentric) place.
struct Source {
  int body;  // 0..10, or -1 for a callback's body
  HeliocentricOfDate position;
  const void* context;
};

// Heliocentric position of the source at t on the J2000.0 equator, au; the Moon's is the
// Earth's plus its geocentric place.
void SourceAt(const Source& s, double t, double out[3]) {
  if (s.body == 0) {
    out[0] = out[1] = out[2] = 0.0;
  } else if (s.body == kApparentMoon) {
    double pv[2][3];
    eraMoon98(t, 0.0, pv);
    const Earth e = EarthAt(t);
    for (int j = 0; j < 3; ++j) out[j] = e.position[j] + pv[0][j];
  } else if (s.body > 0) {
    PlanetEquatorialJ2000(s.body, t, out);
  } else {
    double ofDate[3], rm[3][3];
    s.position(t, s.context, ofDate);
    eraEcm06(t, 0.0, rm);  // equator to ecliptic of date: its transpose turns back
    eraTrxp(rm, ofDate, out);
  }
}

// The site's position on the true equator and equinox of date, au.
void SiteOfDate(const ObserverSite& site, double jd, double out[3]) {
  double itrs[3];
  eraGd2gc(1 /* WGS84 */, site.longitude / kDegrees, site.latitude / kDegrees, 0.0, itrs);
  const double g = ApparentSiderealTime(jd) / kDegrees;
  const double c = std::cos(g), s = std::sin(g);
  out[0] = (c * itrs[0] - s * itrs[1]) / kMetresPerAu;
  out[1] = (s * itrs[0] + c * itrs[1]) / kMetresPerAu;
  out[2] = itrs[2] / kMetresPerAu;
}

ApparentPlace Reduce(const Source& source, double jd, const ObserverSite& site, bool trueEquator = true) {
  const Earth earth = EarthAt(jd);
  // Light time: where the body was when the light now arriving left it.
  double geo[3] = {}, tau = 0.0, p[3] = {};
  for (int pass = 0; pass < 3; ++pass) {
    SourceAt(source, jd - tau, p);
    for (int j = 0; j < 3; ++j) geo[j] = p[j] - earth.position[j];
    tau = Length(geo) / kCAuPerDay;
  }
  const double distance = Length(geo);
  double direction[3];
  for (int j = 0; j < 3; ++j) direction[j] = geo[j] / distance;
  // The Sun bends the light that passes it on the way (not the Moon's measurably, nor that of
  // a planet between the Sun and the Earth, whose light never passes the Sun).
  const double sunDistance = Length(earth.position);
  if (source.body != 0 && source.body != kApparentMoon) {
    double e[3], q[3], bent[3];
    const double r = Length(p);
    for (int j = 0; j < 3; ++j) e[j] = earth.position[j] / sunDistance, q[j] = p[j] / r;
    eraLd(1.0, direction, q, e, sunDistance, 1e-9, bent);
    for (int j = 0; j < 3; ++j) direction[j] = bent[j];
  }
  double v[3], seen[3];
  for (int j = 0; j < 3; ++j) v[j] = earth.velocity[j] / kCAuPerDay;
  const double v2 = v[0] * v[0] + v[1] * v[1] + v[2] * v[2];
  eraAb(direction, v, sunDistance, std::sqrt(1.0 - v2), seen);
  double npb[3][3], trueOfDate[3];
  if (trueEquator) {
    eraPnm06a(jd, 0.0, npb);
  } else {
    eraPmat06(jd, 0.0, npb);
  }
  eraRxp(npb, seen, trueOfDate);
  for (int j = 0; j < 3; ++j) trueOfDate[j] *= distance;
  if (site.onSurface) {
    double s[3];
    SiteOfDate(site, jd, s);
    for (int j = 0; j < 3; ++j) trueOfDate[j] -= s[j];
  }
  ApparentPlace place;
  double ra = std::atan2(trueOfDate[1], trueOfDate[0]) * kDegrees;
  if (ra < 0.0) ra += 360.0;
  place.ra = ra >= 360.0 ? 0.0 : ra;
  place.dec = std::atan2(trueOfDate[2], std::hypot(trueOfDate[0], trueOfDate[1])) * kDegrees;
  place.distance = Length(trueOfDate);
  place.lightTime = tau;
  return place;
}

}  // namespace

ApparentPlace ApparentPlaceOf(int body, double jd, const ObserverSite& site) {
  if (body < 0 || body > kApparentMoon || body == 3) return {};
  return Reduce({body, nullptr, nullptr}, jd, site);
}

ApparentPlace ApparentPlaceOfBody(HeliocentricOfDate position, const void* context, double jd,
                                  const ObserverSite& site) {
  if (position == nullptr) return {};
  return Reduce({-1, position, context}, jd, site);
}

ApparentPlace ApparentPlaceOnMeanEquator(int body, double jd, const ObserverSite& site) {
  if (body < 0 || body > kApparentMoon || body == 3) return {};
  return Reduce({body, nullptr, nullptr}, jd, site, false);
}

namespace {

constexpr double kEarthMoonMassRatio = 81.30057;
constexpr double kLightUnitsPerDay = kCAuPerDay * kUnitsPerAu;  // 10^6 km a day

// The seen position of a body at p moving at v (per step), from the simulator's Earth.
SeenPosition Seen(double px, double py, double pz, double vx, double vy, double vz) {
  const SimulationState& s = state;
  if (!precise.precisePlanets || !s.skyMode || s.homePlanet != kEarth) return {px, py, pz};
  // The Earth itself stands the Moon's share from the barycentre, away from the Moon.
  const double share = 1.0 / (kEarthMoonMassRatio + 1.0);
  const double ex = s.planetX[kEarth] - share * s.satX[0], ey = s.planetY[kEarth] - share * s.satY[0],
               ez = s.planetZ[kEarth] - share * s.satZ[0];
  const double dx = px - ex, dy = py - ey, dz = pz - ez;
  const double lightTime = std::sqrt(dx * dx + dy * dy + dz * dz) / kLightUnitsPerDay;  // days
  // Velocities are per step, a step previousStepSize / 0.24 days.
  const double steps = s.previousStepSize != 0.0f ? lightTime * 0.24 / s.previousStepSize : 0.0;
  const double rvx = vx - s.planetVX[kEarth], rvy = vy - s.planetVY[kEarth], rvz = vz - s.planetVZ[kEarth];
  return {s.planetX[kEarth] + dx - rvx * steps, s.planetY[kEarth] + dy - rvy * steps,
          s.planetZ[kEarth] + dz - rvz * steps};
}

}  // namespace

SeenPosition SeenPlanetPosition(int k) {
  const SimulationState& s = state;
  if (k == 0) return Seen(0.0, 0.0, 0.0, 0.0, 0.0, 0.0);
  if (k < 1 || k > kPlanetCount) return {0.0, 0.0, 0.0};
  if (k == kEarth) return {s.planetX[k], s.planetY[k], s.planetZ[k]};
  return Seen(s.planetX[k], s.planetY[k], s.planetZ[k], s.planetVX[k], s.planetVY[k], s.planetVZ[k]);
}

SeenPosition SeenMinorPosition(int i) {
  const SimulationState& s = state;
  if (i < 1 || i > kMinorMax) return {0.0, 0.0, 0.0};
  return Seen(s.minorX[i], s.minorY[i], s.minorZ[i], s.minorVX[i], s.minorVY[i], s.minorVZ[i]);
}

double ApparentSiderealTime(double jd) {
  const double year = 2000.0 + (jd - kJ2000) / 365.25;
  const double ut1 = jd - ModernDeltaTSeconds(year) / 86400.0;
  const double g = eraGst06a(ut1, 0.0, jd, 0.0) * kDegrees;
  return g >= 360.0 ? 0.0 : g;
}

double SeparationDegrees(const ApparentPlace& a, const ApparentPlace& b) {
  return eraSeps(a.ra / kDegrees, a.dec / kDegrees, b.ra / kDegrees, b.dec / kDegrees) * kDegrees;
}
