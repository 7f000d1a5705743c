/*
 * Turns orbital elements into heliocentric positions and velocities for planets and minor bodies.
 * ComputePlanetElements fills the shared elements for the present instant, from mean polynomials
 * or from the precise mode, and PlanetState then reads them, so it must come second. Minor bodies
 * go from their stored records through SolveKepler. Both routes end in ElementsToState, which
 * writes into the simulation state. MeanPlanetStateAt and MinorOrbitStateAt do the same work for
 * any Julian day, but hand the result to the caller and leave the shared elements and body
 * positions alone.
 */
#include "astro/elements.h"

#include <cmath>

#include "astro/calendar.h"
#include "astro/precise_planets.h"
#include "astro/sidereal.h"
#include "state/state.h"
#include "data/planet_elements.h"
#include "state/tilt.h"
#include "state/angles.h"

// Semi-major axes in 10^6 km, indexed by planet number; entry 0 only fills the place before
// Mercury.
const float planetSemiMajorAxis[10] = {0.0f,     57.909126f, 108.20887f, 149.5979f, 227.94052f,
                                       778.292f, 1429.37f,   2874.993f,  4504.3276f, 5910.088f};

Elements elements;

namespace {
using Ext = long double;

constexpr Ext kRad = kDegPerRad;
// The largest eccentricity taken as it is: every single below 1 passes; 1 and beyond, which
// the loaders refuse, are held just below so that nothing here divides by zero or goes NaN.
constexpr double kMaxEccentricity = 1.0 - 1e-8;
constexpr int kKeplerMaxSteps = 200;

double ClampEccentricity(double e) {
  if (!(e > 0.0)) return 0.0;  // also a NaN
  return e < kMaxEccentricity ? e : kMaxEccentricity;
}

// c0 + c1/d1 T + c2/d2 T^2 + c3/d2 T^3: the stored coefficients over their divisors.
Ext Polynomial(const ElementPolynomial& p, Ext d1, Ext d2, Ext T) {
  return p.c0 + p.c1 / d1 * T + p.c2 / d2 * T * T + p.c3 / d2 * T * T * T;
}

int64_t CurrentYear() { return static_cast<int64_t>(state.baseYear) + state.yearOffset; }

// The close-up's tilt (m0 .. m5) applied to a vector.
template <typename V>
void TurnByTilt(V& x, V& y, V& z) {
  // Six numbers make the nine matrix entries: the upper left block is symmetric, and the rest of
  // the third row and column differ only in sign. The rows go to temporaries because each needs
  // the old x, y and z.
  const double t[6] = {tiltRotation.cosTilt, tiltRotation.tiltR11, tiltRotation.tiltR12, tiltRotation.tiltR22, tiltRotation.tiltR13, tiltRotation.tiltR23};
  const V rx = t[1] * x + t[2] * y - t[4] * z;
  const V ry = t[2] * x + t[3] * y + t[5] * z;
  const V rz = t[4] * x - t[5] * y + t[0] * z;
  x = rx, y = ry, z = rz;
}
}  // namespace

// The condition is the one ElementsToState uses for kOfTheView; the two must stay alike, or
// vectors turned here would not match the body states.
void TurnToViewFrame(double v[3]) {
  if (state.planetMode && !state.keepEclipticFrame) TurnByTilt(v[0], v[1], v[2]);
}

