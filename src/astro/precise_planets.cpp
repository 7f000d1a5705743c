#include "astro/precise_planets.h"

#include <libnova/libnova.h>

#include <cmath>

#include "astro/elements.h"
#include "astro/sidereal.h"
#include "state/angles.h"
#include "state/state.h"

PrecisePlanets precise;

namespace {

using HelioFunction = void (*)(double, ln_helio_posn*);
constexpr HelioFunction kTheory[10] = {
    nullptr,
    ln_get_mercury_helio_coords,
    ln_get_venus_helio_coords,
    ln_get_earth_helio_coords,
    ln_get_mars_helio_coords,
    ln_get_jupiter_helio_coords,
    ln_get_saturn_helio_coords,
    ln_get_uranus_helio_coords,
    ln_get_neptune_helio_coords,
    ln_get_pluto_helio_coords};

constexpr double kPi = 3.14159265358979323846;
constexpr double kArcsec = kPi / 648000.0;
constexpr double kKmPerAu = 149597870.7;
constexpr double kSecondsPerDay = 86400.0;
constexpr double kEarthMoonMassRatio = 81.30057;
// Terms of the lunar theory below this are left out: the Moon within 30 km, the barycentre
// within half a km, at a fortieth of the full series' cost.
constexpr double kLunarTruncation = 0.0001;
// Half the interval of the velocity's central difference, days: small enough that the
// neglected third derivative costs 1e-7 of Mercury's speed, large enough for the series' digits.
constexpr double kHalfStep = 0.01;

// Ecliptic precession from J2000.0 to the ecliptic and equinox of date (T in Julian centuries
// from J2000.0): the theory gives J2000.0 coordinates, the simulator works in those of date.
struct Precession {
  double cosEta, sinEta, pi, p;
};

Precession PrecessionOfDate(double T) {
  const double eta = (47.0029 - 0.03302 * T + 0.000060 * T * T) * T * kArcsec;
  const double bigPi = 174.876384 * kPi / 180.0 + (-869.8089 * T + 0.03536 * T * T) * kArcsec;
  const double p = (5029.0966 + 1.11113 * T - 0.000006 * T * T) * T * kArcsec;
  return {std::cos(eta), std::sin(eta), bigPi, p};
}

// Theory position of planet k at jd, AU, in the ecliptic of date given by pr.
void TheoryPosition(int k, double jd, const Precession& pr, double out[3]) {
  ln_helio_posn h{};
  kTheory[k](jd, &h);
  const double lambda0 = h.L * kPi / 180.0, beta0 = h.B * kPi / 180.0;
  const double cb = std::cos(beta0), sb = std::sin(beta0);
  const double d = pr.pi - lambda0;
  const double A = pr.cosEta * cb * std::sin(d) - pr.sinEta * sb;
  const double B = cb * std::cos(d);
  const double C = pr.cosEta * sb + pr.sinEta * cb * std::sin(d);
  const double lambda = pr.p + pr.pi - std::atan2(A, B);
  const double cbeta = std::sqrt(A * A + B * B);
  out[0] = h.R * cbeta * std::cos(lambda);
  out[1] = h.R * cbeta * std::sin(lambda);
  out[2] = h.R * C;
  if (k == 3) {
    // The simulator's Earth carries the Moon's mass: it is the Earth-Moon barycentre, which
    // keeps a smooth orbit. Started from the Earth itself, the month's 13 m/s wobble would
    // set the whole orbit off by half a degree a year. The Moon's frame (J2000.0) differs
    // from that of date by too little to move 4700 km measurably.
    ln_rect_posn moon{};
    ln_get_lunar_geo_posn(jd, &moon, kLunarTruncation);
    const double share = 1.0 / (kEarthMoonMassRatio + 1.0) / kKmPerAu;
    out[0] += moon.X * share;
    out[1] += moon.Y * share;
    out[2] += moon.Z * share;
  }
}

double Dot(const double a[3], const double b[3]) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

void Cross(const double a[3], const double b[3], double out[3]) {
  out[0] = a[1] * b[2] - a[2] * b[1];
  out[1] = a[2] * b[0] - a[0] * b[2];
  out[2] = a[0] * b[1] - a[1] * b[0];
}

// Degrees of the simulator (57.29578 to the radian), so that ElementsToState recovers the angle.
double Degrees(double radians) { return Normalize360(radians * kDegPerRad); }

// Osculating elements of planet k from its position (10^6 km) and velocity (km/s) about the
// simulator's Sun (the gravitational constant and mass ElementsToState uses).
void StoreElements(int k, const double r[3], const double v[3]) {
  const double mu = 0.06672 * static_cast<double>(bodyMass[0]);
  const double rr = std::sqrt(Dot(r, r)), v2 = Dot(v, v), rv = Dot(r, v);
  double h[3];
  Cross(r, v, h);
  const double hh = std::sqrt(Dot(h, h));
  double ev[3];
  for (int j = 0; j < 3; ++j) ev[j] = ((v2 - mu / rr) * r[j] - rv * v[j]) / mu;
  const double e = std::sqrt(Dot(ev, ev));
  const double a = 1.0 / (2.0 / rr - v2 / mu);
  double i = std::acos(h[2] / hh);
  double node = std::atan2(h[0], -h[1]);
  // The Earth keeps the simulator's form: in the ecliptic, omega the longitude of perihelion
  // (the barycentre keeps within an arcsecond of it).
  if (k == 3) i = 0.0, node = 0.0;
  const double cn = std::cos(node), sn = std::sin(node), ci = std::cos(i), si = std::sin(i);
  // Coordinates in the orbit's plane, from the ascending node.
  const double px = ev[0] * cn + ev[1] * sn, py = (-ev[0] * sn + ev[1] * cn) * ci + ev[2] * si;
  const double peri = std::atan2(py, px);
  const double ux = r[0] * cn + r[1] * sn, uy = (-r[0] * sn + r[1] * cn) * ci + r[2] * si;
  const double nu = std::atan2(uy, ux) - peri;
  const double E = 2.0 * std::atan(std::sqrt((1.0 - e) / (1.0 + e)) * std::tan(nu / 2.0));
  const double M = E - e * std::sin(E);
  elements.planetMeanAnomaly[k] = static_cast<float>(Degrees(M));
  elements.planetEccentricity[k] = static_cast<float>(e);
  elements.planetInclination[k] = static_cast<float>(i * kDegPerRad);
  elements.planetPerihelionArg[k] = static_cast<float>(Degrees(peri));
  elements.planetNode[k] = static_cast<float>(Degrees(node));
  elements.planetTrueAnomaly[k] = static_cast<float>(Degrees(nu));
  elements.planetLongitude[k] = static_cast<float>(Degrees(std::atan2(r[1], r[0])));
  elements.planetLatitude[k] = static_cast<float>(std::asin(r[2] / rr) * kDegPerRad);
  elements.planetPerihelionDist[k] = static_cast<float>((1.0 - e) * a);
  precise.preciseSemiMajorAxis[k] = a;
}

}  // namespace

