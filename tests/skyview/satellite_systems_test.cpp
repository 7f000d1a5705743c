// The satellite systems started from their mean elements and carried by the integrator,
// checked against independent theory: the Galilean moons against the low-accuracy series of
// Meeus (Astronomical Algorithms, ch. 44), periods against the measured sidereal periods.
#include "skyview/satellite_systems.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "astro/apparent.h"
#include "astro/calendar.h"
#include "astro/precise_planets.h"
#include "astro/sidereal.h"
#include "astro/saturn_moons.h"
#include "core/ephemeris_tool.h"
#include "core/main_loop.h"
#include "astro/elements.h"
#include "astro/galilean_moons.h"
#include "data/satellite_elements.h"
#include "screen/projection.h"
#include "sim/pace.h"
#include "state/angles.h"
#include "state/state.h"

namespace {

constexpr double kRad = 57.29577951308232;
constexpr int kJupiter = 5;

double SinD(double a) { return std::sin(a / kRad); }
double CosD(double a) { return std::cos(a / kRad); }

// Meeus' u1..u4: each Galilean moon's angle in the direction of motion from the point of its
// orbit nearest the Earth (Y = -r cos u sin De puts u = 0 south of the planet when the Earth
// stands north of its equator), degrees. Geometric (no light time), so that it is the instant of the
// simulated state.
void MeeusGalilean(double jd, double u[5]) {
  const double d = jd - 2451545.0;
  const double V = 172.74 + 0.00111588 * d;
  const double M = 357.529 + 0.9856003 * d;
  const double N = 20.020 + 0.0830853 * d + 0.329 * SinD(V);
  const double J = 66.115 + 0.9025179 * d - 0.329 * SinD(V);
  const double A = 1.915 * SinD(M) + 0.020 * SinD(2 * M);
  const double B = 5.555 * SinD(N) + 0.168 * SinD(2 * N);
  const double K = J + A - B;
  const double R = 1.00014 - 0.01671 * CosD(M) - 0.00014 * CosD(2 * M);
  const double r = 5.20872 - 0.25208 * CosD(N) - 0.00611 * CosD(2 * N);
  const double delta = std::sqrt(r * r + R * R - 2 * r * R * CosD(K));
  const double psi = std::asin(R / delta * SinD(K)) * kRad;
  u[1] = 163.8069 + 203.4058646 * d + psi - B;
  u[2] = 358.4140 + 101.2916335 * d + psi - B;
  u[3] = 5.7176 + 50.2345180 * d + psi - B;
  u[4] = 224.8092 + 21.4879800 * d + psi - B;
  const double G = 331.18 + 50.310482 * d, H = 87.45 + 21.569231 * d;
  const double u1 = u[1], u2 = u[2], u3 = u[3];
  u[1] += 0.473 * SinD(2 * (u1 - u2));
  u[2] += 1.065 * SinD(2 * (u2 - u3));
  u[3] += 0.165 * SinD(G);
  u[4] += 0.843 * SinD(H);
}

// The simulated satellite k's angle from the Jupiter-to-Earth direction, about the ecliptic pole.
double AngleFromConjunction(int k) {
  const SimulationState& s = state;
  const double dx = s.planetX[3] - s.planetX[kJupiter], dy = s.planetY[3] - s.planetY[kJupiter];
  const double cross = dx * s.satY[k] - dy * s.satX[k], dot = dx * s.satX[k] + dy * s.satY[k];
  return std::atan2(cross, dot) * kRad;
}

double AngleDifference(double a, double b) { return std::remainder(a - b, 360.0); }

void StartSystem(double jd, int p, int16_t pace) {
  StartPlanetsAt(jd, pace);
  state.viewMode = 3;
  state.planetMode = true;
  state.selectedPlanet = static_cast<uint8_t>(p);
  SetUpSatelliteSystem(p);
  for (int k = 1; k <= kSatelliteMax; ++k) state.satOn[k] = k <= satelliteCount[p];
}

TEST(GalileanMoons, StandWhereTheTheoryPutsThem) {
  // 1 January 1991 (the start date), 7 December 1995 (a spacecraft's arrival), 1 January 2000.
  const double dates[] = {2448257.5, 2450058.5, 2451544.5};
  const char* names[] = {"", "Io", "Europa", "Ganymede", "Callisto"};
  for (double jd : dates) {
    StartSystem(jd, kJupiter, 7);
    double u[5];
    MeeusGalilean(CurrentJulianDay(), u);
    for (int g = 1; g <= 4; ++g) {
      const double ours = AngleFromConjunction(4 + g);
      // The mean elements leave out the periodic terms (about 1 degree for Europa); the series
      // is good to a few tenths: 2 degrees of orbital longitude between the two.
      const double difference = AngleDifference(ours, u[g]);
      EXPECT_NEAR(difference, 0.0, 2.0) << names[g] << " at JD " << jd;
      std::printf("%s at JD %.1f: %+.2f degrees\n", names[g], jd, difference);
    }
  }
}

// The Galilean moons' offsets from Jupiter as seen (Jupiter's equatorial radii, east and
// north) in the precise mode, against PyEphem's (tests/fixtures/apparent/galilean.txt): one
// light time back, from the theory with the periodic terms. From 1999 PyEphem takes them from
// its tabulated theory; before, from a rougher series (its places jump by 0.03 R at 1999.0),
// and the two disagree by up to a quarter radius there.
TEST(GalileanMoons, PreciseOffsetsAsSeenAgreeWithPyEphem) {
  std::ifstream in(LUMEN_SOURCE_DIR "/tests/fixtures/apparent/galilean.txt");
  std::map<double, std::map<std::string, std::pair<double, double>>> reference;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream row(line);
    double ut = 0, deltaT = 0, east = 0, north = 0;
    std::string name;
    row >> ut >> deltaT >> name >> east >> north;
    reference[ut + deltaT / 86400.0][name] = {east, north};
  }
  ASSERT_GE(reference.size(), 10u);
  ASSERT_EQ(UnreadableGalileanTerms(), 0);
  precise.precisePlanets = true;
  const char* names[] = {"", "Io", "Europa", "Ganymede", "Callisto"};
  constexpr double kTabulatedFrom = 2451179.5;  // 1999 January 1
  double worst = 0.0, sum = 0.0;
  int count = 0, tabulatedDates = 0;
  for (const auto& [jd, moons] : reference) {
    StartSystem(jd, kJupiter, 7);
    const ApparentPlace j = ApparentPlaceOf(kJupiter, CurrentJulianDay(), {});
    const double a = j.ra / kRad, d = j.dec / kRad;
    const double east[3] = {-std::sin(a), std::cos(a), 0.0};
    const double north[3] = {-std::sin(d) * std::cos(a), -std::sin(d) * std::sin(a), std::cos(d)};
    const bool tabulated = jd >= kTabulatedFrom;
    tabulatedDates += tabulated;
    for (int g = 1; g <= 4; ++g) {
      const int k = 4 + g;
      // The ecliptic of date to the equator (the mean obliquity is close enough for an offset).
      const double x = state.satX[k];
      const double y = state.satY[k] * obliquity.cosObliquity - state.satZ[k] * obliquity.sinObliquity;
      const double z = state.satY[k] * obliquity.sinObliquity + state.satZ[k] * obliquity.cosObliquity;
      const double radius = kJupiterRadiusKm / 1e6;
      const double e = (x * east[0] + y * east[1] + z * east[2]) / radius;
      const double n = (x * north[0] + y * north[1] + z * north[2]) / radius;
      const auto ref = moons.at(names[g]);
      const double off = std::hypot(e - ref.first, n - ref.second);
      if (tabulated) worst = std::max(worst, off), sum += off, ++count;
      std::printf("  %-8s JD %.2f: east %+7.3f north %+7.3f  PyEphem %+7.3f %+7.3f  off %.3f R\n", names[g], jd, e, n,
                  ref.first, ref.second, off);
      EXPECT_LT(off, tabulated ? 0.1 : 0.3) << names[g] << " at JD " << jd;
    }
  }
  EXPECT_GE(tabulatedDates, 8);
  std::printf("  from 1999: worst %.3f R, mean %.3f R\n", worst, sum / count);
  precise.precisePlanets = false;
}