namespace {

void FitEpochInto(Elements& el, int64_t year, double jd) {
  // Only 1..5 are ever used; far-off years keep a harmless out-of-range period.
  const int64_t period = (year - 1980) / 5 + 1;
  // Division truncates towards zero, so 1976 to 1979 also give period 1; OuterFitInto therefore
  // tests the year itself as well. The clamp keeps the value within int16_t.
  el.fitPeriod = static_cast<int16_t>(period < -1000 ? -1000 : period > 1000 ? 1000 : period);
  // The period's first day as a date number: 1987 gives period 2 and 1985.0101, 1 January 1985.
  const Ext jdp = ConvertDate(1975.0101 + 5.0 * el.fitPeriod);
  const Ext t1800 = (static_cast<Ext>(jd) - Ext(2378496.5)) / 36525;
  // A second Delta-T, in seconds, belongs to the fits.
  const Ext jdFit = jd + (Ext(32.5) * (t1800 - Ext(0.1)) * (t1800 - Ext(0.1)) - 15) / 86400;
  // Five years are about 1826 days, so within a period x runs from 0 to about 0.91.
  el.fitX = static_cast<double>((jdFit - jdp) / 2000);
}

void OuterFitInto(Elements& el, int64_t year, uint8_t k) {
  // Outside the fitted years, planets and periods the longitude from the mean elements stays as it
  // is.
  if (year < 1980 || year >= 2005 || k < 5 || k > 8) return;
  if (el.fitPeriod < 1 || el.fitPeriod > 5) return;
  const float* c = outerPlanetFits[k][el.fitPeriod];
  const Ext x = el.fitX;
  Ext sum = c[6];
  for (int n = 5; n >= 0; --n) sum = sum * x + c[n];
  el.planetLongitude[k] = static_cast<float>(Normalize360(static_cast<double>(kRad * sum)));
}

}  // namespace

void PlanetFitEpoch(double jd) { FitEpochInto(elements, CurrentYear(), jd); }

// Needs PlanetFitEpoch first: fitPeriod and fitX are read from the shared elements.
void OuterPlanetFit(uint8_t k) { OuterFitInto(elements, CurrentYear(), k); }

// Takes the mean anomaly in degrees and returns the true anomaly in 0..360, by Newton's method on
// E - e sin E = M starting from E = M. For M = 90 and e = 0.1, E settles near 1.6703 rad and the
// result is about 101.4. A mean anomaly that is not finite gives 0.
double SolveKepler(double M, double e) {
  if (!std::isfinite(M)) return 0.0;
  e = ClampEccentricity(e);
  const Ext m = M / kRad;
  Ext E = m;
  for (int step = 0; step < kKeplerMaxSteps; ++step) {
    Ext dE = (e * std::sin(E) + m - E) / (1 - e * std::cos(E));
    // With e near 1 and E near 0 the divisor is tiny and a raw step could leap far past the root,
    // so a step is held to 0.3 rad. Callers should reduce M first, since the step count is capped
    // too.
    if (std::fabs(dE) > Ext(0.3)) dE = Ext(0.3) * SignOf(static_cast<float>(dE));
    const Ext next = E + dE;
    const bool done = std::fabs(E - next) < Ext(1e-9);
    E = next;
    if (done) break;
  }
  const Ext h = std::atan(std::sqrt((1 + e) / (1 - e)) * Tangent(static_cast<double>(E / 2)));
  // The half angle over 180 is the true anomaly in turns, -0.5 to 0.5; adding 360 whole turns
  // makes it positive before the fraction is taken. A half angle of -45 degrees gives 359.75,
  // hence 270.
  const Ext v = h * kRad / 180 + 360;
  return static_cast<double>((v - std::trunc(v)) * 360);
}

