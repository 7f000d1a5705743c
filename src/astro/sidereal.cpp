/*
 * Converts directions between the ecliptic, equatorial and horizontal frames and derives sidereal
 * time, precession, distances and phase angles. The two ecliptic conversions read the shared
 * obliquity, so ComputeObliquity has to run first when the date changes. HorizontalToEquatorial
 * builds on LocalSiderealTime, while BodyDistance and PhaseAngle work from the planet positions
 * held in state.
 */
#include "astro/sidereal.h"

#include <cmath>

#include "astro/calendar.h"
#include "state/state.h"
#include "state/angles.h"

Obliquity obliquity;

namespace {
using Ext = long double;

// Keeps the sign of x, unlike Turn: -1.25 gives -0.25 here and 0.75 there.
Ext Frac(Ext x) { return x - std::trunc(x); }

// Fraction of a turn in 0..1 whatever the sign of x.
Ext Turn(Ext x) { return x - std::floor(x); }

// A single-precision angle in degrees strictly below 360.
float Below360(double degrees) {
  const float r = static_cast<float>(degrees);
  // The cast can round up: 359.99999 becomes 360.0f, which would break the range promised for ra.
  return r >= 360.0f ? 0.0f : r;
}
}  // namespace

void ComputeObliquity(long double T) {
  const Ext eps = Ext(23.452294) - Ext(0.0130125) * T - Ext(1.64e-6) * T * T +
                  Ext(5.03e-7) * T * T * T;
  obliquity.sinObliquity = static_cast<double>(std::sin(eps / Ext(kDegPerRad)));
  obliquity.cosObliquity = static_cast<double>(std::cos(eps / Ext(kDegPerRad)));
}

RaDec EclipticToEquatorial(float lambda, float beta) {
  const double sl = std::sin(lambda), cl = std::cos(lambda);
  const double sb = std::sin(beta), cb = std::cos(beta);
  // Both arguments are the direction's components divided by cos(beta), which is positive between
  // the poles, so the quadrant is kept.
  const float ra = Below360(Normalize360(
      ArcTan2(sl * obliquity.cosObliquity - Tangent(beta) * obliquity.sinObliquity, cl) * kDegPerRad));
  const float dec = static_cast<float>(ArcSin(sb * obliquity.cosObliquity + cb * obliquity.sinObliquity * sl) * kDegPerRad);
  return {ra, dec};
}

void EquatorialToEcliptic(float ra, float dec, float& lambda, float& beta) {
  const double sa = std::sin(ra), ca = std::cos(ra);
  const double sd = std::sin(dec), cd = std::cos(dec);
  // The inverse of EclipticToEquatorial, with the sign of the sine terms swapped. It takes
  // radians, so that function's results in degrees need converting first.
  lambda = static_cast<float>(ArcTan2(sa * obliquity.cosObliquity + Tangent(dec) * obliquity.sinObliquity, ca));
  beta = static_cast<float>(ArcSin(sd * obliquity.cosObliquity - cd * obliquity.sinObliquity * sa));
}

double LocalSiderealTime(double longitude) {
  const Ext jd = CurrentJulianDay();
  const float D = static_cast<float>(ConvertDate(static_cast<double>(jd)));
  // The midnight before jd, as Julian days begin at noon: 2451545.0 gives 2451544.5 and f = 0.5.
  const Ext jd0 = std::trunc(jd - Ext(0.5)) + Ext(0.5);
  const Ext f = jd - jd0;
  const Ext T = (jd0 - Ext(2415020.0)) / 36525;
  // In turns, not degrees. The polynomial gives the value at midnight, and f is stretched because
  // a sidereal day is shorter than a solar one.
  const Ext s = (Ext(1.075e-6) * T + Ext(100.0021359)) * T + Ext(0.276919398) +
                Ext(1.002737908) * f;
  // Julian days run in dynamical time; sidereal time follows the Earth's rotation.
  const Ext turn = Turn(Frac(s) + 1 + static_cast<Ext>(longitude) / 360 - DeltaT(D));
  const double r = static_cast<double>(turn * 360);
  return r >= 360.0 ? 0.0 : r;
}

RaDec HorizontalToEquatorial(float azimuth, float altitude) {
  const double phi = state.siteLatitude / 10.0 / kDegPerRad;
  const double A = azimuth / kDegPerRad;
  const double h = altitude / kDegPerRad;
  const double dec = ArcSin(std::sin(phi) * std::sin(h) + std::cos(phi) * std::cos(h) * std::cos(A));
  const float decDegrees = static_cast<float>(dec * kDegPerRad);
  // Hour angle in degrees. It comes out on the eastern side of the meridian for azimuths 0 to 180,
  // hence the minus sign.
  const double H =
      ArcTan2(-std::sin(A), Tangent(h) * std::cos(phi) - std::cos(A) * std::sin(phi)) * kDegPerRad;
  const Ext lst = LocalSiderealTime(state.siteLongitude / 10.0);
  // Turn folds a negative difference: lst 30 and H 270 give 1/3 of a turn, 120 degrees.
  return {Below360(static_cast<double>(Turn((lst - H) / 360 + 1) * 360)), decDegrees};
}

// Linear in time and negative before J2000; 36525 days give 1.397 degrees.
double PrecessionSinceJ2000At(double jd) { return (jd - 2451545.0) * 0.01397 / 365.25; }

float PrecessionSinceJ2000() {
  return static_cast<float>((static_cast<Ext>(ConvertDate(0)) - Ext(2451545.0)) * Ext(0.01397) /
                            Ext(365.25));
}

namespace {
// Heliocentric position of body k: planets 1..9, the Sun (0) at the origin.
bool BodyPosition(int16_t k, double& x, double& y, double& z) {
  if (k < 0 || k > kPlanetCount) return false;
  if (k == 0) {
    x = y = z = 0.0;
    return true;
  }
  x = state.planetX[k];
  y = state.planetY[k];
  z = state.planetZ[k];
  return true;
}
}  // namespace

double BodyDistance(int16_t a, int16_t b) {
  double xa, ya, za, xb, yb, zb;
  if (!BodyPosition(a, xa, ya, za) || !BodyPosition(b, xb, yb, zb)) return 0.0;
  const Ext dx = xa - xb, dy = ya - yb, dz = za - zb;
  const Ext d2 = dx * dx + dy * dy + dz * dz;
  // Also catches a NaN. Zero thus means coincident bodies, a bad index or unusable positions.
  if (!(d2 > 0)) return 0.0;
  return static_cast<double>(std::sqrt(d2) / Ext(kUnitsPerAu));
}

float PhaseAngle(int16_t body) {
  if (body == kEarth || body < 1 || body > kPlanetCount) return 0.0f;
  const double x = state.planetX[body], y = state.planetY[body];
  const double a =
      (ArcTan2(y, x) - ArcTan2(y - state.planetY[kEarth], x - state.planetX[kEarth])) * kDegPerRad;
  const double m = std::fabs(a);
  // A difference beyond half a turn is the same angle measured the other way round.
  if (m <= 180.0) return static_cast<float>(a);
  // Heliocentric longitude 10 and geocentric 350 give a = -340, returned as 20.
  return static_cast<float>(-SignOf(static_cast<float>(a)) * (360.0 - m));
}