// The theory's moons move on: the started velocities carry each moon, over a step of the
// simulation, to where the theory has it then (the velocity's scale and sign per step).
TEST(GalileanMoons, PreciseVelocitiesFollowTheTheory) {
  precise.precisePlanets = true;
  const char* names[] = {"", "Io", "Europa", "Ganymede", "Callisto"};
  for (int16_t pace : {7, -7}) {
    StartSystem(2451868.5, kJupiter, pace);
    const double jd = CurrentJulianDay() - ApparentPlaceOf(kJupiter, CurrentJulianDay(), {}).lightTime;
    const double stepDays = state.previousStepSize / 0.24;
    double later[4][3];
    GalileanMoonPositions(jd + 10 * stepDays, later);
    for (int g = 1; g <= 4; ++g) {
      const int k = 4 + g;
      const double radius = kJupiterRadiusKm / 1e6;
      // Ten steps along the velocity against the theory ten steps on (the curvature of the
      // orbit over ten steps stays far below the bound).
      const double dx = state.satX[k] + 10 * state.satVX[k] - later[g - 1][0] * radius;
      const double dy = state.satY[k] + 10 * state.satVY[k] - later[g - 1][1] * radius;
      const double dz = state.satZ[k] + 10 * state.satVZ[k] - later[g - 1][2] * radius;
      EXPECT_LT(std::sqrt(dx * dx + dy * dy + dz * dz) / radius, 0.05) << names[g] << " pace " << pace;
    }
  }
  precise.precisePlanets = false;
}

