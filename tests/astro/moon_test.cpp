#include "astro/moon.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <initializer_list>

#include "astro/astro_test_support.h"
#include "astro/calendar.h"
#include "data/lunar_terms.h"
#include "state/angles.h"

#if LUMEN_HAVE_LIBNOVA && LUMEN_HAVE_ERFA
#include <erfa.h>
#include <libnova/libnova.h>
#endif

namespace {
constexpr double kPi = 3.14159265358979323846;

double WrapDegrees(double d) {
  d = std::fmod(d, 360.0);
  if (d > 180) d -= 360;
  if (d < -180) d += 360;
  return d;
}

TEST(LunarTerms, TableShape) {
  // Multipliers stay within +-4 and powers of E within 0..2; the leading terms are in place.
  auto check = [](const LunarTerm* t, int n) {
    for (int k = 0; k < n; ++k) {
      for (int m : {t[k].d, t[k].f, t[k].mPrime, t[k].m}) {
        EXPECT_LE(std::abs(m), 4) << k;
      }
      EXPECT_LE(t[k].powerOfE, 2) << k;
    }
  };
  check(lunarLongitudeTerms, 50);
  check(lunarLatitudeTerms, 45);
  check(lunarParallaxTerms, 30);
  EXPECT_EQ(lunarLongitudeTerms[0].coefficient, 6288750);
  EXPECT_EQ(lunarLongitudeTerms[49].coefficient, 486);
  EXPECT_EQ(lunarLatitudeTerms[44].coefficient, -283);
  EXPECT_EQ(lunarParallaxTerms[29].coefficient, 19);
  EXPECT_EQ(lunarLongitudeTerms[33].powerOfE, 2);  // -2079 E^2 (2M)
  EXPECT_EQ(lunarLongitudeTerms[33].m, 2);
}

TEST(MoonPosition, NodeAtTheEpoch) {
  MoonPosition(2415020.0);  // T = 0; the node has no additive term
  EXPECT_NEAR(moon.moonNode, 259.18328, 1e-5);
  MoonPosition(2415020.0 + 36525);
  EXPECT_NEAR(moon.moonNode, Normalize360(259.18328 - 1934.142 + 0.00208 + 0.0000022), 1e-4);
}

TEST(MoonPosition, StaysWithinTheBoundsOfItsOrbitAndIsConsistent) {
  double minDistance = 1e9, maxDistance = 0, maxLatitude = 0;
  for (double jd = 2378496.5; jd < 2488069.5; jd += 2.17) {
    MoonPosition(jd);
    minDistance = std::fmin(minDistance, moon.moonDistance);
    maxDistance = std::fmax(maxDistance, moon.moonDistance);
    maxLatitude = std::fmax(maxLatitude, std::fabs(moon.moonLatitude));
    const double* p = moon.moonPosition;
    const double r = std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]);
    ASSERT_NEAR(r, moon.moonDistance, 1e-6 * r);
    ASSERT_NEAR(WrapDegrees(std::atan2(p[1], p[0]) * 57.29578 - moon.moonLongitude), 0, 1e-5);
    ASSERT_NEAR(std::asin(p[2] / r) * 57.29578, moon.moonLatitude, 1e-6);
    ASSERT_GE(moon.moonNode, 0.0f);
    ASSERT_LT(moon.moonNode, 360.0f);
    ASSERT_GE(moon.moonTrueAnomaly, 0.0f);
    ASSERT_LT(moon.moonTrueAnomaly, 360.0f);
    ASSERT_GT(moon.moonInclination, 4.9f);
    ASSERT_LT(moon.moonInclination, 5.4f);
    ASSERT_GT(moon.moonPerigeeArgument, -360.0f);
    ASSERT_LT(moon.moonPerigeeArgument, 360.0f);
  }
  EXPECT_LT(maxLatitude, 5.35);
  EXPECT_GT(minDistance, 0.3560);  // 10^6 km
  EXPECT_LT(maxDistance, 0.4070);
  EXPECT_LT(minDistance, 0.3575);  // and it does come near both ends
  EXPECT_GT(maxDistance, 0.4060);
}

TEST(MoonPosition, PerigeeArgumentLeadsBackToTheLongitude) {
  // Node + the angle from node to perigee + true anomaly gives the argument of latitude.
  for (double jd = 2447000.5; jd < 2448000.5; jd += 17.3) {
    MoonPosition(jd);
    const double u = moon.moonPerigeeArgument + moon.moonTrueAnomaly;  // in the orbit plane
    const double ci = std::cos(moon.moonInclination / 57.29578);
    const double lon = std::atan2(std::sin(u / 57.29578) * ci, std::cos(u / 57.29578)) * 57.29578;
    EXPECT_NEAR(WrapDegrees(lon + moon.moonNode - moon.moonLongitude), 0, 1e-3) << jd;
  }
}

#if LUMEN_HAVE_LIBNOVA && LUMEN_HAVE_ERFA
// The abridged theory against ELP 2000-82B (libnova, J2000 ecliptic, carried to the ecliptic
// of date), 1800-2100 every 54.77 days (ELP takes 2 ms a call): measured 0.0058 degrees in
// longitude, 0.0030 in latitude and 40 km in distance at most (every 2.9 days: 0.0054, 0.0037,
// 46 km); allowed 0.006, 0.004 and 50 km.
TEST(MoonReference, AgainstElp2000) {
  double worstL = 0, worstB = 0, worstR = 0;
  const double e0 = eraObl06(2451545.0, 0);
  for (double jd = 2378496.5; jd < 2488069.5; jd += 54.77) {
    MoonPosition(jd);
    ln_rect_posn p;
    ln_get_lunar_geo_posn(jd, &p, 0);
    double equ[3] = {p.X, p.Y * std::cos(e0) - p.Z * std::sin(e0), p.Y * std::sin(e0) + p.Z * std::cos(e0)};
    double m[3][3], d[3];
    eraEcm06(jd, 0, m);
    eraRxp(m, equ, d);
    const double r = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    worstL = std::fmax(worstL, std::fabs(WrapDegrees(moon.moonLongitude - std::atan2(d[1], d[0]) * 180 / kPi)));
    worstB = std::fmax(worstB, std::fabs(moon.moonLatitude - std::asin(d[2] / r) * 180 / kPi));
    worstR = std::fmax(worstR, std::fabs(moon.moonDistance * 1e6 - r));
  }
  EXPECT_LT(worstL, 0.006);
  EXPECT_LT(worstB, 0.004);
  EXPECT_LT(worstR, 50.0);
}
#else
TEST(MoonReference, SkippedWithoutLibnovaAndErfa) {
  GTEST_SKIP() << "built with -DLUMEN_REFERENCE_TESTS=OFF: no libnova and ERFA to compare with";
}
#endif
}  // namespace
