// The universal-variable Kepler drift on every kind of orbit.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>

#include "sim/kepler_drift.h"

namespace {

constexpr double kMu = 1.0;

// Perihelion q, eccentricity e, in the x-y plane, tilted by 0.3 rad about x.
KeplerState AtPerihelion(double q, double e) {
  const double v = std::sqrt(kMu * (1.0 + e) / q);
  return {{q, 0.0, 0.0}, {0.0, v * std::cos(0.3), v * std::sin(0.3)}};
}

double Energy(const KeplerState& s) {
  const double r = std::sqrt(s.x[0] * s.x[0] + s.x[1] * s.x[1] + s.x[2] * s.x[2]);
  return 0.5 * (s.v[0] * s.v[0] + s.v[1] * s.v[1] + s.v[2] * s.v[2]) - kMu / r;
}

double Distance(const KeplerState& a, const KeplerState& b) {
  double d = 0.0;
  for (int c = 0; c < 3; ++c) d = std::fmax(d, std::fabs(a.x[c] - b.x[c]));
  return d;
}

TEST(KeplerDrift, EveryEccentricityForwardsAndBack) {
  struct Case {
    double e, dt;
  };
  // Circle, ellipses up to a long-period comet's, the parabola, hyperbolas; steps from a
  // small part of the orbit to several periods.
  const Case cases[] = {{0.0, 0.01}, {0.0, 20.0},   {0.2056, 0.3}, {0.5, 100.0}, {0.967, 0.05},
                        {0.967, 500.0}, {0.9999, 3.0}, {1.0, 2.0},   {1.5, 10.0}, {5.0, 1e4}};
  for (const Case& c : cases) {
    const KeplerState start = AtPerihelion(0.6, c.e);
    KeplerState s = start;
    ASSERT_TRUE(KeplerDrift(kMu, c.dt, s)) << c.e;
    EXPECT_NEAR(Energy(s), Energy(start), 1e-12 * std::fmax(1.0, std::fabs(Energy(start)))) << c.e;
    // Angular momentum along the orbit's normal is kept.
    const double h0 = start.x[0] * start.v[1] - start.x[1] * start.v[0];
    const double h1 = s.x[0] * s.v[1] - s.x[1] * s.v[0];
    EXPECT_NEAR(h1, h0, 1e-11 * std::fabs(h0)) << c.e;
    // Back again to the rounding of the farthest place reached (a hyperbola goes far out).
    const double far = std::fmax(1.0, std::sqrt(s.x[0] * s.x[0] + s.x[1] * s.x[1] + s.x[2] * s.x[2]));
    ASSERT_TRUE(KeplerDrift(kMu, -c.dt, s)) << c.e;
    EXPECT_LT(Distance(s, start), 1e-11 * far + 1e-10) << c.e;
  }
}

TEST(KeplerDrift, ManyShortStepsMakeOneLongOne) {
  for (const double e : {0.1, 0.967, 2.0}) {
    KeplerState once = AtPerihelion(1.0, e), steps = once;
    ASSERT_TRUE(KeplerDrift(kMu, 7.0, once));
    for (int k = 0; k < 1000; ++k) ASSERT_TRUE(KeplerDrift(kMu, 0.007, steps));
    EXPECT_LT(Distance(once, steps), 1e-11) << e;
  }
  // A half period of a circle ends opposite the start.
  KeplerState s = AtPerihelion(1.0, 0.0);
  ASSERT_TRUE(KeplerDrift(kMu, M_PI, s));
  EXPECT_NEAR(s.x[0], -1.0, 1e-13);
}

TEST(KeplerDrift, NoRootChangesNothing) {
  KeplerState atCentre{{0, 0, 0}, {1, 0, 0}};
  EXPECT_FALSE(KeplerDrift(kMu, 1.0, atCentre));
  KeplerState notFinite{{NAN, 1, 0}, {0, 1, 0}};
  EXPECT_FALSE(KeplerDrift(kMu, 1.0, notFinite));
  EXPECT_EQ(atCentre.v[0], 1.0);
}

// Side by side, each lane ends to the bit where it would in other company and in another lane
// (another partner in a vector), and where KeplerDrift takes it: steps that one correction serves (lanes 0-3 and 8) and steps too long
// for it, which go through KeplerDrift (4-7), and a lane with no root among them (9).
TEST(KeplerDrift, LanesEndWhateverTheirCompany) {
  struct Case {
    double q, e, dt;
  };
  // Mercury's and the Earth's orbits at a tenth of a day (the year is 2 pi), Mercury's at a day
  // from perihelion, a hyperbola's short step; a comet's long step, a step of several periods,
  // a parabola's, a fifth of an orbit; Jupiter's at a day; the centre.
  const Case cases[kDriftLanes] = {{0.387, 0.2056, 0.0017}, {1.0, 0.0167, 0.0017}, {0.3075, 0.2056, 0.0172},
                                   {2.0, 1.5, 0.01},        {0.6, 0.967, 2.0},     {1.0, 0.5, 40.0},
                                   {0.6, 1.0, 3.0},         {1.5, 0.05, 0.5},      {5.0, 0.0484, 0.0172},
                                   {0.0, 0.0, 1.0}};
  // The lanes share one step: time dt under mu is time 1 under mu dt^2 with the velocity times dt.
  KeplerLanes<kDriftLanes> lanes{};
  for (int l = 0; l < kDriftLanes; ++l) {
    KeplerState s{{0, 0, 0}, {1, 0, 0}};
    if (cases[l].q > 0.0) {
      s = AtPerihelion(cases[l].q, cases[l].e);
      ASSERT_TRUE(KeplerDrift(kMu, 0.01 * l, s));  // a little along the orbit
    }
    for (int c = 0; c < 3; ++c) lanes.x[c][l] = s.x[c], lanes.v[c][l] = s.v[c] * cases[l].dt;
    lanes.r0[l] = std::sqrt(s.x[0] * s.x[0] + s.x[1] * s.x[1] + s.x[2] * s.x[2]);
    lanes.inverseR0[l] = 1.0 / lanes.r0[l];
  }
  auto bits = [](double v) { return std::bit_cast<uint64_t>(v); };
  for (int l = 0; l < kDriftLanes; ++l) {
    const KeplerCentre centre = KeplerCentreOf(kMu * cases[l].dt * cases[l].dt);
    KeplerLanes<kDriftLanes> all = lanes;  // the others drift under lane l's centre: company only
    KeplerDrifts(centre, 1.0, all);
    // Lane l one lane on, every other lane a copy of case l + 5.
    KeplerLanes<kDriftLanes> other = lanes;
    const int at = (l + 1) % kDriftLanes, company = (l + 5) % kDriftLanes;
    for (int m = 0; m < kDriftLanes; ++m) {
      const int from = m == at ? l : company;
      for (int c = 0; c < 3; ++c) other.x[c][m] = lanes.x[c][from], other.v[c][m] = lanes.v[c][from];
      other.r0[m] = lanes.r0[from];
      other.inverseR0[m] = lanes.inverseR0[from];
    }
    KeplerDrifts(centre, 1.0, other);
    KeplerState alone{{lanes.x[0][l], lanes.x[1][l], lanes.x[2][l]}, {lanes.v[0][l], lanes.v[1][l], lanes.v[2][l]}};
    const bool found = KeplerDrift(centre, 1.0, alone);
    ASSERT_EQ(all.ok[l], other.ok[at]) << l;
    EXPECT_EQ(all.ok[l], found) << l;
    EXPECT_EQ(all.ok[l], cases[l].q > 0.0) << l;
    if (!found) continue;
    const double r = std::sqrt(alone.x[0] * alone.x[0] + alone.x[1] * alone.x[1] + alone.x[2] * alone.x[2]);
    const double speed = std::sqrt(alone.v[0] * alone.v[0] + alone.v[1] * alone.v[1] + alone.v[2] * alone.v[2]);
    for (int c = 0; c < 3; ++c) {
      EXPECT_EQ(bits(all.xEnd[c][l]), bits(other.xEnd[c][at])) << l;
      EXPECT_EQ(bits(all.vEnd[c][l]), bits(other.vEnd[c][at])) << l;
      EXPECT_NEAR(all.xEnd[c][l], alone.x[c], 1e-13 * r) << l;
      EXPECT_NEAR(all.vEnd[c][l], alone.v[c], 1e-13 * speed) << l;
    }
    EXPECT_EQ(bits(all.inverseR1[l]), bits(other.inverseR1[at])) << l;
    EXPECT_NEAR(all.inverseR1[l], 1.0 / r, 1e-13 / r) << l;
  }
}

TEST(KeplerDrift, StumpffSeriesMeetsTheClosedForm) {
  for (const double z : {-0.0999999, 0.0999999}) {
    double c2, c3, d2, d3;
    Stumpff(z, c2, c3);
    Stumpff(z * 1.0000002, d2, d3);  // across the switch at |z| = 0.1
    EXPECT_NEAR(c2, d2, 1e-8);
    EXPECT_NEAR(c3, d3, 1e-8);
  }
  double c2, c3;
  Stumpff(0.0, c2, c3);
  EXPECT_EQ(c2, 0.5);
  EXPECT_DOUBLE_EQ(c3, 1.0 / 6.0);
}

}  // namespace