// Sidereal period in days from the satellite's angle about the planet, unwrapped, after the
// given number of turns (ecliptic longitude; the Earth's Moon and Jupiter's Io lie near it).
double MeasuredPeriod(int k, int turns, long long maxSteps) {
  const SimulationState& s = state;
  double last = std::atan2(s.satY[k], s.satX[k]) * kRad, travelled = 0.0;
  for (long long n = 1; n <= maxSteps; ++n) {
    StepBodies(false);
    AdvanceTicks();
    const double now = std::atan2(s.satY[k], s.satX[k]) * kRad;
    const double step = std::remainder(now - last, 360.0);
    last = now;
    if (travelled + step >= 360.0 * turns) {
      const double fraction = (360.0 * turns - travelled) / step;  // within the last step
      return (n - 1 + fraction) / s.ticksPerDay;
    }
    travelled += step;
  }
  return 0.0;
}

TEST(SatellitePeriods, FromTheIntegration) {
  struct Case {
    const char* name;
    int planet, k, turns;
    int16_t pace;
    double periodDays;  // measured sidereal period
  };
  const Case cases[] = {
      {"Io, 10 turns at 3 min a step", kJupiter, 5, 10, 9, 1.769138},
      {"Callisto, 2 turns at 30 min a step", kJupiter, 8, 2, 12, 16.689018},
      {"the Moon, 3 turns at 30 min a step", 3, 1, 3, 12, 27.321662},
  };
  for (const Case& c : cases) {
    StartSystem(2448257.5, c.planet, c.pace);
    if (c.planet == 3) InitialiseMoon();
    const double period = MeasuredPeriod(c.k, c.turns, 200000) / c.turns;
    EXPECT_NEAR(period / c.periodDays, 1.0, 0.01) << c.name << ": " << period << " days";
    std::printf("%s: %.5f days (%.5f)\n", c.name, period, c.periodDays);
  }
}

