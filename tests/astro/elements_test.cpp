#include "astro/elements.h"

#include <gtest/gtest.h>

#include <cmath>

#include "astro/astro_test_support.h"
#include "astro/calendar.h"
#include "astro/sidereal.h"
#include "state/state.h"
#include "state/angles.h"
#include "screen/projection.h"

#if LUMEN_HAVE_LIBNOVA
#include <libnova/libnova.h>
#endif
#if LUMEN_HAVE_ERFA
#include <erfa.h>
#endif

namespace {
constexpr double kPi = 3.14159265358979323846;
constexpr double kGm = 0.06672;  // G in 10^6 km, 10^24 kg, 100 h units, per (0.36 step)^2

double WrapDegrees(double d) {
  d = std::fmod(d, 360.0);
  if (d > 180) d -= 360;
  if (d < -180) d += 360;
  return d;
}

// Kepler's equation solved independently by bisection in extended precision (with the system's
// degrees per radian); gives the eccentric anomaly in radians.
long double EccentricAnomalyByBisection(double Mdegrees, double e) {
  long double M = std::fmod(static_cast<long double>(Mdegrees), 360.0L);
  if (M < 0) M += 360;
  M /= 57.29578L;
  long double lo = 0, hi = 2 * 3.14159265358979323846L + 1;
  for (int n = 0; n < 200; ++n) {
    const long double mid = (lo + hi) / 2;
    (mid - e * std::sin(mid) < M ? lo : hi) = mid;
  }
  return (lo + hi) / 2;
}

double TrueAnomalyOf(long double E, double e) {
  const long double nu = 2 * std::atan2(std::sqrt(1 + e) * std::sin(E / 2), std::sqrt(1 - e) * std::cos(E / 2));
  long double d = nu * 57.29578L;
  if (d < 0) d += 360;
  return static_cast<double>(d);
}

TEST(SolveKepler, CircularOrbitReturnsTheReducedMeanAnomaly) {
  const double Ms[] = {0, 1, 30, 179.5, 359, 400, -30, 720.25};
  // 57.29578 is not quite 180/pi: half a turn of the arctangent costs 3e-6 degrees.
  for (double M : Ms) EXPECT_NEAR(SolveKepler(M, 0), Normalize360(M), 1e-5) << M;
}

TEST(SolveKepler, SolvesKeplersEquationUpToNearlyParabolicOrbits) {
  const double es[] = {0.0167, 0.2056, 0.5, 0.9, 0.967, 0.999, 0.99999, 0.99999994};
  const double Ms[] = {0.001, 1, 10, 90, 179.9, 180, 180.1, 270, 359, 359.999};
  for (double e : es) {
    for (double M : Ms) {
      const double nu = SolveKepler(M, e);
      ASSERT_TRUE(std::isfinite(nu)) << e << " " << M;
      EXPECT_GE(nu, 0.0);
      EXPECT_LT(nu, 360.0);
      // Allowed: the stopping step of 1e-9 radian in E, magnified by dnu/dE (large near the
      // perihelion of an eccentric orbit), and 4e-6 degree for the half turn of the arctangent
      // (57.29578 is not quite 180/pi); 2e-4 degree near E = 180 for the tangent's guard.
      const long double E = EccentricAnomalyByBisection(M, e);
      const double dnudE = std::sqrt(1 - e * e) / (1 - e * std::cos(static_cast<double>(E)));
      const double tolerance = (std::fabs(M - 180) < 1 ? 2e-4 : 4e-6) + 2e-9 * 57.3 * dnudE;
      EXPECT_NEAR(WrapDegrees(nu - TrueAnomalyOf(E, e)), 0, tolerance) << e << " " << M;
    }
  }
  // The worked case: e = 0.967, M = 1 degree converges, the 0.3-radian limit holding back
  // the first Newton steps.
  EXPECT_NEAR(SolveKepler(1, 0.967), TrueAnomalyOf(EccentricAnomalyByBisection(1, 0.967), 0.967), 1e-5);
}

TEST(SolveKepler, AlwaysEndsAndNeverGivesNaN) {
  const double es[] = {1.0, 1.5, 1e9, -0.3, std::nan("")};
  const double Ms[] = {0, 1, 90, 359, 1e12, -1e12, std::nan("")};
  for (double e : es) {
    for (double M : Ms) {
      const double nu = SolveKepler(M, e);
      EXPECT_TRUE(std::isfinite(nu)) << e << " " << M;
      EXPECT_GE(nu, 0.0);
      EXPECT_LE(nu, 360.0);
    }
  }
}

struct Orbit {
  double a, e, i, node, peri, nu;
};

const Orbit kOrbits[] = {
    {149.6, 0.0167, 0, 0, 102.9, 0},       {57.9, 0.2056, 7.0, 48.3, 29.1, 75},
    {778.3, 0.048, 1.3, 100.5, 273.9, 200}, {2000, 0.967, 162.2, 58.4, 111.3, 359},
    {400, 0.5, 90, 300, 10, 180},          {5910, 0.25, 17.1, 110.3, 113.8, 300},
};

TEST(ElementsToState, PositionAndVelocityAreThoseOfTheOrbit) {
  SetSimulationDate(1991, 1, 1);
  state.previousStepSize = 0.01f;
  const double mass = bodyMass[0];
  for (const Orbit& o : kOrbits) {
    double x, y, z, vx, vy, vz;
    ElementsToState(mass, o.a, o.e, o.i, o.node, o.peri, o.nu, x, y, z, vx, vy, vz);
    const double r = std::sqrt(x * x + y * y + z * z);
    const double nu = o.nu / 57.29578;
    EXPECT_NEAR(r, o.a * (1 - o.e * o.e) / (1 + o.e * std::cos(nu)), 1e-9 * o.a);
    // Vis-viva, in length units per step of previousStepSize.
    const double v2 = vx * vx + vy * vy + vz * vz;
    const double k = 0.36 * state.previousStepSize;
    EXPECT_NEAR(v2 / (k * k), kGm * mass * (2 / r - 1 / o.a), 1e-6 * kGm * mass / r);
    // Moving prograde in the orbit's plane: r x v along the orbit's pole.
    const double hx = y * vz - z * vy, hy = z * vx - x * vz, hz = x * vy - y * vx;
    const double h = std::sqrt(hx * hx + hy * hy + hz * hz);
    const double si = std::sin(o.i * kPi / 180), ci = std::cos(o.i * kPi / 180);
    const double sn = std::sin(o.node * kPi / 180), cn = std::cos(o.node * kPi / 180);
    EXPECT_NEAR(hx / h, si * sn, 1e-6);
    EXPECT_NEAR(hy / h, -si * cn, 1e-6);
    EXPECT_NEAR(hz / h, ci, 1e-6);
    // The radial part of the speed: r.v / (r |v|) = e sin nu / sqrt(1 + 2 e cos nu + e^2).
    const double radial = (x * vx + y * vy + z * vz) / (r * std::sqrt(v2));
    EXPECT_NEAR(radial, o.e * std::sin(nu) / std::sqrt(1 + 2 * o.e * std::cos(nu) + o.e * o.e),
                1e-5);
  }
}

TEST(ElementsToState, PositionOnlyLeavesTheVelocityUntouched) {
  SetSimulationDate(1991, 1, 1);
  double x = 0, y = 0, z = 0, vx = 7, vy = 8, vz = 9;
  ElementsToState(bodyMass[0], 149.6, 0.0167, 0, 0, 102.9, 45, x, y, z, vx, vy, vz, false);
  EXPECT_GT(std::sqrt(x * x + y * y), 140.0);
  EXPECT_EQ(vx, 7.0);
  EXPECT_EQ(vy, 8.0);
  EXPECT_EQ(vz, 9.0);
  // A velocity variable that happens to be zero still gets its velocity when asked.
  vx = vy = vz = 0;
  ElementsToState(bodyMass[0], 149.6, 0.0167, 0, 0, 102.9, 45, x, y, z, vx, vy, vz);
  EXPECT_GT(std::sqrt(vx * vx + vy * vy), 0.0);
}

TEST(ElementsToState, VelocityFollowsTheStepAndItsDirection) {
  SetSimulationDate(1991, 1, 1);
  double x, y, z, v1[3], v2[3];
  state.previousStepSize = 0.01f;
  ElementsToState(bodyMass[0], 778.3, 0.048, 1.3, 100.5, 273.9, 200, x, y, z, v1[0], v1[1], v1[2]);
  state.previousStepSize = -0.24f;  // one day backwards
  ElementsToState(bodyMass[0], 778.3, 0.048, 1.3, 100.5, 273.9, 200, x, y, z, v2[0], v2[1], v2[2]);
  for (int c = 0; c < 3; ++c) EXPECT_NEAR(v2[c], -24 * v1[c], 1e-9 * std::fabs(v1[c]) + 1e-15);
}

TEST(ElementsToState, BadOrbitsGiveNoNaN) {
  SetSimulationDate(1991, 1, 1);
  const Orbit bad[] = {{100, 1.0, 10, 20, 30, 180}, {100, 1.7, 10, 20, 30, 90},
                       {100, -0.5, 10, 20, 30, 90}, {100, 0.5, 10, 20, 30, 1e12}};
  for (const Orbit& o : bad) {
    double x = 0, y = 0, z = 0, vx = 0, vy = 0, vz = 0;
    ElementsToState(bodyMass[0], o.a, o.e, o.i, o.node, o.peri, o.nu, x, y, z, vx, vy, vz);
    for (double v : {x, y, z, vx, vy, vz}) EXPECT_TRUE(std::isfinite(v)) << o.e;
  }
  // No size, no orbit: the state is left as it was.
  double x = 1, y = 2, z = 3, vx = 4, vy = 5, vz = 6;
  ElementsToState(bodyMass[0], 0, 0.1, 0, 0, 0, 0, x, y, z, vx, vy, vz);
  EXPECT_EQ(x, 1.0);
  EXPECT_EQ(vz, 6.0);
}

TEST(ElementsToState, PlanetCloseUpTurnsTheStateUnlessTheEclipticIsKept) {
  SetSimulationDate(1991, 1, 1);
  // The tilt of a close-up: 26.7 degrees about the axis at longitude 40.
  const double a = 26.7 * kPi / 180, b = 40 * kPi / 180;
  const double sa = std::sin(a), ca = std::cos(a), sb = std::sin(b), cb = std::cos(b);
  const double R11 = cb * cb + sb * sb * ca, R12 = sb * cb * (1 - ca), R22 = sb * sb + cb * cb * ca;
  const double R13 = sa * sb, R23 = sa * cb;
  tiltRotation.cosTilt = ca;
  tiltRotation.tiltR11 = R11, tiltRotation.tiltR12 = R12, tiltRotation.tiltR22 = R22, tiltRotation.tiltR13 = R13, tiltRotation.tiltR23 = R23;
  double p[3], v[3], q[3], w[3];
  state.planetMode = true;
  state.keepEclipticFrame = true;
  ElementsToState(600, 1.2, 0.02, 0.3, 168, 20, 77, p[0], p[1], p[2], v[0], v[1], v[2]);
  state.keepEclipticFrame = false;
  ElementsToState(600, 1.2, 0.02, 0.3, 168, 20, 77, q[0], q[1], q[2], w[0], w[1], w[2]);
  const double want[3] = {R11 * p[0] + R12 * p[1] - R13 * p[2], R12 * p[0] + R22 * p[1] + R23 * p[2],
                          R13 * p[0] - R23 * p[1] + ca * p[2]};
  const double wantV[3] = {R11 * v[0] + R12 * v[1] - R13 * v[2],
                           R12 * v[0] + R22 * v[1] + R23 * v[2], R13 * v[0] - R23 * v[1] + ca * v[2]};
  for (int c = 0; c < 3; ++c) {
    EXPECT_NEAR(q[c], want[c], 1e-12);
    EXPECT_NEAR(w[c], wantV[c], 1e-15);
  }
  // A rotation: lengths are kept.
  EXPECT_NEAR(std::hypot(q[0], q[1], q[2]), std::hypot(p[0], p[1], p[2]), 1e-12);
  // Outside a close-up nothing turns.
  state.planetMode = false;
  ElementsToState(600, 1.2, 0.02, 0.3, 168, 20, 77, q[0], q[1], q[2], w[0], w[1], w[2]);
  for (int c = 0; c < 3; ++c) EXPECT_EQ(q[c], p[c]);
}

TEST(ComputePlanetElements, AtTheEpochTheElementsAreTheConstantTerms) {
  SetSimulationDate(1899, 12, 31, 0);
  state.timeTicks += 1200;  // noon: JD 2415020.0, T = 0
  ASSERT_NEAR(CurrentJulianDay(), 2415020.0, 1e-9);
  ComputePlanetElements(1, 9);
  EXPECT_NEAR(elements.planetMeanAnomaly[1], 102.27938, 1e-4);
  EXPECT_NEAR(elements.planetEccentricity[1], 0.20561421, 1e-8);
  EXPECT_NEAR(elements.planetInclination[1], 7.002881, 1e-5);
  EXPECT_NEAR(elements.planetPerihelionArg[1], 28.753754, 1e-5);
  EXPECT_NEAR(elements.planetNode[1], 47.145943, 1e-5);
  EXPECT_NEAR(elements.planetMeanAnomaly[2], 212.60323 + 0.00077 * std::sin(237.24 / 57.29578), 1e-4);
  const double X = (3 * 225.32832 - 8 * 319.51913 + 4 * (358.47583 + 180)) / 57.29578;
  EXPECT_NEAR(elements.planetMeanAnomaly[4], 319.51913 - 0.01133 * std::sin(X) - 0.00933 * std::cos(X), 1e-4);
  EXPECT_NEAR(elements.planetMeanAnomaly[3], 358.47583, 1e-4);
  EXPECT_EQ(elements.planetInclination[3], 0.0f);
  EXPECT_EQ(elements.planetNode[3], 0.0f);
  EXPECT_NEAR(elements.planetMeanAnomaly[9], 227.989, 1e-4);
  EXPECT_NEAR(std::atan2(obliquity.sinObliquity, obliquity.cosObliquity) * 57.29578, 23.452294, 1e-7);
  for (int k = 1; k <= 9; ++k) {
    EXPECT_NEAR(elements.planetPerihelionDist[k], (1 - elements.planetEccentricity[k]) * planetSemiMajorAxis[k],
                1e-3) << k;
    EXPECT_NEAR(elements.planetTrueAnomaly[k], SolveKepler(elements.planetMeanAnomaly[k], elements.planetEccentricity[k]), 1e-3)
        << k;
  }
}

TEST(ComputePlanetElements, OuterPlanetFitsApplyFrom1980To2004) {
  struct FitCase {
    int year, month, day;
    bool fitted;
    int16_t period;
  };
  const FitCase cases[] = {{1979, 12, 31, false, 1}, {1980, 1, 1, true, 1}, {1984, 12, 31, true, 1},
                           {1985, 1, 1, true, 2},    {1991, 6, 15, true, 3}, {2004, 12, 31, true, 5},
                           {2005, 1, 1, false, 6}};
  for (const FitCase& c : cases) {
    SetSimulationDate(c.year, c.month, c.day);
    ComputePlanetElements(1, 4);  // the fits are not asked for: mean-element longitudes
    float mean[10];
    for (int k = 5; k <= 8; ++k) mean[k] = elements.planetLongitude[k];
    ComputePlanetElements(1, 9);
    EXPECT_EQ(elements.fitPeriod, c.period) << c.year;
    for (int k = 5; k <= 8; ++k) {
      if (!c.fitted) {
        EXPECT_EQ(elements.planetLongitude[k], mean[k]) << c.year << " planet " << k;
        continue;
      }
      // The fitted and mean longitudes agree to about a degree, and the true anomaly now
      // leads back to the fitted longitude.
      EXPECT_LT(std::fabs(WrapDegrees(elements.planetLongitude[k] - mean[k])), 1.0) << c.year << " " << k;
      const double u = (elements.planetTrueAnomaly[k] + elements.planetPerihelionArg[k]) / 57.29578;
      const double ci = std::cos(elements.planetInclination[k] / 57.29578);
      const double l = Normalize360(ArcTan2(ci * std::sin(u), std::cos(u)) * 57.29578 + elements.planetNode[k]);
      EXPECT_NEAR(WrapDegrees(l - elements.planetLongitude[k]), 0, 1e-3) << c.year << " " << k;
    }
  }
  // On 1 January 1980 x is the fits' zero (both Delta-T terms make well under a thousandth).
  SetSimulationDate(1980, 1, 1);
  ComputePlanetElements(5, 5);
  EXPECT_NEAR(elements.fitX, 0, 1e-5);
  EXPECT_NEAR(elements.planetLongitude[5], Normalize360(57.29578 * 2.636243 + 57.29578 * 2.712388 * elements.fitX),
              1e-4);
}

TEST(PlanetFitEpoch, KeepsTheTimeOfDay) {
  // An hour is 1/48000 of the fits' unit; a single-precision Julian day would lose it.
  SetSimulationDate(1991, 6, 15);
  const double jd = CurrentJulianDay();
  PlanetFitEpoch(jd);
  const double x0 = elements.fitX;
  PlanetFitEpoch(jd + 1.0 / 24);
  EXPECT_NEAR(elements.fitX - x0, 1.0 / 24 / 2000, 1e-10);
  PlanetFitEpoch(jd + 1.0 / 86400);
  EXPECT_NEAR(elements.fitX - x0, 1.0 / 86400 / 2000, 1e-11);
}

TEST(PlanetState, AlwaysDeliversAVelocityUnlessAskedForThePositionAlone) {
  SetSimulationDate(1991, 1, 1);
  ComputePlanetElements(1, 9);
  for (int k = 1; k <= 9; ++k) {
    state.planetVX[k] = state.planetVY[k] = state.planetVZ[k] = 0;
    PlanetState(k);
    const double v = std::hypot(state.planetVX[k], state.planetVY[k], state.planetVZ[k]);
    EXPECT_GT(v, 0.0) << k;
    const double r = std::hypot(state.planetX[k], state.planetY[k], state.planetZ[k]);
    EXPECT_NEAR(r, planetSemiMajorAxis[k] * (1 - elements.planetEccentricity[k] * elements.planetEccentricity[k]) /
                       (1 + elements.planetEccentricity[k] * std::cos(elements.planetTrueAnomaly[k] / 57.29578)),
                1e-3) << k;
    state.planetVX[k] = 1.5;
    PlanetState(k, false);
    EXPECT_EQ(state.planetVX[k], 1.5) << k;
  }
  // Out of range does nothing.
  PlanetState(0);
  PlanetState(10);
}

// A minor body's record; the perihelion time is split over the two singles.
void LoadMinorBody(int n, bool comet, float qOrA, float e, float i, float node, float peri,
                   double perihelion) {
  MinorElementRecord& r = state.minorElements[n];
  r = MinorElementRecord{};
  r.qOrA = qOrA;
  r.e = e;
  r.i = i;
  r.node = node;
  r.peri = peri;
  r.perihelionA = static_cast<float>(perihelion);
  r.perihelionB = static_cast<float>(perihelion - static_cast<double>(r.perihelionA));
  state.isComet[n] = comet;
}

// The comet's perihelion is a date number, the asteroid's a Julian day: both are taken as such.
TEST(SmallBodyState, AtPerihelionAndAlwaysWithAVelocity) {
  SetSimulationDate(1986, 2, 9, 1);
  LoadMinorBody(1, true, 0.587f, 0.967f, 162.2f, 58.4f, 111.3f, 1986.0209);
  LoadMinorBody(2, false, 2.7675f, 0.0758f, 10.6f, 80.3f, 73.6f, ConvertDate(1986.0209));
  EXPECT_NEAR(SmallBodySemiMajorAxis(1), 0.587 / (1 - 0.967), 1e-4);
  EXPECT_NEAR(SmallBodySemiMajorAxis(2), 2.7675, 1e-6);
  for (int n = 1; n <= 2; ++n) {
    state.minorPrevR2[n] = 5;
    state.minorLastR2[n] = 5;
    SmallBodyState(n);
    const double q = (n == 1 ? 0.587 : 2.7675 * (1 - 0.0758)) * kUnitsPerAu;
    EXPECT_NEAR(std::hypot(state.minorX[n], state.minorY[n], state.minorZ[n]), q, 1e-3 * q) << n;
    EXPECT_LT(std::fabs(WrapDegrees(elements.minorTrueAnomaly[n])), 0.5) << n;
    EXPECT_GT(std::hypot(state.minorVX[n], state.minorVY[n], state.minorVZ[n]), 0.0) << n;
    EXPECT_EQ(state.minorPrevR2[n], 0.0f);
    EXPECT_EQ(state.minorLastR2[n], 0.01f);
  }
  state.minorVX[2] = 3;
  SmallBodyState(2, false);
  EXPECT_EQ(state.minorVX[2], 3.0);
  // A record with e = 1 that slipped past the loader: finite, no NaN.
  LoadMinorBody(3, true, 1.0f, 1.0f, 10, 20, 30, 1986.0101);
  SmallBodyState(3);
  for (double v : {state.minorX[3], state.minorY[3], state.minorZ[3], state.minorVX[3]})
    EXPECT_TRUE(std::isfinite(v));
}

#if LUMEN_HAVE_LIBNOVA
// Kepler orbits against libnova's elliptic motion (J2000 equatorial, turned back to the
// ecliptic and on to the ecliptic of date): the same orbit from independent code, 1950-2050. Measured 2.6e-7 of the
// distance at most; allowed 4e-7.
TEST(SmallBodyReference, KeplerOrbitsMatchLibnova) {
  const double eps = 23.4392911 * kPi / 180;
  struct Body {
    bool comet;
    float qOrA, e, i, node, peri;
    double perihelion;
  };
  const Body bodies[] = {{false, 2.7675f, 0.0758f, 10.6f, 80.3f, 73.6f, 2451500.5},
                         {true, 0.587f, 0.967f, 162.2f, 58.4f, 111.3f, 1986.0209},
                         {true, 1.0f, 0.5f, 45.0f, 300.0f, 10.0f, 2440000.5}};
  double worst = 0;
  for (const Body& b : bodies) {
    for (int y = 1950; y <= 2050; y += 3) {
      SetSimulationDate(y, 1 + y % 12, 1 + y % 28, 1);
      LoadMinorBody(1, b.comet, b.qOrA, b.e, b.i, b.node, b.peri, b.perihelion);
      SmallBodyState(1, false);
      const double a = SmallBodySemiMajorAxis(1);
      const double tp = static_cast<double>(state.minorElements[1].perihelionA) +
                        state.minorElements[1].perihelionB;
      ln_ell_orbit o{a, b.e, b.i, b.peri, b.node, 0.9856076685 / (a * std::sqrt(a)),
                     tp < 10000 ? ConvertDate(tp) : tp};
      ln_rect_posn p;
      ln_get_ell_helio_rect_posn(&o, ConvertDate(0), &p);
      const double x0 = p.X, y0 = p.Y * std::cos(eps) + p.Z * std::sin(eps),
                   z = -p.Y * std::sin(eps) + p.Z * std::cos(eps);
      // Carried from J2000 to the ecliptic of date, the simulator's frame, by the precession
      // in longitude.
      const double pr = PrecessionSinceJ2000() * kPi / 180;
      const double x = x0 * std::cos(pr) - y0 * std::sin(pr), y2 = x0 * std::sin(pr) + y0 * std::cos(pr);
      const double r = std::hypot(x, y2, z);
      const double d = std::hypot(state.minorX[1] / kUnitsPerAu - x, state.minorY[1] / kUnitsPerAu - y2,
                                  state.minorZ[1] / kUnitsPerAu - z);
      worst = std::fmax(worst, d / r);
    }
  }
  EXPECT_LT(worst, 4e-7);
}
#endif

#if LUMEN_HAVE_LIBNOVA && LUMEN_HAVE_ERFA

// The mean elements against VSOP87 (and Meeus's Pluto, 1885-2099), 1800-2100, carried from
// J2000 to the ecliptic and equinox of date. What the method can reach, measured over 1800-2100
// and allowed a little above: longitude, latitude (degrees) and distance (au) per planet.
// Inside 1980-2004 the fits bring Jupiter..Neptune to 0.0009 degrees (allowed 0.0012).
TEST(PlanetReference, MeanElementsAgainstVsop87) {
  typedef void (*Helio)(double, ln_helio_posn*);
  const Helio helio[10] = {nullptr, ln_get_mercury_helio_coords, ln_get_venus_helio_coords,
                           ln_get_earth_helio_coords, ln_get_mars_helio_coords,
                           ln_get_jupiter_helio_coords, ln_get_saturn_helio_coords,
                           ln_get_uranus_helio_coords, ln_get_neptune_helio_coords,
                           ln_get_pluto_helio_coords};
  struct Limit {
    double lon, lat, au;
  };
  const Limit limit[10] = {{},
                           {0.010, 0.0013, 0.00002},  // Mercury: measured 0.0083, 0.0011, 0.00001
                           {0.010, 0.0007, 0.00005},  // Venus: 0.0078, 0.0005, 0.00004
                           {0.013, 0.0005, 0.0001},   // Earth: 0.0112, 0.0004, 0.00008
                           {0.032, 0.0011, 0.0003},   // Mars: 0.0279, 0.0009, 0.00024
                           {0.45, 0.011, 0.0075},     // Jupiter: 0.416, 0.0099, 0.0067
                           {1.12, 0.050, 0.047},      // Saturn: 1.053, 0.047, 0.045
                           {1.10, 0.016, 0.066},      // Uranus: 1.035, 0.014, 0.061
                           {0.72, 0.022, 0.068},      // Neptune: 0.670, 0.020, 0.064
                           {3.1, 0.55, 0.56}};        // Pluto: 2.925, 0.513, 0.531
  double worst[10][4] = {};
  for (int y = 1800; y < 2100; ++y) {
    for (int m = 1; m <= 12; m += 2) {
      SetSimulationDate(y, m, 1 + (y * 7 + m) % 28);
      ComputePlanetElements(1, 9);
      const double jd = CurrentJulianDay();
      double r2000[3][3];
      eraEcm06(jd, 0, r2000);
      const double e0 = eraObl06(2451545.0, 0);
      for (int k = 1; k <= 9; ++k) {
        if (k == 9 && (y < 1885 || y > 2098)) continue;
        ln_helio_posn p;
        helio[k](jd, &p);
        const double L = p.L * kPi / 180, B = p.B * kPi / 180;
        const double ecl[3] = {p.R * std::cos(B) * std::cos(L), p.R * std::cos(B) * std::sin(L),
                               p.R * std::sin(B)};
        double equ[3] = {ecl[0], ecl[1] * std::cos(e0) - ecl[2] * std::sin(e0),
                               ecl[1] * std::sin(e0) + ecl[2] * std::cos(e0)};
        double d[3];
        eraRxp(r2000, equ, d);
        PlanetState(k, false);
        const double x = state.planetX[k], yy = state.planetY[k], z = state.planetZ[k];
        const double r = std::hypot(x, yy, z);
        const double dl = std::fabs(WrapDegrees((std::atan2(yy, x) - std::atan2(d[1], d[0])) * 180 / kPi));
        const double db = std::fabs((std::asin(z / r) - std::asin(d[2] / p.R)) * 180 / kPi);
        const double dr = std::fabs(r / kUnitsPerAu - p.R);
        const bool fitted = k >= 5 && k <= 8 && y >= 1980 && y < 2005;
        double& wl = worst[k][fitted ? 3 : 0];
        wl = std::fmax(wl, dl);
        worst[k][1] = std::fmax(worst[k][1], db);
        worst[k][2] = std::fmax(worst[k][2], dr);
      }
    }
  }
  for (int k = 1; k <= 9; ++k) {
    EXPECT_LT(worst[k][0], limit[k].lon) << "longitude of planet " << k;
    EXPECT_LT(worst[k][1], limit[k].lat) << "latitude of planet " << k;
    EXPECT_LT(worst[k][2], limit[k].au) << "distance of planet " << k;
    if (k >= 5 && k <= 8) {
      EXPECT_LT(worst[k][3], 0.0012) << "fitted longitude of planet " << k;
    }
  }
}
#endif
}  // namespace