namespace {

void TheoryVector(int k, double jd, const Precession& pr, double position[3], double velocity[3]) {
  double before[3], after[3];
  TheoryPosition(k, jd - kHalfStep, pr, before);
  TheoryPosition(k, jd + kHalfStep, pr, after);
  // Two evaluations give both: the mean of the two, less the Sun's pull over the half step
  // (h^2/2 r''), is the position at jd; their difference the velocity.
  double mid[3];
  for (int j = 0; j < 3; ++j) mid[j] = (before[j] + after[j]) / 2.0;
  const double rm = std::sqrt(Dot(mid, mid));
  const double gaussK2 = 0.01720209895 * 0.01720209895;  // au^3 / day^2
  const double pull = gaussK2 * kHalfStep * kHalfStep / (2.0 * rm * rm * rm);
  for (int j = 0; j < 3; ++j) {
    position[j] = mid[j] * (1.0 + pull) * kUnitsPerAu;
    velocity[j] = (after[j] - before[j]) / (2.0 * kHalfStep) * kKmPerAu / kSecondsPerDay;
  }
}

}  // namespace

void PrecisePlanetVector(int k, double jd, double position[3], double velocity[3]) {
  if (k < 1 || k > kPlanetCount) return;
  TheoryVector(k, jd, PrecessionOfDate((jd - 2451545.0) / 36525.0), position, velocity);
}

void PrecisePlanetVectorJ2000(int k, double jd, double position[3], double velocity[3]) {
  if (k < 1 || k > kPlanetCount) return;
  // No precession: the theory's own frame.
  TheoryVector(k, jd, Precession{1.0, 0.0, 0.0, 0.0}, position, velocity);
}

void EclipticJ2000ToDate(double jd, double v[3]) {
  // The rotation TheoryPosition applies to longitude and latitude, on a vector: the x axis to
  // the node of the ecliptic of date, the tilt eta about it, back by pi + p.
  const Precession pr = PrecessionOfDate((jd - 2451545.0) / 36525.0);
  const double cp = std::cos(pr.pi), sp = std::sin(pr.pi);
  const double x1 = v[0] * cp + v[1] * sp, y1 = -v[0] * sp + v[1] * cp, z1 = v[2];
  const double y2 = y1 * pr.cosEta + z1 * pr.sinEta, z2 = -y1 * pr.sinEta + z1 * pr.cosEta;
  const double cb = std::cos(pr.pi + pr.p), sb = std::sin(pr.pi + pr.p);
  v[0] = x1 * cb - y2 * sb;
  v[1] = x1 * sb + y2 * cb;
  v[2] = z2;
}

void PrecisePlanetElements(double jd) {
  // The planet table and the planet switch ask again for the same instant: the theory is
  // evaluated once for it.
  static double lastJd = 0.0;
  static double lastR[10][3], lastV[10][3];
  if (jd == lastJd) {
    for (int k = 1; k <= kPlanetCount; ++k) StoreElements(k, lastR[k], lastV[k]);
    return;
  }
  lastJd = jd;
  for (int k = 1; k <= kPlanetCount; ++k) {
    PrecisePlanetVector(k, jd, lastR[k], lastV[k]);
    StoreElements(k, lastR[k], lastV[k]);
  }
}