TEST(SatellitePeriods, TitanFromSaturnsSatelliteAngles) {
  StartPlanetsAt(2448257.5, 12);
  state.viewMode = 3;
  state.planetMode = true;
  state.selectedPlanet = 6;
  // Titan's state as the Saturn view forms it from the dated angles, in Saturn's frame turned
  // to the ecliptic.
  const SaturnMoonAngles a = SaturnSatelliteAngles();
  BuildTiltedMatrix(planetPoleTilt[6], planetPoleNode[6]);
  state.keepEclipticFrame = false;
  ElementsToState(bodyMass[6] + 0.1353, 1.22183, 0.02919, 0.33, a.satNode[15] + 120.0, a.satPeriapsis[15] - a.satNode[15],
                  a.satTrueLongitude[15] - a.satPeriapsis[15], state.satX[15], state.satY[15], state.satZ[15],
                  state.satVX[15], state.satVY[15], state.satVZ[15]);
  for (int k = 1; k <= kSatelliteMax; ++k) state.satOn[k] = k == 15;
  // Titan's orbit lies 27 degrees out of the ecliptic: measure in its own plane.
  const double nx = state.satY[15] * state.satVZ[15] - state.satZ[15] * state.satVY[15];
  const double ny = state.satZ[15] * state.satVX[15] - state.satX[15] * state.satVZ[15];
  const double nz = state.satX[15] * state.satVY[15] - state.satY[15] * state.satVX[15];
  const double tiltDeg = std::acos(nz / std::sqrt(nx * nx + ny * ny + nz * nz)) * kRad;
  EXPECT_NEAR(tiltDeg, 27.0, 3.0);  // Saturn's equator to the ecliptic, about 27 degrees
  // Angle about the orbit normal from the start vector.
  const double r0[3] = {state.satX[15], state.satY[15], state.satZ[15]};
  const double len = std::sqrt(nx * nx + ny * ny + nz * nz);
  const double n[3] = {nx / len, ny / len, nz / len};
  auto angle = [&] {
    const double r[3] = {state.satX[15], state.satY[15], state.satZ[15]};
    const double c[3] = {r0[1] * r[2] - r0[2] * r[1], r0[2] * r[0] - r0[0] * r[2], r0[0] * r[1] - r0[1] * r[0]};
    return std::atan2(c[0] * n[0] + c[1] * n[1] + c[2] * n[2], r0[0] * r[0] + r0[1] * r[1] + r0[2] * r[2]) * kRad;
  };
  double last = 0.0, travelled = 0.0, days = 0.0;
  for (long long step = 1; step < 100000; ++step) {
    StepBodies(false);
    AdvanceTicks();
    const double now = angle(), d = std::remainder(now - last, 360.0);
    last = now;
    if (travelled + d >= 720.0) {
      days = (step - 1 + (720.0 - travelled) / d) / state.ticksPerDay;
      break;
    }
    travelled += d;
  }
  EXPECT_NEAR(days / 2 / 15.945421, 1.0, 0.01) << days / 2 << " days";
  std::printf("Titan, 2 turns at 30 min a step: %.5f days (15.94542)\n", days / 2);
}

TEST(SatelliteSystems, EveryMemberStartsOnItsOrbit) {
  // Each system's members start at their tables' distances (within the eccentricity), bound,
  // moving, and none at the planet's centre.
  const int planets[] = {4, 5, 7, 8, 9};
  for (int p : planets) {
    StartSystem(2448257.5, p, 7);
    const SatelliteRecord* table = SatellitesOf(p);
    for (int k = 1; k <= satelliteCount[p]; ++k) {
      const double r = std::sqrt(state.satX[k] * state.satX[k] + state.satY[k] * state.satY[k] + state.satZ[k] * state.satZ[k]);
      const double a = table[k].a;
      EXPECT_GT(r, a * (1 - table[k].e) * 0.98) << p << "/" << k;
      EXPECT_LT(r, a * (1 + table[k].e) * 1.02) << p << "/" << k;
      EXPECT_NE(state.satVX[k], 0.0) << p << "/" << k;
    }
    EXPECT_EQ(satelliteSystems.satelliteSystemPlanet, p);
  }
}

}  // namespace

namespace {
// Saturn's satellite k as PyEphem reports it: the offset from the planet's centre in Saturn
// radii along the apparent major axis of the rings (x, east side positive) and across it
// (y, south side positive). (PyEphem's x and y follow the ring axes: the path of Rhea over one
// turn traced by them is an ellipse with its major axis along x.)
struct SkyOffset {
  double x, y;
};

double Dot(const double a[3], const double b[3]) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

void EclipticToEquator(double x, double y, double z, double out[3]) {
  const double eps = 23.44 / kRad;
  out[0] = x;
  out[1] = y * std::cos(eps) - z * std::sin(eps);
  out[2] = y * std::sin(eps) + z * std::cos(eps);
}

SkyOffset SaturnSatelliteOffset(int k) {
  const SimulationState& s = state;
  double los[3], sat[3];
  EclipticToEquator(s.planetX[6] - s.planetX[3], s.planetY[6] - s.planetY[3], s.planetZ[6] - s.planetZ[3], los);
  EclipticToEquator(s.satX[k], s.satY[k], s.satZ[k], sat);
  const double len = std::sqrt(Dot(los, los));
  for (double& c : los) c /= len;
  const double el = std::hypot(los[0], los[1]);
  const double east[3] = {-los[1] / el, los[0] / el, 0.0};
  const double north[3] = {los[1] * east[2] - los[2] * east[1], los[2] * east[0] - los[0] * east[2],
                           los[0] * east[1] - los[1] * east[0]};
  // The planet's pole (the planet frame's z axis, turned to the ecliptic) fixes the ring axes.
  double a[3], b[3], v[3];
  ElementsToState(1, 1, 0, 0, 0, 0, 0, a[0], a[1], a[2], v[0], v[1], v[2], false);
  ElementsToState(1, 1, 0, 0, 0, 0, 90, b[0], b[1], b[2], v[0], v[1], v[2], false);
  double pole[3];
  EclipticToEquator(a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0], pole);
  const double pa = std::atan2(Dot(pole, east), Dot(pole, north));
  const double radius = 0.060268;  // 10^6 km
  const double E = Dot(sat, east) / radius, N = Dot(sat, north) / radius;
  return {E * std::cos(pa) - N * std::sin(pa), -(E * std::sin(pa) + N * std::cos(pa))};
}
}  // namespace

