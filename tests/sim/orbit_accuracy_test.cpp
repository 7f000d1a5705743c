// The integrator against exact orbits, and time run forwards and back again.
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "astro/elements.h"
#include "core/ephemeris_tool.h"
#include "core/main_loop.h"
#include "screen/date_line.h"
#include "sim/integration.h"
#include "sim/kepler_drift.h"
#include "sim/pace.h"
#include "state/state.h"

namespace {

using LD = long double;
constexpr double kJan1991 = 2448257.5;
constexpr double kDegrees = 57.29577951308232;

struct Vec {
  LD x, y, z;
};
Vec operator+(Vec a, Vec b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Vec operator*(LD k, Vec a) { return {k * a.x, k * a.y, k * a.z}; }
LD Dot(Vec a, Vec b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
LD Norm(Vec a) { return std::sqrt(Dot(a, a)); }

// Angle between two directions, degrees, exact for small angles.
double AngleDeg(Vec a, Vec b) {
  const Vec c{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  return static_cast<double>(std::atan2(Norm(c), Dot(a, b))) * kDegrees;
}

// Two-body orbit of (r0, v0) under mu after time t, by Kepler's equation in the change of
// eccentric anomaly and the f and g functions (elliptic orbits).
Vec KeplerPosition(Vec r0, Vec v0, LD mu, LD t) {
  const LD r = Norm(r0);
  const LD a = 1.0L / (2.0L / r - Dot(v0, v0) / mu);
  const LD n = std::sqrt(mu / (a * a * a));
  const LD sigma = Dot(r0, v0) / std::sqrt(mu * a);  // e sin E0
  const LD ecos = 1.0L - r / a;                      // e cos E0
  const LD M = std::fmod(n * t, 2.0L * 3.14159265358979323846264L);
  LD dE = M;
  for (int k = 0; k < 60; ++k) {
    const LD f = dE + sigma * (1.0L - std::cos(dE)) - ecos * std::sin(dE) - M;
    const LD fp = 1.0L + sigma * std::sin(dE) - ecos * std::cos(dE);
    dE -= f / fp;
  }
  const LD f = 1.0L - a / r * (1.0L - std::cos(dE));
  const LD g = (M - (dE - std::sin(dE))) / n;  // t taken modulo whole periods, as M is
  return f * r0 + g * v0;
}

Vec PlanetPos(int i) { return {state.planetX[i], state.planetY[i], state.planetZ[i]}; }
Vec PlanetVel(int i) { return {state.planetVX[i], state.planetVY[i], state.planetVZ[i]}; }

// Planet i alone under the Sun from 1991 January 1 for a decade at pace n: the angle between
// the integrated place and the Kepler orbit of its state from the elements.
double DecadeDrift(int i, int16_t n) {
  StartPlanetsAt(kJan1991, n);
  ComputePlanetElements(1, 9);
  PlanetState(i);  // the state from the elements, velocity level with the position
  const Vec r0 = PlanetPos(i), v0 = PlanetVel(i);
  InitialiseBodies();
  // Jupiter's and Saturn's partner far away: each feels the Sun alone, its velocity set again
  // without the partner's part.
  const int partner = i == 5 ? 6 : i == 6 ? 5 : 0;
  if (partner > 0) {
    state.planetX[partner] = 1e12;
    state.planetY[partner] = state.planetZ[partner] = 0.0;
    PlanetState(i);
    StaggerPlanetVelocity(i);
  }
  const long passes = std::lround(3652.5 * state.ticksPerDay);
  for (long k = 0; k < passes; ++k) StepPlanet(i);
  const LD mu = static_cast<LD>(state.gravityFactor) * bodyMass[0];
  return AngleDeg(PlanetPos(i), KeplerPosition(r0, v0, mu, static_cast<LD>(passes)));
}

TEST(Integration, SecondOrderAgainstTheKeplerOrbit) {
  const int16_t paces[] = {7, 10, 13, 15, 18};
  double drift[10][5];
  std::printf("degrees per decade      7          10         13         15         18\n");
  for (int i = 1; i <= kPlanetCount; ++i) {
    std::printf("planet %d", i);
    for (int p = 0; p < 5; ++p) {
      drift[i][p] = DecadeDrift(i, paces[p]);
      std::printf("  %9.3g", drift[i][p]);
    }
    std::printf("\n");
  }
  EXPECT_LT(drift[1][2], 0.05);  // Mercury, one hour a step
  // Step x4 (13 -> 15) and x6 (15 -> 18): error x16 and x36, while it stays small and above
  // the rounding of ten years of steps.
  for (int i = 1; i <= kPlanetCount; ++i) {
    for (int p = 2; p < 4; ++p) {
      const double stepRatio = paces[p + 1] == 15 ? 4.0 : 6.0;
      if (drift[i][p] < 1e-7 || drift[i][p + 1] > 5.0) continue;
      const double order = std::log(drift[i][p + 1] / drift[i][p]) / std::log(stepRatio);
      EXPECT_NEAR(order, 2.0, 0.25) << "planet " << i << " pace " << paces[p];
    }
    // Pace 7 near the last digits.
    EXPECT_LT(drift[i][0], 1e-5) << i;
  }
}

// A comet on Halley's orbit (retrograde, a = 17.8 au, e = 0.967) at perihelion minus 40 years.
void AddComet() {
  SimulationState& s = state;
  s.minorCount = 1;
  s.minorOn[1] = true;
  const double a = 17.83 * kUnitsPerAu, e = 0.967;
  const double M = -360.0 * 40.0 / 76.0;
  ElementsToState(bodyMass[0], a, e, 162.3, 58.4, 111.3, SolveKepler(std::fmod(M + 360.0, 360.0), e),
                  s.minorX[1], s.minorY[1], s.minorZ[1], s.minorVX[1], s.minorVY[1], s.minorVZ[1]);
  s.minorPrevR2[1] = 0.0f;
  s.minorLastR2[1] = 0.01f;
  StaggerMinorVelocity(1);
}

// The nine planets, the Moon in the sky views' slot 0 (stepped after the Earth, as its dot
// is) and the comet, from 1991 January 1 at pace n, the date stepped at each midnight.
void StartSky(int16_t n) {
  StartPlanetsAt(kJan1991, n);
  state.skyMode = true;
  state.homePlanet = 3;
  InitialiseMoon();
  AddComet();
}

// Or, tracking Saturn in space: the planets, the comet and two satellites as the main loop
// steps them; with masses they pull each other, in the order of their indices.
void StartSaturnView(int16_t n, bool masses) {
  StartPlanetsAt(kJan1991, n);
  AddComet();
  SimulationState& s = state;
  s.planetMode = true;
  s.viewMode = 3;
  s.selectedPlanet = 6;
  const double a[3] = {0, 1.2219, 0.5271}, e[3] = {0, 0.0288, 0.001}, nu[3] = {0, 40.0, 200.0};
  const float mass[3] = {0, 0.1345f, 0.0023f};
  for (int k = 1; k <= 2; ++k) {
    s.satOn[k] = true;
    s.satMass[k] = masses ? mass[k] : 0.0f;
    ElementsToState(bodyMass[6], a[k], e[k], 27.0, 169.0, 186.0, nu[k], s.satX[k], s.satY[k], s.satZ[k],
                    s.satVX[k], s.satVY[k], s.satVZ[k]);
  }
  for (int k = 1; k <= 2; ++k) StaggerSatelliteVelocity(6, k);
}

void Pass() {
  if (state.planetMode) {
    StepBodies(false);
  } else {
    for (int i = 1; i <= kPlanetCount; ++i) {
      if (i == state.homePlanet) KeepStepStart(i);
      StepPlanet(i);
      if (i == state.homePlanet) StepSatellite(i, 0);
    }
    StepMinorBody(1);
  }
  state.timeTicks += state.intervalIndex >= 0 ? 1 : -1;
  const int32_t perDay = state.ticksPerDay;
  if (perDay <= 1 || state.timeTicks % perDay == 0) StepCalendarDay();
}

struct Snapshot {
  double planet[10][3], moon[3], comet[3], sat[3][3];
  int year, month, day;
  int32_t timeOfDay;
};
Snapshot Take() {
  Snapshot t{};
  for (int i = 1; i <= kPlanetCount; ++i) {
    t.planet[i][0] = state.planetX[i];
    t.planet[i][1] = state.planetY[i];
    t.planet[i][2] = state.planetZ[i];
  }
  t.moon[0] = state.satX[0], t.moon[1] = state.satY[0], t.moon[2] = state.satZ[0];
  t.comet[0] = state.minorX[1], t.comet[1] = state.minorY[1], t.comet[2] = state.minorZ[1];
  for (int k = 1; k <= 2; ++k) t.sat[k][0] = state.satX[k], t.sat[k][1] = state.satY[k], t.sat[k][2] = state.satZ[k];
  t.year = state.baseYear + state.yearOffset;
  t.month = state.month;
  t.day = state.day;
  t.timeOfDay = state.timeTicks % state.ticksPerDay;
  return t;
}
Vec V3(const double (&p)[3]) { return {p[0], p[1], p[2]}; }

// Forwards, reversed, and back for as many passes: angles from the start, degrees.
struct RoundTrip {
  Snapshot start, end, turn, turnAgain;
  double planet[10], moon, comet, sat[3];
};
enum Scene { kSky, kSaturn, kSaturnWithMasses };
RoundTrip ForwardsAndBack(int16_t n, long passes, Scene scene = kSky) {
  if (scene != kSky) {
    StartSaturnView(n, scene == kSaturnWithMasses);
  } else {
    StartSky(n);
  }
  RoundTrip r{};
  r.start = Take();
  for (long k = 0; k < passes; ++k) Pass();
  r.turn = Take();
  SetPace(static_cast<int16_t>(-n));
  for (long k = 0; k < passes; ++k) Pass();
  r.end = Take();
  // The date line as it was: forwards again to the turning point, the same date there.
  SimulationState saved = state;
  SetPace(n);
  for (long k = 0; k < passes; ++k) Pass();
  r.turnAgain = Take();
  state = saved;
  for (int i = 1; i <= kPlanetCount; ++i) r.planet[i] = AngleDeg(V3(r.start.planet[i]), V3(r.end.planet[i]));
  r.moon = AngleDeg(V3(r.start.moon), V3(r.end.moon));
  for (int k = 1; k <= 2; ++k) r.sat[k] = AngleDeg(V3(r.start.sat[k]), V3(r.end.sat[k]));
  r.comet = AngleDeg(V3(r.start.comet), V3(r.end.comet));
  return r;
}

void ExpectSameDate(const RoundTrip& r) {
  EXPECT_EQ(r.end.timeOfDay, r.start.timeOfDay);
  EXPECT_EQ(r.turnAgain.timeOfDay, r.turn.timeOfDay);
  EXPECT_EQ(r.turnAgain.year, r.turn.year);
  EXPECT_EQ(r.turnAgain.month, r.turn.month);
  EXPECT_EQ(r.turnAgain.day, r.turn.day);
  EXPECT_NEAR(r.turnAgain.planet[1][0], r.turn.planet[1][0], 1e-6);
}

TEST(Reversal, ACenturyAtOneDayAStepAndBack) {
  const RoundTrip r = ForwardsAndBack(18, 36525);
  for (int i = 1; i <= kPlanetCount; ++i) {
    std::printf("planet %d %.3g degrees\n", i, r.planet[i]);
    EXPECT_LT(r.planet[i], 0.01) << i;
  }
  std::printf("Moon %.3g comet %.3g degrees\n", r.moon, r.comet);
  EXPECT_LT(r.moon, 0.01);
  EXPECT_LT(r.comet, 0.01);
  ExpectSameDate(r);
}

// Distance between two doubles in units of the last place.
double Ulps(double a, double b) { return std::fabs(a - b) / std::fabs(std::nextafter(a, 2 * a) - a); }

TEST(Reversal, ADayAtSixMinutesAStepRetracesToTheLastDigits) {
  const RoundTrip r = ForwardsAndBack(10, 240);
  double worst = 0.0;
  for (int i = 1; i <= kPlanetCount; ++i)
    for (int c = 0; c < 3; ++c) worst = std::fmax(worst, Ulps(r.start.planet[i][c], r.end.planet[i][c]));
  for (int c = 0; c < 3; ++c) {
    worst = std::fmax(worst, Ulps(r.start.moon[c], r.end.moon[c]));
    worst = std::fmax(worst, Ulps(r.start.comet[c], r.end.comet[c]));
  }
  std::printf("worst %.1f units of the last place\n", worst);
  EXPECT_LE(worst, 16.0);
  ExpectSameDate(r);
  // Satellites under their planet and the Sun retrace as exactly. Pulling each other, each
  // meets those of lower index already moved: that order does not run backwards, and they
  // come back to about a millionth of their orbit.
  for (const Scene scene : {kSaturn, kSaturnWithMasses}) {
    const RoundTrip saturn = ForwardsAndBack(10, 240, scene);
    double worstSatellite = 0.0;
    for (int k = 1; k <= 2; ++k)
      for (int c = 0; c < 3; ++c)
        worstSatellite = std::fmax(worstSatellite, Ulps(saturn.start.sat[k][c], saturn.end.sat[k][c]));
    std::printf("satellites%s: worst %.3g units of the last place, %.3g degrees\n",
                scene == kSaturn ? "" : " with masses", worstSatellite, std::fmax(saturn.sat[1], saturn.sat[2]));
    if (scene == kSaturn) {
      EXPECT_LE(worstSatellite, 16.0);
    } else {
      EXPECT_LT(std::fmax(saturn.sat[1], saturn.sat[2]), 1e-3);
    }
  }
}

// Energy per unit mass in units of (10^6 km / 100 h)^2 for a stored velocity that lags its
// position by `lag` of a step, the accelerations written here as the step applies them.
LD Energy(Vec r, Vec v, LD mu, LD lag, Vec accel) {
  const LD h = state.stepSize;
  const Vec level = v + (lag)*accel;
  return Dot(level, level) / (2.0L * h * h) - mu / (h * h) / Norm(r);
}
Vec SunAccel(Vec r, LD mu) { return (-mu / (Dot(r, r) * Norm(r))) * r; }

struct Energies {
  LD planet[10], moon, comet;
};
Energies Measure() {
  Energies e{};
  const LD g = state.gravityFactor;
  const LD muSun = g * bodyMass[0];
  for (int i = 1; i <= kPlanetCount; ++i) {
    const Vec r = PlanetPos(i);
    Vec a = SunAccel(r, muSun);
    // Jupiter and Saturn: the partner's kick, once a step, lags half a step.
    Vec partner{0, 0, 0};
    if (i == 5 || i == 6) {
      const int j = i == 5 ? 6 : 5;
      const Vec d = PlanetPos(j) + (-1.0L) * r;
      partner = (g * bodyMass[j] / (Dot(d, d) * Norm(d))) * d;
    }
    e.planet[i] = Energy(r, PlanetVel(i) + 0.5L * partner, muSun, 0.25L, a);
  }
  const Vec s{state.satX[0], state.satY[0], state.satZ[0]};
  const Vec P = PlanetPos(3);
  const Vec h = P + s;
  const LD muEarth = g * bodyMass[3];
  const Vec moonAccel = SunAccel(s, muEarth) + SunAccel(h, muSun) + (-1.0L) * SunAccel(P, muSun);
  e.moon = Energy(s, {state.satVX[0], state.satVY[0], state.satVZ[0]}, muEarth, 0.5L, moonAccel);
  const Vec c{state.minorX[1], state.minorY[1], state.minorZ[1]};
  e.comet = Energy(c, {state.minorVX[1], state.minorVY[1], state.minorVZ[1]}, muSun, 0.25L, SunAccel(c, muSun));
  return e;
}

TEST(SetPace, LadderChangesKeepEveryOrbitsEnergy) {
  const int16_t ladder[] = {7, 13, 18, 10, -13, 7};
  constexpr int kRungs = sizeof ladder / sizeof ladder[0];
  constexpr int kPasses = 300;
  const char* names[12] = {"", "1", "2", "3", "4", "5", "6", "7", "8", "9", "Moon", "comet"};
  auto values = [](LD (&v)[12]) {
    const Energies e = Measure();
    for (int i = 1; i <= 9; ++i) v[i] = e.planet[i];
    v[10] = e.moon;
    v[11] = e.comet;
  };
  LD first[kRungs][12], last[kRungs][12], range[kRungs][12];
  StartSky(ladder[0]);
  for (int rung = 0; rung < kRungs; ++rung) {
    if (rung > 0) SetPace(ladder[rung]);
    LD v[12], lo[12], hi[12];
    values(v);
    for (int k = 1; k < 12; ++k) first[rung][k] = lo[k] = hi[k] = v[k];
    for (int p = 0; p < kPasses; ++p) {
      Pass();
      values(v);
      for (int k = 1; k < 12; ++k) lo[k] = std::fmin(lo[k], v[k]), hi[k] = std::fmax(hi[k], v[k]);
    }
    for (int k = 1; k < 12; ++k) last[rung][k] = v[k], range[rung][k] = hi[k] - lo[k];
  }
  // Each change: the jump no larger than the energy's own wander on either side of it.
  for (int rung = 1; rung < kRungs; ++rung) {
    for (int k = 1; k < 12; ++k) {
      const LD jump = std::fabs(first[rung][k] - last[rung - 1][k]);
      const LD allowed = std::fmax(range[rung][k], range[rung - 1][k]) + 1e-12L * std::fabs(last[rung - 1][k]);
      EXPECT_LE(static_cast<double>(jump), static_cast<double>(allowed))
          << names[k] << ": " << ladder[rung - 1] << " -> " << ladder[rung];
    }
  }
}

// The exact-orbit mode for the length of a test.
struct ExactOrbitsOn {
  ExactOrbitsOn() { integrator.exactOrbits = true; }
  ~ExactOrbitsOn() { integrator.exactOrbits = false; }
};

TEST(ExactOrbits, EveryPlanetOnItsKeplerOrbitAtEveryPace) {
  ExactOrbitsOn exact;
  const int16_t paces[] = {13, 18};
  std::printf("arcseconds per decade   13         18\n");
  for (int i = 1; i <= kPlanetCount; ++i) {
    std::printf("planet %d", i);
    for (const int16_t n : paces) {
      const double arcsec = DecadeDrift(i, n) * 3600.0;
      std::printf("  %9.3g", arcsec);
      // Only the rounding of the steps is left: Mercury, the fastest, within 0.01" at an hour
      // a step and 1" at a day a step (the kick-drift step: 51" and 29,346").
      EXPECT_LT(arcsec, n == 13 ? 0.01 : 1.0) << "planet " << i << " pace " << n;
    }
    std::printf("\n");
  }
}

// Jupiter and Saturn pulling each other: the kick between exact drifts is second order in the
// step of the pair's pull alone, so a day a step stays on a run of 2,400 times as many steps.
TEST(ExactOrbits, JupiterAndSaturnAtADayAStepKeepToSixSecondSteps) {
  ExactOrbitsOn exact;
  double place[2][2][3];
  const int16_t paces[2] = {18, 7};
  for (int p = 0; p < 2; ++p) {
    StartPlanetsAt(kJan1991, paces[p]);
    const long passes = 3653L * state.ticksPerDay;  // whole days, the same span at both paces
    for (long k = 0; k < passes; ++k) {
      StepPlanet(5);
      StepPlanet(6);
      ++state.timeTicks;
    }
    for (int j = 0; j < 2; ++j) {
      place[p][j][0] = state.planetX[5 + j];
      place[p][j][1] = state.planetY[5 + j];
      place[p][j][2] = state.planetZ[5 + j];
    }
  }
  for (int j = 0; j < 2; ++j) {
    const double arcsec = AngleDeg(V3(place[0][j]), V3(place[1][j])) * 3600.0;
    std::printf("planet %d: a day a step %.3g\" from six seconds a step\n", 5 + j, arcsec);
    EXPECT_LT(arcsec, 1.0) << 5 + j;
  }
}

// The planets of a pass are drifted side by side when the first is stepped: a planet whose state
// changed meanwhile is stepped from its new state, and a pass of only some planets ends each
// where the whole pass does, to the bit.
TEST(ExactOrbits, EachPlanetStepsFromItsOwnStateHoweverThePassGoes) {
  ExactOrbitsOn exact;
  using Places = std::array<std::array<uint64_t, 6>, 10>;
  auto places = [] {
    Places p{};
    for (int i = 1; i <= kPlanetCount; ++i)
      p[i] = {std::bit_cast<uint64_t>(state.planetX[i]),  std::bit_cast<uint64_t>(state.planetY[i]),
              std::bit_cast<uint64_t>(state.planetZ[i]),  std::bit_cast<uint64_t>(state.planetVX[i]),
              std::bit_cast<uint64_t>(state.planetVY[i]), std::bit_cast<uint64_t>(state.planetVZ[i])};
    return p;
  };
  auto nudge = [] { state.planetX[7] *= 1.0 + 1e-9; };
  auto steps = [](int from, int to) {
    for (int i = from; i <= to; ++i) StepPlanet(i);
  };
  // Each run from a fresh start, the caches as a new run has them.
  auto start = [] {
    ResetStepCaches();
    StartPlanetsAt(kJan1991, 18);
  };
  start();
  steps(1, 6);
  nudge();  // after the lanes were taken
  steps(7, 9);
  const Places late = places();
  start();
  nudge();
  steps(1, 9);
  const Places whole = places();
  EXPECT_EQ(late, whole);
  start();
  nudge();
  steps(5, 6);
  EXPECT_EQ(places()[5], whole[5]);
  EXPECT_EQ(places()[6], whole[6]);
}

TEST(ExactOrbits, ACenturyAtOneDayAStepAndBackRetraces) {
  ExactOrbitsOn exact;
  const RoundTrip r = ForwardsAndBack(18, 36525);
  for (int i = 1; i <= kPlanetCount; ++i) {
    std::printf("planet %d %.3g degrees\n", i, r.planet[i]);
    EXPECT_LT(r.planet[i], 1e-6) << i;
  }
  std::printf("Moon %.3g comet %.3g degrees\n", r.moon, r.comet);
  EXPECT_LT(r.moon, 0.01);
  EXPECT_LT(r.comet, 1e-6);
  ExpectSameDate(r);
}

// The stored velocity keeps the kick-drift step's stagger: a pace change, or a state made in
// one mode and run in the other (a resume file), keeps every orbit's energy; between the
// changes the exact drift keeps it to the rounding.
TEST(ExactOrbits, PaceAndModeChangesKeepEveryOrbitsEnergy) {
  const int16_t ladder[] = {7, 13, 18, 10, -13, 7};
  StartSky(ladder[0]);
  auto relative = [](LD a, LD b) { return static_cast<double>(std::fabs((a - b) / b)); };
  for (int rung = 0; rung < 6; ++rung) {
    const Energies before = Measure();
    if (rung > 0) SetPace(ladder[rung]);
    integrator.exactOrbits = rung % 2 == 0;  // exact, kick-drift, exact, ...
    const Energies changed = Measure();
    for (int i = 1; i <= kPlanetCount; ++i)
      EXPECT_LT(relative(changed.planet[i], before.planet[i]), 1e-12) << "planet " << i << " rung " << rung;
    // The comet's measure leaves out the planets' half kicks, which the change rescales.
    EXPECT_LT(relative(changed.comet, before.comet), 1e-8) << "rung " << rung;
    for (int p = 0; p < 300; ++p) Pass();
    if (!integrator.exactOrbits) continue;
    const Energies after = Measure();
    for (int i = 1; i <= kPlanetCount; ++i) {
      if (i == 5 || i == 6) continue;  // they exchange energy
      EXPECT_LT(relative(after.planet[i], changed.planet[i]), 1e-12) << "planet " << i << " rung " << rung;
    }
  }
  integrator.exactOrbits = false;
}

}  // namespace