// Angles are in degrees, and the position comes out in the unit of a. When a is not positive and
// finite the outputs keep their old values; the velocity outputs are written only when
// withVelocity is set.
void ElementsToState(double mass, double a, double e, double i, double node, double peri,
                     double nu, double& x, double& y, double& z, double& vx, double& vy,
                     double& vz, bool withVelocity, StateFrame frame) {
  // No orbit without a size; the loaders refuse such records.
  if (!(a > 0.0) || !std::isfinite(a)) return;
  e = ClampEccentricity(e);
  const Ext v = nu / kRad;
  const Ext E = 2 * std::atan(std::sqrt((1 - e) / (1 + e)) * Tangent(static_cast<double>(v / 2)));
  const Ext r = a * (1 - Ext(e) * e) / (1 + e * std::cos(v));
  const Ext u = peri / kRad + v;
  const Ext si = std::sin(i / kRad), ci = std::cos(i / kRad);
  const Ext sn = std::sin(node / kRad), cn = std::cos(node / kRad);
  const Ext su = std::sin(u), cu = std::cos(u);
  Ext px = r * (cu * cn - su * sn * ci);
  Ext py = r * (su * cn * ci + cu * sn);
  Ext pz = r * su * si;
  Ext qx = 0, qy = 0, qz = 0;
  if (withVelocity) {
    // psi is the direction of motion in the orbit plane. On a circular orbit with peri, node, i
    // and nu all 0, psi is -90 degrees: the body stands on +x and moves along +y.
    const Ext psi = ArcTan2(static_cast<double>(std::sin(E)),
                            static_cast<double>(std::sqrt(1 - Ext(e) * e) * std::cos(E))) -
                    (90 - peri) / kRad;
    const Ext m = mass > 0.0 ? mass : 0.0;
    // This is the vis-viva speed written with the true anomaly. Outside kEclipticPerMegasecond it
    // is scaled by previousStepSize, so such a velocity holds only for the step size in force when
    // it was computed.
    const Ext speed = std::sqrt(Ext(0.06672) * m / a * (1 + 2 * e * std::cos(v) + Ext(e) * e) /
                                (1 - Ext(e) * e)) *
                      (frame == StateFrame::kEclipticPerMegasecond ? Ext(1) : Ext(0.36) * state.previousStepSize);
    const Ext sp = std::sin(psi), cp = std::cos(psi);
    qx = speed * (sp * ci * sn - cp * cn);
    qy = -speed * (sp * ci * cn + cp * sn);
    qz = -speed * sp * si;
  }
  if (frame == StateFrame::kTurned ||
      (frame == StateFrame::kOfTheView && state.planetMode && !state.keepEclipticFrame)) {
    TurnByTilt(px, py, pz);
    TurnByTilt(qx, qy, qz);
  }
  x = static_cast<double>(px);
  y = static_cast<double>(py);
  z = static_cast<double>(pz);
  if (withVelocity) {
    vx = static_cast<double>(qx);
    vy = static_cast<double>(qy);
    vz = static_cast<double>(qz);
  }
}

