// The universal-variable Kepler drift on every kind of orbit.
#include <gtest/gtest.h>

#include <cmath>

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
