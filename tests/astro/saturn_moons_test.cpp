/*
 * Checks the orbital angles of Saturn's satellites against hand-worked formulas. The fixed-date
 * tests write the date and the x coordinates of the Earth and Saturn into the shared simulation
 * state, then read the angles back; the other runs the real planet computation for several years.
 * Since the distance between the two planets sets the light delay, state must be filled in before
 * SaturnSatelliteAngles is called.
 */
#include "astro/saturn_moons.h"

#include <gtest/gtest.h>

#include <cmath>

#include "astro/astro_test_support.h"
#include "astro/calendar.h"
#include "astro/elements.h"
#include "state/state.h"
#include "state/angles.h"

namespace {
double SinDeg(double a) { return std::sin(a / 57.29578); }

// 2 January 1989, 0 h, no Delta-T, Saturn and the Earth in one place: d = 0.
void AtTheEpoch(double saturnDistanceAu) {
  SetSimulationDate(1989, 1, 2, 0);
  state.planetX[3] = 149.59787;
  // Both bodies lie on the x axis, so the gap is exactly the argument: 9 puts Saturn at 10 au and
  // the Earth at 1.
  state.planetX[6] = 149.59787 * (1 + saturnDistanceAu);
}

TEST(SaturnSatelliteAngles, NamedSatellitesAtTheEpoch) {
  AtTheEpoch(0);
  const SaturnMoonAngles a = SaturnSatelliteAngles();
  const double J = 2447528.5;
  struct AngleCase {
    int k;
    double L, periapsis, node;
  };
  // Periapsis is mean longitude less mean anomaly and is left unwrapped: slot 7 gives 240.147 -
  // 154 = 86.147, slot 8 gives 80.49 - 188.5 = -108.01.
  const AngleCase cases[] = {
      {7, 240.147 + 2.303 * SinDeg(154) + 0.029 * SinDeg(308), 86.147, 213.6},
      {8, 80.49 + 0.509 * SinDeg(188.5), 80.49 - 188.5,
       80.49 + 0.509 * SinDeg(188.5) - 36 - Normalize360(263.15 * (J - 2436000.5))},
      {9, 328.607, 0, 334},
      {12, 347.306 + 0.253 * SinDeg(115.6), 347.306 - 115.6,
       347.306 + 0.253 * SinDeg(115.6) - 214 - Normalize360(131.62 * (J - 2436000.5))},
      {14, 17.525 + 2 * 0.00124 * SinDeg(189), 17.525 - 189, 90.2},
      {15, 47.466 + 2 * 0.02883 * SinDeg(208.89), 47.466 - 208.89, 237.26},
      {16, 11.18 + 0.1806 * SinDeg(277.86), 11.18 - 277.86, 260.27},
      {17, 233.697 + 3.24 * SinDeg(342.31) + 0.057 * SinDeg(2 * 342.31), 233.697 - 342.31, 254.54},
      {18, SolveKepler(350, 0.16326), 0, 0},
  };
  for (const AngleCase& c : cases) {
    EXPECT_NEAR(a.satTrueLongitude[c.k], c.L, 1e-3) << c.k;
    EXPECT_NEAR(a.satPeriapsis[c.k], c.periapsis, 1e-3) << c.k;
    EXPECT_NEAR(a.satNode[c.k], c.node, 1e-3) << c.k;
  }
}

TEST(SaturnSatelliteAngles, FixedSpacingsOnEveryDate) {
  const int years[] = {1800, 1989, 1991, 2050};
  for (int y : years) {
    SetSimulationDate(y, 7, 4);
    // The light delay depends on where Saturn and the Earth are, so each date needs fresh
    // positions before the angles are asked for.
    ComputePlanetElements(1, 9);
    for (int k = 1; k <= 9; ++k) PlanetState(k, false);
    const SaturnMoonAngles a = SaturnSatelliteAngles();
    const float* satTrueLongitude = a.satTrueLongitude;
    const float* satNode = a.satNode;
    const float* satPeriapsis = a.satPeriapsis;
    for (int k = 1; k <= 4; ++k) EXPECT_EQ(satTrueLongitude[k], 40.0f * k) << y << " " << k;
    EXPECT_EQ(satTrueLongitude[6], 240.0f);
    EXPECT_EQ(satTrueLongitude[5], 220.0f);
    // Exact equality means the offset is added without wrapping: 328.607 in slot 9 would put
    // 388.607 in slot 10.
    EXPECT_EQ(satTrueLongitude[10], satTrueLongitude[9] + 60);
    EXPECT_EQ(satTrueLongitude[11], satTrueLongitude[9] - 60);
    EXPECT_EQ(satTrueLongitude[13], satTrueLongitude[12] + 60);
    for (int k : {1, 2, 3, 4, 5, 6, 10, 11, 13}) {
      EXPECT_EQ(satNode[k], 0.0f) << k;
      EXPECT_EQ(satPeriapsis[k], 0.0f) << k;
    }
    // Slots 19 and 20 are no satellites of Saturn's: nothing is filled in.
    for (int k : {0, 19, 20}) {
      EXPECT_EQ(satTrueLongitude[k], 0.0f) << k;
      EXPECT_EQ(satNode[k], 0.0f) << k;
      EXPECT_EQ(satPeriapsis[k], 0.0f) << k;
    }
    for (int k = 1; k <= 18; ++k) EXPECT_TRUE(std::isfinite(satTrueLongitude[k])) << k;
  }
}

TEST(SaturnSatelliteAngles, LightTimeShiftsEachByItsMeanMotion) {
  AtTheEpoch(0);
  const float tethysNear = SaturnSatelliteAngles().satTrueLongitude[9];
  AtTheEpoch(9);  // 9 au from the Earth: the light left Saturn 9/173 days earlier
  const SaturnMoonAngles far = SaturnSatelliteAngles();
  // Slot 9 has no periodic term, so the shift is pure mean motion, about 9.921 degrees;
  // Normalize360 covers a crossing of 0.
  EXPECT_NEAR(Normalize360(tethysNear - far.satTrueLongitude[9]), 190.6978 * 9 / 173, 1e-3);
  // Mimas: about 19.9 degrees in mean longitude.
  const double d = -9.0 / 173;
  const double lambda = Normalize360(381.99482 * d + 240.147);
  const double M = Normalize360(380.993956 * d + 154.0);
  EXPECT_NEAR(Normalize360(240.147 - lambda), 19.87, 0.01);
  // Longitude and anomaly run at slightly different rates, so periapsis drifts too: 220.274 -
  // 134.180 = 86.095, against 86.147 at the epoch.
  EXPECT_NEAR(far.satPeriapsis[7], lambda - M, 1e-3);
  EXPECT_NEAR(far.satTrueLongitude[7], lambda + 2.303 * SinDeg(M) + 0.029 * SinDeg(2 * M), 1e-3);
}
}  // namespace