namespace {

// The mean elements of all nine planets for Julian day jd (dynamical time) of a date in year;
// for planets first..last also the outer-planet fit and the true anomaly that agrees with it.
void MeanElementsInto(Elements& el, double jd, int64_t year, uint8_t first, uint8_t last) {
  const Ext T = (static_cast<Ext>(jd) - Ext(2415020.0)) / 36525;
  FitEpochInto(el, year, jd);
  Ext M[10];
  // All mean anomalies are needed before the main loop, because the correction for planet 4 reads
  // those of planets 3 and 5. The corrections come ahead of SolveKepler so that they reach the
  // true anomaly and the longitude.
  for (int k = 1; k <= kPlanetCount; ++k)
    M[k] = Normalize360(static_cast<double>(Polynomial(planetElementTable[k][0], 1, 1000000, T)));

  for (int k = 1; k <= kPlanetCount; ++k) {
    const ElementPolynomial* p = planetElementTable[k];
    if (k == 2) M[k] += Ext(0.00077) * std::sin((Ext(150.27) * T + Ext(237.24)) / kRad);
    if (k == 4) {
      const Ext X = (3 * M[5] - 8 * M[4] + 4 * (M[3] + 180)) / kRad;
      M[4] -= Ext(0.01133) * std::sin(X) + Ext(0.00933) * std::cos(X);
    }
    const Ext e = Polynomial(p[1], 1000000, 1000000, T);
    const Ext i = Polynomial(p[2], 10000, 1000000, T);
    const Ext w = Normalize360(static_cast<double>(Polynomial(p[3], 1, 1000000, T)));
    const Ext node = Normalize360(static_cast<double>(Polynomial(p[4], 1, 1000000, T)));
    el.planetMeanAnomaly[k] = static_cast<float>(Normalize360(static_cast<double>(M[k])));
    el.planetEccentricity[k] = static_cast<float>(e);
    el.planetInclination[k] = static_cast<float>(i);
    el.planetPerihelionArg[k] = static_cast<float>(w);
    el.planetNode[k] = static_cast<float>(node);
    const Ext nu = SolveKepler(static_cast<double>(M[k]), static_cast<double>(e));
    el.planetTrueAnomaly[k] = static_cast<float>(nu);
    const Ext u = Normalize360(static_cast<double>(nu + w)) / kRad;
    const Ext si = std::sin(i / kRad), ci = std::cos(i / kRad);
    el.planetLongitude[k] = static_cast<float>(Normalize360(
        ArcTan2(static_cast<double>(ci * std::sin(u)), static_cast<double>(std::cos(u))) *
            kDegPerRad +
        static_cast<double>(node)));
    el.planetLatitude[k] = static_cast<float>(ArcSin(static_cast<double>(si * std::sin(u))) * kDegPerRad);
    el.planetPerihelionDist[k] = static_cast<float>((1 - e) * planetSemiMajorAxis[k]);
  }

  const int from = first < 1 ? 1 : first;
  const int to = last > kPlanetCount ? kPlanetCount : last;
  // States are built from the true anomaly, so a fitted longitude moves the planet only once it is
  // turned back into one. This undoes the projection onto the ecliptic: with longitude 145, node
  // 100, inclination 0 and perihelion argument 30, the angle from the node is 45 and the true
  // anomaly 15.
  for (int k = from; k <= to; ++k) {
    if (k >= 5) OuterFitInto(el, year, static_cast<uint8_t>(k));
    const Ext d = (static_cast<Ext>(el.planetLongitude[k]) - el.planetNode[k]) / kRad;
    const Ext ci = std::cos(el.planetInclination[k] / kRad);
    el.planetTrueAnomaly[k] = static_cast<float>(Normalize360(
        ArcTan2(static_cast<double>(std::sin(d)), static_cast<double>(std::cos(d) * ci)) *
            kDegPerRad -
        el.planetPerihelionArg[k]));
  }
}

}  // namespace

// The range limits only the outer-planet fit and the true anomaly that follows from it; the mean
// elements are refreshed for all nine planets. The precise mode ignores the range.
void ComputePlanetElements(uint8_t first, uint8_t last) {
  const double jd = CurrentJulianDay();
  const Ext T = (static_cast<Ext>(jd) - Ext(2415020.0)) / 36525;
  ComputeObliquity(T);
  if (precise.precisePlanets) {
    PlanetFitEpoch(jd);
    PrecisePlanetElements(jd);
    return;
  }
  MeanElementsInto(elements, jd, CurrentYear(), first, last);
}

// Works in a local Elements, so the shared ones keep the present instant. jd must be at least
// 10000, because ConvertDate reads smaller numbers as dates. A planet number out of range leaves
// the outputs untouched.
void MeanPlanetStateAt(int k, double jd, double position[3], double velocity[3]) {
  if (k < 1 || k > kPlanetCount) return;
  Elements el;
  // The year of the date, as the fits read it from the calendar.
  const int64_t year = static_cast<int64_t>(std::floor(ConvertDate(jd)));
  MeanElementsInto(el, jd, year, static_cast<uint8_t>(k), static_cast<uint8_t>(k));
  ElementsToState(bodyMass[0], planetSemiMajorAxis[k], el.planetEccentricity[k], el.planetInclination[k],
                  el.planetNode[k], el.planetPerihelionArg[k], el.planetTrueAnomaly[k], position[0], position[1],
                  position[2], velocity[0], velocity[1], velocity[2], true, StateFrame::kEclipticPerMegasecond);
}

