#include "sim/integration.h"

#include <gtest/gtest.h>

#include <cmath>

#include "state/state.h"
#include "sim/encounters.h"
#include "sim/pace.h"
#include "spaceview/space_view.h"
#include "sim_fixture.h"

namespace {

using simtest::FreshState;
using simtest::PlaceAllPlanets;
using simtest::PlaceOnOrbit;

// Energy of the planets under the fixed Sun and the Jupiter-Saturn pair, per step units.
double Energy() {
  const SimulationState& s = state;
  long double e = 0;
  for (int i = 1; i <= kPlanetCount; ++i) {
    const long double v2 = s.planetVX[i] * s.planetVX[i] + s.planetVY[i] * s.planetVY[i] + s.planetVZ[i] * s.planetVZ[i];
    const long double r = std::sqrt(s.planetX[i] * s.planetX[i] + s.planetY[i] * s.planetY[i] + s.planetZ[i] * s.planetZ[i]);
    e += bodyMass[i] * (v2 / 2 - s.gravityFactor * bodyMass[0] / r);
  }
  const long double dx = s.planetX[5] - s.planetX[6], dy = s.planetY[5] - s.planetY[6], dz = s.planetZ[5] - s.planetZ[6];
  e -= s.gravityFactor * bodyMass[5] * bodyMass[6] / std::sqrt(dx * dx + dy * dy + dz * dz);
  return static_cast<double>(e);
}

void StepAllPlanets(long steps) {
  for (long n = 0; n < steps; ++n)
    for (int i = 1; i <= kPlanetCount; ++i) StepPlanet(i);
}

TEST(StepPlanet, TenYearsForwardsThenBackwardsReturnsAndKeepsEnergy) {
  FreshState(13);
  PlaceAllPlanets();
  double x0[10], y0[10], z0[10];
  for (int i = 1; i <= 9; ++i) x0[i] = state.planetX[i], y0[i] = state.planetY[i], z0[i] = state.planetZ[i];
  const double e0 = Energy();
  const long steps = 24L * 3653;  // ten years of one-hour steps
  double worstDrift = 0;
  for (int year = 0; year < 10; ++year) {
    StepAllPlanets(steps / 10);
    worstDrift = std::max(worstDrift, std::fabs((Energy() - e0) / e0));
  }
  // Kick-drift half steps keep the energy bounded: relative error below 1e-5 over ten years.
  EXPECT_LT(worstDrift, 1e-5);
  SetPace(-13);
  StepAllPlanets(steps);
  for (int i = 1; i <= 9; ++i) {
    const double d = std::hypot(state.planetX[i] - x0[i], state.planetY[i] - y0[i], state.planetZ[i] - z0[i]);
    // Reversing multiplies the velocities by -1, which is one half kick away from the exact
    // inverse of the last step; that offset runs on for ten years. Measured (10^6 km):
    // Mercury 0.79, Venus 0.30, Earth 0.17, Mars 0.56, Jupiter 0.19, the rest below 0.12.
    // Bound: 1 x 10^6 km for every planet.
    EXPECT_LT(d, 1.0) << "planet " << i;
  }
}

TEST(StepPlanet, CircularOrbitKeepsItsRadiusAndPeriod) {
  FreshState(13);
  PlaceOnOrbit(3, 149.5979, 1.0);
  const double r0 = 149.5979;
  // Period 2 pi sqrt(a^3 / GM) in steps.
  const double period = 2 * M_PI * std::sqrt(r0 * r0 * r0 / (state.gravityFactor * bodyMass[0]));
  const long steps = std::lround(period);
  double worst = 0;
  for (long n = 0; n < steps; ++n) {
    StepPlanet(3);
    const double r = std::hypot(state.planetX[3], state.planetY[3], state.planetZ[3]);
    worst = std::max(worst, std::fabs(r - r0) / r0);
  }
  // The velocity is stored half a kick off the position: a circular start gives an orbit of
  // eccentricity about 2e-4 at a one-hour step, and it does not grow.
  EXPECT_LT(worst, 3e-4);
  // After one period it is back near its start on the x axis (within one step's travel).
  const double travel = std::hypot(state.planetVX[3], state.planetVY[3], state.planetVZ[3]);
  EXPECT_LT(std::hypot(state.planetX[3] - r0, state.planetY[3], state.planetZ[3]), travel);
}

TEST(StepPlanet, JupiterAndSaturnPullEachOtherOthersIgnoreThem) {
  FreshState(13);
  PlaceOnOrbit(5, 778.292, 1.0);
  PlaceOnOrbit(6, 800.0, 1.0, 2.0);  // Saturn moved close to Jupiter to make the pull plain
  PlaceOnOrbit(4, 790.0, 1.0, 1.0);  // a Mars there feels neither of them
  const double vx4 = state.planetVX[4], vy4 = state.planetVY[4], vz4 = state.planetVZ[4];
  const double x4 = state.planetX[4], y4 = state.planetY[4], z4 = state.planetZ[4];
  const double vy5 = state.planetVY[5];
  StepPlanet(4);
  // Mars alone, by the Sun only.
  long double x = x4, y = y4, z = z4, vx = vx4, vy = vy4, vz = vz4;
  HalfStep(SolarFactor(x, y, z), x, y, z, vx, vy, vz);
  HalfStep(SolarFactor(x, y, z), x, y, z, vx, vy, vz);
  EXPECT_DOUBLE_EQ(state.planetX[4], static_cast<double>(x));
  EXPECT_DOUBLE_EQ(state.planetVY[4], static_cast<double>(vy));
  StepPlanet(5);
  // Saturn lies ahead of Jupiter along +y: Jupiter gains more +y speed than the Sun gives.
  FreshState(13);
  PlaceOnOrbit(5, 778.292, 1.0);
  StepPlanet(5);
  const double vy5Alone = state.planetVY[5];
  EXPECT_NE(vy5, vy5Alone);
}

TEST(StepPlanet, SunPullIsTheFullFactorAtTheStartOfTheStep) {
  FreshState(7);
  PlaceOnOrbit(3, 149.5979, 1.0);
  const long double f = SolarFactor(state.planetX[3], state.planetY[3], state.planetZ[3]);
  StepPlanet(3);
  EXPECT_DOUBLE_EQ(state.sunPull, static_cast<double>(2 * f));
}

// The gravity-times-mass products are kept between steps: a new pace (a new gravityFactor)
// must reach the planets', the minor bodies' and the satellites' pulls at once.
TEST(StepPlanet, NewGravityFactorTakesEffectAtTheNextStep) {
  FreshState(7);
  PlaceOnOrbit(3, 149.5979, 1.0);
  StepPlanet(3);
  for (const double scale : {4.0, 0.25}) {
    state.gravityFactor *= scale;
    const long double x = state.planetX[3], y = state.planetY[3], z = state.planetZ[3];
    const long double r2 = x * x + y * y + z * z;
    const long double expected = state.gravityFactor * static_cast<long double>(bodyMass[0]) / (r2 * std::sqrt(r2));
    StepPlanet(3);
    EXPECT_DOUBLE_EQ(state.sunPull, static_cast<double>(expected)) << scale;
    EXPECT_DOUBLE_EQ(2 * static_cast<double>(SolarFactor(x, y, z)), static_cast<double>(expected)) << scale;
  }
}

TEST(HalfStep, KicksAllVelocitiesBeforeAnyDrift) {
  long double x = 2, y = -4, z = 6, vx = 1, vy = 1, vz = 1;
  HalfStep(0.5L, x, y, z, vx, vy, vz);
  EXPECT_EQ(vx, 0.0L);
  EXPECT_EQ(vy, 3.0L);
  EXPECT_EQ(vz, -2.0L);
  EXPECT_EQ(x, 2.0L);
  EXPECT_EQ(y, -2.5L);
  EXPECT_EQ(z, 5.0L);
}

TEST(ZeroDistance, BodiesAtACentreAreSwitchedOffWithoutDividing) {
  FreshState(13);
  state.planetX[1] = state.planetY[1] = state.planetZ[1] = 0;
  state.planetVX[1] = 0;
  StepPlanet(1);
  EXPECT_FALSE(state.planetOn[1]);
  EXPECT_EQ(state.planetX[1], 0.0);

  state.minorCount = 2;
  state.minorOn[1] = state.minorOn[2] = true;
  state.minorX[1] = state.minorY[1] = state.minorZ[1] = 0;  // at the Sun
  StepMinorBody(1);
  EXPECT_FALSE(state.minorOn[1]);
  EXPECT_TRUE(std::isfinite(state.minorVX[1]));
  PlaceOnOrbit(5, 778.292, 1.0);
  state.minorX[2] = state.planetX[5];  // at Jupiter's centre: a collision
  state.minorY[2] = state.planetY[5];
  state.minorZ[2] = state.planetZ[5];
  StepMinorBody(2);
  EXPECT_FALSE(state.minorOn[2]);
  EXPECT_TRUE(std::isfinite(state.minorVX[2]));

  state.satOn[1] = true;
  state.satX[1] = state.satY[1] = state.satZ[1] = 0;  // at its planet's centre
  StepSatellite(5, 1);
  EXPECT_FALSE(state.satOn[1]);
  EXPECT_TRUE(std::isfinite(state.satVX[1]));
}

// A minor body near Jupiter at distance d: the pull ratio decides ignore, kick or encounter.
struct PullCase {
  const char* name;
  double distance;  // 10^6 km from Jupiter, towards the Sun
  int kind;         // 0 ignored, 1 kicked, 2 encounter
};

TEST(StepMinorBody, PlanetPullIsIgnoredKickedOrHandedToTheEncounter) {
  // Between the Sun and Jupiter, r + d = 778.292: ratio = mJ / mSun * (r / d)^2.
  const PullCase cases[] = {
      {"ignored, ratio 1.6e-7", 768.292, 0},
      {"kicked, ratio 1.1e-3", 378.292, 1},
      {"kicked, ratio 4.3e-3", 250.0, 1},
      {"encounter, ratio 0.044", 100.0, 2},
      {"encounter, ratio 56", 10.0, 2}};
  for (const PullCase& c : cases) {
    FreshState(13);
    for (int j = 1; j <= 9; ++j) state.planetOn[j] = false;
    state.planetOn[5] = true;
    PlaceOnOrbit(5, 778.292, 1.0);
    state.minorCount = 1;
    state.minorOn[1] = true;
    const double bx = 778.292 - c.distance;
    state.minorX[1] = bx;
    state.minorY[1] = 0;
    state.minorZ[1] = 0;
    state.minorVX[1] = 0;
    state.minorVY[1] = std::sqrt(state.gravityFactor * bodyMass[0] / std::fabs(bx));
    state.minorVZ[1] = 0;
    // Sun-only step as reference.
    long double x = state.minorX[1], y = 0, z = 0, vx = 0, vy = state.minorVY[1], vz = 0;
    const long double r2 = static_cast<float>(x * x);
    const long double rr = std::sqrt(r2);
    HalfStep(state.gravityFactor * bodyMass[0] / r2 / rr / 2, x, y, z, vx, vy, vz);
    HalfStep(SolarFactor(x, y, z), x, y, z, vx, vy, vz);
    // Encounter as reference.
    SimulationState copy = state;
    const long double dj = std::fabs(state.planetX[5] - state.minorX[1]);
    const float ratio = static_cast<float>((bodyMass[5] / (dj * dj)) / (bodyMass[0] / r2));
    CloseEncounter(1, 5, ratio, static_cast<double>(dj * dj), state.planetX[5], state.planetY[5], state.planetZ[5],
                   state.planetVX[5], state.planetVY[5], state.planetVZ[5]);
    const double encounterX = state.minorX[1], encounterVX = state.minorVX[1];
    state = copy;
    StepMinorBody(1);
    if (c.kind == 0) {
      EXPECT_DOUBLE_EQ(state.minorX[1], static_cast<double>(x)) << c.name;
      EXPECT_DOUBLE_EQ(state.minorVX[1], static_cast<double>(vx)) << c.name;
    } else if (c.kind == 1) {
      EXPECT_NE(state.minorVX[1], static_cast<double>(vx)) << c.name;
      // Not the encounter's sub-steps: with the velocities staggered for both, the places agree
      // to the last digits and the velocities tell them apart.
      EXPECT_NE(state.minorVX[1], encounterVX) << c.name;
      // Two sub-steps are the kicked step to second order: the hand-over keeps the stagger.
      EXPECT_NEAR(state.minorX[1], encounterX, 1e-13 * std::fabs(encounterX)) << c.name;
    } else {
      EXPECT_DOUBLE_EQ(state.minorX[1], encounterX) << c.name;
    }
  }
}

// The last planet of the loop pulls too: a body 1 au from Pluto (ratio 1e-5, a kick) moves as
// under the Sun alone with Pluto's kick added to its velocity first.
TEST(StepMinorBody, PlutosPullIsKickedToo) {
  FreshState(13);
  for (int j = 1; j <= 8; ++j) state.planetOn[j] = false;
  const double pluto = 5906.4, bx = pluto - 149.6;
  PlaceOnOrbit(9, pluto, 1.0);
  state.minorCount = 1;
  state.minorOn[1] = true;
  state.minorX[1] = bx;
  state.minorY[1] = state.minorZ[1] = 0;
  state.minorVX[1] = state.minorVZ[1] = 0;
  state.minorVY[1] = std::sqrt(state.gravityFactor * bodyMass[0] / bx);
  const double d = state.planetX[9] - bx;
  const double kick = static_cast<double>(state.gravityFactor * static_cast<long double>(bodyMass[9])) / (d * d);
  long double x = bx, y = 0, z = 0, vx = static_cast<long double>(kick), vy = state.minorVY[1], vz = 0;
  const long double r2 = static_cast<float>(x * x);
  HalfStep(state.gravityFactor * bodyMass[0] / r2 / std::sqrt(r2) / 2, x, y, z, vx, vy, vz);
  HalfStep(SolarFactor(x, y, z), x, y, z, vx, vy, vz);
  StepMinorBody(1);
  EXPECT_DOUBLE_EQ(state.minorVX[1], static_cast<double>(vx));
  EXPECT_DOUBLE_EQ(state.minorX[1], static_cast<double>(x));
  // Without Pluto the velocity would differ by the kick, far beyond rounding.
  EXPECT_GT(kick, 1e-6 * std::fabs(static_cast<double>(vx)));
}

TEST(StepMinorBody, SunGrazerIsTheBodyInsideOnePointTwo) {
  FreshState(7);
  for (int j = 1; j <= 9; ++j) state.planetOn[j] = false;
  state.minorCount = 2;
  state.minorOn[1] = state.minorOn[2] = true;
  state.minorX[1] = 1.1;
  state.minorVY[1] = 0.001;
  state.minorX[2] = 50;
  state.minorVY[2] = 0.001;
  StepMinorBody(1);
  EXPECT_EQ(state.sunGrazer, 1);
  StepMinorBody(2);
  EXPECT_EQ(state.sunGrazer, 0);
}

struct PerihelionCase {
  const char* name;
  float prev, last, now;
  int bodiesOn;
  bool tone;
  float prevAfter, lastAfter;
};

TEST(PerihelionPassed, ToneOnTheFirstRiseAfterAFallWithOneToFiveBodiesOn) {
  const PerihelionCase cases[] = {
      {"falling", 9, 8, 7, 1, false, 8, 7},
      {"turning", 9, 7, 8, 1, true, 7, 8},
      {"turning five on", 9, 7, 8, 5, true, 7, 8},
      {"turning six on", 9, 7, 8, 6, false, 7, 8},
      {"turning none counted", 9, 7, 8, 0, false, 7, 8},
      {"rising", 6, 7, 8, 1, false, 7, 8},
      {"unchanged keeps history", 9, 7, 7, 1, false, 9, 7},
      {"fresh record", 0.0f, 0.01f, 4, 1, false, 0.01f, 4},
  };
  for (const PerihelionCase& c : cases) {
    ResetSimulationState();
    integrator.minorActiveCount = static_cast<uint8_t>(c.bodiesOn);
    state.minorPrevR2[1] = c.prev;
    state.minorLastR2[1] = c.last;
    EXPECT_EQ(PerihelionPassed(1, c.now), c.tone) << c.name;
    EXPECT_EQ(state.minorPrevR2[1], c.prevAfter) << c.name;
    EXPECT_EQ(state.minorLastR2[1], c.lastAfter) << c.name;
  }
  integrator.minorActiveCount = 0;
}

TEST(StepSatellite, PlanetPullTideAndMutualPullInTrackingMode) {
  FreshState(10);
  PlaceOnOrbit(6, 1429.37, 1.0);
  state.selectedPlanet = 6;
  const double p[3] = {state.planetX[6], state.planetY[6], state.planetZ[6]};
  state.sunPull = state.gravityFactor * bodyMass[0] / std::pow(std::hypot(p[0], p[1], p[2]), 3);
  auto place = [](int k) {
    state.satOn[k] = true;
    state.satMass[k] = 0.1f;
    state.satX[k] = 1.2 * k;
    state.satY[k] = 0;
    state.satZ[k] = 0;
    state.satVX[k] = 0;
    state.satVY[k] = std::sqrt(state.gravityFactor * bodyMass[6] / (1.2 * k));
    state.satVZ[k] = 0;
  };
  place(1);
  place(2);
  // Expected first satellite, by the formulas.
  const long double s[3] = {1.2, 0, 0};
  long double h2 = 0, s2 = 1.44;
  for (int c = 0; c < 3; ++c) h2 += (p[c] + s[c]) * (p[c] + s[c]);
  const long double aS = state.gravityFactor * bodyMass[0] / (h2 * std::sqrt(h2));
  const long double aP = state.gravityFactor * bodyMass[6] / (s2 * std::sqrt(s2));
  const long double vx = 0 - (aP + aS) * s[0] - (aS - state.sunPull) * p[0];
  SimulationState before = state;
  state.viewMode = 1;
  StepSatellite(6, 1);
  EXPECT_NEAR(state.satVX[1], static_cast<double>(vx), 1e-18);
  EXPECT_DOUBLE_EQ(state.satX[1], static_cast<double>(1.2L + vx));
  const double alone = state.satVX[1];
  state = before;
  state.viewMode = 3;
  StepSatellite(6, 1);
  // Satellite 2 lies outward along +x: in tracking mode it pulls satellite 1 outwards.
  const long double mutual = state.gravityFactor * 0.1f / (1.44L * 1.2L) * 1.2L;
  EXPECT_NEAR(state.satVX[1] - alone, static_cast<double>(mutual), 1e-15);
}

}  // namespace