TEST(SaturnsSatellites, StandWherePyEphemPutsThem) {
  // PyEphem 4.1 (ephem.Tethys(date).x, .y, ...) at 0 h UT.
  struct Case {
    double jd;
    SkyOffset at[5];  // Tethys, Dione, Rhea, Titan, Iapetus
  };
  const Case cases[] = {
      {2446827.5, {{4.03, -1.23}, {3.06, 2.44}, {1.89, 3.81}, {-19.73, -2.03}, {26.87, 16.42}}},      // 1987-02-01
      {2448469.5, {{-3.96, -0.99}, {6.23, 0.19}, {-7.43, -1.60}, {-16.64, 4.01}, {-2.57, -5.99}}},    // 1991-08-01
      {2448478.5, {{-3.32, 1.26}, {-2.09, 2.07}, {-7.60, -1.52}, {19.89, -1.34}, {37.08, -6.80}}},    // 1991-08-10
      {2449718.5, {{3.35, 0.43}, {-1.29, 0.74}, {8.70, -0.10}, {-12.20, -1.95}, {-45.52, 6.27}}},     // 1995-01-01
      {2451696.5, {{-1.18, 1.84}, {1.76, 2.32}, {-5.62, 2.78}, {-19.70, -0.20}, {41.06, -22.44}}},    // 2000-06-01
      {2452671.5, {{3.84, -1.69}, {6.02, 0.39}, {-6.49, -2.20}, {-18.59, 4.35}, {-24.78, -7.13}}},    // 2003-02-01
  };
  const int moons[5] = {9, 12, 14, 15, 17};
  // The dated formulas are mean-motion series: a few degrees of longitude at each orbit's size
  // (Iapetus stood 13 radii off on 1 August 1991 with its epoch longitude 10 degrees short).
  const double tolerance[5] = {1.2, 1.5, 1.8, 3.5, 4.0};
  for (const Case& c : cases) {
    StartPlanetsAt(c.jd, 12);
    state.viewMode = 3;
    state.planetMode = true;
    state.selectedPlanet = 6;
    state.keepEclipticFrame = false;
    const SaturnMoonAngles a = SaturnSatelliteAngles();
    BuildTiltedMatrix(planetPoleTilt[6], planetPoleNode[6]);
    for (int m = 0; m < 5; ++m) {
      const int k = moons[m];
      const SatelliteRecord& r = SatellitesOf(6)[k];
      ElementsToState(bodyMass[6] + r.mass, r.a, r.e, r.i, a.satNode[k] + 120.0, a.satPeriapsis[k] - a.satNode[k],
                      a.satTrueLongitude[k] - a.satPeriapsis[k], state.satX[k], state.satY[k], state.satZ[k],
                      state.satVX[k], state.satVY[k], state.satVZ[k]);
      const SkyOffset o = SaturnSatelliteOffset(k);
      const double miss = std::hypot(o.x - c.at[m].x, o.y - c.at[m].y);
      EXPECT_LT(miss, tolerance[m]) << r.name << " at JD " << c.jd << ": " << o.x << ", " << o.y;
      std::printf("%s at JD %.1f: %+.2f %+.2f (PyEphem %+.2f %+.2f)\n", r.name, c.jd, o.x, o.y, c.at[m].x, c.at[m].y);
    }
  }
}