void PlanetState(int k, bool withVelocity) {
  if (k < 1 || k > kPlanetCount) return;
  // The axis must come from the same mode that filled the elements, so after a change of mode
  // ComputePlanetElements has to run before this.
  const double a = precise.precisePlanets ? precise.preciseSemiMajorAxis[k] : planetSemiMajorAxis[k];
  ElementsToState(bodyMass[0], a, elements.planetEccentricity[k], elements.planetInclination[k],
                  elements.planetNode[k], elements.planetPerihelionArg[k], elements.planetTrueAnomaly[k], state.planetX[k],
                  state.planetY[k], state.planetZ[k], state.planetVX[k], state.planetVY[k],
                  state.planetVZ[k], withVelocity);
}

double SmallBodySemiMajorAxis(int n) {
  if (n < 1 || n > kMinorMax) return 0.0;
  const MinorElementRecord& r = state.minorElements[n];
  if (!state.isComet[n]) return r.qOrA;
  return r.qOrA / (1.0 - ClampEccentricity(r.e));
}

// The stored node is counted from the J2000 equinox; adding the precession refers it to the
// equinox of date. The sum is not brought back to 0..360.
double SmallBodyNodeOfDate(int n) {
  if (n < 1 || n > kMinorMax) return 0.0;
  return static_cast<double>(state.minorElements[n].node) + PrecessionSinceJ2000();
}

void SmallBodyState(int n, bool withVelocity) {
  if (n < 1 || n > kMinorMax) return;
  const MinorElementRecord& r = state.minorElements[n];
  const Ext a = SmallBodySemiMajorAxis(n);
  if (!(a > 0)) return;
  // The record holds a date number or already a Julian day; only the first needs converting.
  const double perihelion = static_cast<double>(r.perihelionA) + static_cast<double>(r.perihelionB);
  const Ext tp = perihelion < 10000.0 ? ConvertDate(perihelion) : perihelion;
  // Kepler's third law: 0.9856 degrees a day at 1 au, divided by a to the power 1.5. At 4 au that
  // is an eighth, about 0.1232 degrees a day.
  Ext M = Ext(0.9856076685) * (static_cast<Ext>(ConvertDate(0)) - tp) / (a * std::sqrt(a));
  // The sign survives, so before perihelion M is negative: -725 becomes -5. SolveKepler accepts
  // either sign.
  M -= 360 * std::trunc(M / 360);
  const double nu = SolveKepler(static_cast<double>(M), r.e);
  elements.minorTrueAnomaly[n] = static_cast<float>(nu);
  ElementsToState(bodyMass[0], static_cast<double>(a * Ext(kUnitsPerAu)), r.e, r.i, SmallBodyNodeOfDate(n), r.peri,
                  nu, state.minorX[n], state.minorY[n], state.minorZ[n], state.minorVX[n],
                  state.minorVY[n], state.minorVZ[n], withVelocity);
  state.minorPrevR2[n] = 0.0f;
  state.minorLastR2[n] = 0.01f;
}

// Unlike SmallBodyState, this refuses an eccentricity outside 0 to below 1 instead of clamping it,
// and takes the node as stored, with no precession added. On false the outputs are untouched.
bool MinorOrbitStateAt(int n, double jd, double position[3], double velocity[3]) {
  if (n < 1 || n > kMinorMax) return false;
  const MinorOrbit& o = state.minorOrbit[n];
  if (!(o.qOrA > 0.0) || !(o.e >= 0.0 && o.e < 1.0)) return false;
  const double aAu = state.isComet[n] ? o.qOrA / (1.0 - o.e) : o.qOrA;
  const double tp = o.perihelion < 10000.0 ? ConvertDate(o.perihelion) : o.perihelion;
  double M = 0.9856076685 * (jd - tp) / (aAu * std::sqrt(aAu));
  M -= 360.0 * std::floor(M / 360.0);
  const double nu = SolveKepler(M, o.e);
  ElementsToState(bodyMass[0], aAu * kUnitsPerAu, o.e, o.i, o.node, o.peri, nu, position[0], position[1], position[2],
                  velocity[0], velocity[1], velocity[2], true, StateFrame::kEclipticPerMegasecond);
  return true;
}
