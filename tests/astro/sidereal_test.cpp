#include "astro/sidereal.h"

#include <gtest/gtest.h>

#include <cmath>

#include "astro/astro_test_support.h"
#include "astro/calendar.h"
#include "state/state.h"

#if LUMEN_HAVE_ERFA
#include <erfa.h>
#endif

namespace {
constexpr double kPi = 3.14159265358979323846;

double ObliquityDegrees() { return std::atan2(obliquity.sinObliquity, obliquity.cosObliquity) * kDegPerRad; }

double WrapDegrees(double d) {
  d = std::fmod(d, 360.0);
  if (d > 180) d -= 360;
  if (d < -180) d += 360;
  return d;
}

TEST(Obliquity, At1900AndItsRate) {
  ComputeObliquity(0);
  EXPECT_NEAR(ObliquityDegrees(), 23.452294, 1e-9);
  ComputeObliquity(1);
  EXPECT_NEAR(ObliquityDegrees(), 23.452294 - 0.0130125 - 1.64e-6 + 5.03e-7, 1e-9);
}

TEST(EclipticToEquatorial, EquinoxAndSolstice) {
  RaDec e{};
  ComputeObliquity(0.91);
  const double eps = ObliquityDegrees();
  e = EclipticToEquatorial(0, 0);
  EXPECT_NEAR(e.ra, 0, 1e-4);
  EXPECT_NEAR(e.dec, 0, 1e-5);
  e = EclipticToEquatorial(static_cast<float>(kPi / 2), 0);
  EXPECT_NEAR(e.ra, 90, 1e-4);
  EXPECT_NEAR(e.dec, eps, 1e-4);
  e = EclipticToEquatorial(static_cast<float>(kPi / 2), static_cast<float>(kPi / 2));  // the pole
  EXPECT_NEAR(e.dec, 90 - eps, 1e-3);
  // Just west of the equinox: near 360, never negative, never 360.
  const float lambdas[] = {-1e-3f, -1e-6f, -1e-9f, static_cast<float>(2 * kPi) - 1e-7f};
  for (float l : lambdas) {
    e = EclipticToEquatorial(l, 0);
    EXPECT_GE(e.ra, 0.0f) << l;
    EXPECT_LT(e.ra, 360.0f) << l;
  }
  e = EclipticToEquatorial(-1e-3f, 0);
  EXPECT_NEAR(e.ra, 360 - 1e-3 * 180 / kPi * obliquity.cosObliquity / 1, 1e-3);
}

TEST(EclipticToEquatorial, RoundTripThroughEquatorialToEcliptic) {
  RaDec e{};
  // Single precision and the single-precision arctangent: measured 4.1e-5 degrees at most.
  ComputeObliquity(0.91);
  double worst = 0;
  for (int l = 0; l < 360; l += 7) {
    for (int b = -85; b <= 85; b += 5) {
      const float lambda = static_cast<float>(l / 57.29578), beta = static_cast<float>(b / 57.29578);
      e = EclipticToEquatorial(lambda, beta);
      float l2, b2;
      EquatorialToEcliptic(static_cast<float>(e.ra / 57.29578),
                           static_cast<float>(e.dec / 57.29578), l2, b2);
      EXPECT_GE(l2, 0.0f);
      EXPECT_LE(l2, static_cast<float>(2 * kPi));
      worst = std::fmax(worst, std::fabs(WrapDegrees((l2 - lambda) * 57.29578)) * std::cos(beta));
      worst = std::fmax(worst, std::fabs((b2 - beta) * 57.29578));
    }
  }
  EXPECT_LT(worst, 6e-5);
}

TEST(LocalSiderealTime, GreenwichAtMidnightIsTheClassicalSeries) {
  const int years[] = {1900, 1950, 1991, 2000, 2050};
  for (int y : years) {
    SetSimulationDate(y, 3, 21, 0);  // no Delta-T in the Julian day: f = 0 at midnight
    const double jd = CurrentJulianDay();
    const double T = (jd - 2415020.0) / 36525;
    const float D = static_cast<float>(ConvertDate(jd));
    const double s = 0.276919398 + 100.0021359 * T + 1.075e-6 * T * T - DeltaT(D);
    const double want = (s - std::floor(s)) * 360;
    EXPECT_NEAR(LocalSiderealTime(0), want, 1e-6) << y;
    // East longitude adds directly; the result stays in 0..360.
    const double east = LocalSiderealTime(90);
    EXPECT_NEAR(WrapDegrees(east - want - 90), 0, 1e-6) << y;
    const double west = LocalSiderealTime(-179.9);
    EXPECT_GE(west, 0.0);
    EXPECT_LT(west, 360.0);
  }
  // Any longitude, even beyond a turn, gives 0..360.
  SetSimulationDate(1991, 1, 1);
  for (double lon : {-720.0, -360.0, -180.0, 359.9, 725.0}) {
    const double r = LocalSiderealTime(lon);
    EXPECT_GE(r, 0.0) << lon;
    EXPECT_LT(r, 360.0) << lon;
  }
}

TEST(HorizontalToEquatorial, ZenithAndHorizonPoints) {
  RaDec e{};
  SetSimulationDate(1991, 6, 15);
  state.timeTicks += 1000;
  state.siteLatitude = 515;
  state.siteLongitude = -1;
  const double lst = LocalSiderealTime(state.siteLongitude / 10.0);
  e = HorizontalToEquatorial(123.0f, 90.0f);
  EXPECT_NEAR(e.dec, 51.5, 1e-4);
  EXPECT_NEAR(WrapDegrees(e.ra - lst), 0, 1e-3);
  // Due south on the horizon: hour angle 0, declination latitude - 90.
  e = HorizontalToEquatorial(180.0f, 0.0f);
  EXPECT_NEAR(e.dec, 51.5 - 90, 1e-4);
  EXPECT_NEAR(WrapDegrees(e.ra - lst), 0, 1e-3);
  // Due west on the horizon: declination 0, hour angle +90 (set 6 hours ago... west sets).
  e = HorizontalToEquatorial(270.0f, 0.0f);
  EXPECT_NEAR(e.dec, 0, 1e-4);
  EXPECT_NEAR(WrapDegrees(e.ra - (lst - 90)), 0, 1e-3);
  // The north celestial pole.
  e = HorizontalToEquatorial(0.0f, 51.5f);
  EXPECT_NEAR(e.dec, 90, 1e-3);
}

TEST(PrecessionSinceJ2000, LinearFromMidnightOfTheDate) {
  SetSimulationDate(2000, 1, 1, 0);
  EXPECT_NEAR(PrecessionSinceJ2000(), -0.5 * 0.01397 / 365.25, 1e-9);
  SetSimulationDate(2100, 1, 1, 0);
  const double days = ConvertDate(2100.0101) - 2451545.0;
  EXPECT_NEAR(PrecessionSinceJ2000(), days * 0.01397 / 365.25, 1e-5);
  // Local midnight of the date, not the present instant.
  state.timeTicks += 1200;
  EXPECT_NEAR(PrecessionSinceJ2000(), days * 0.01397 / 365.25, 1e-5);
}

TEST(BodyDistance, BetweenPlanetsAndTheSun) {
  ResetSimulationState();
  state.planetX[3] = 149.59787;
  state.planetX[5] = 149.59787 * -5;
  state.planetY[5] = 0;
  state.planetZ[5] = 0;
  EXPECT_EQ(BodyDistance(3, 3), 0.0);
  EXPECT_NEAR(BodyDistance(3, 5), 6.0, 1e-12);
  EXPECT_NEAR(BodyDistance(5, 3), 6.0, 1e-12);
  EXPECT_NEAR(BodyDistance(0, 5), 5.0, 1e-12);  // 0 is the Sun
  EXPECT_EQ(BodyDistance(3, 10), 0.0);          // no such body
  EXPECT_EQ(BodyDistance(-1, 3), 0.0);
}

TEST(PhaseAngle, SignedAndWithinHalfATurn) {
  ResetSimulationState();
  struct PhaseCase {
    double ex, ey;  // the Earth
    double x, y;    // the body
    double want;
    const char* what;
  };
  const PhaseCase cases[] = {
      {150, 0, 750, 0, 0, "opposition"},
      {150, 0, -750, 0, 0, "behind the Sun"},
      {150, 0, 0, 150, -45, "east quadrature of the body, seen from the Earth"},
      {150, 0, 0, -150, 45, "the mirror image"},
      // Heliocentric 10 degrees, geocentric 306.6: a difference of -296.6 is +63.4.
      {0, 150, 98.48, 17.36, 63.4, "a difference beyond half a turn, measured the short way"},
      {0, -150, 98.48, -17.36, -63.4, "its mirror image"},
  };
  for (const PhaseCase& c : cases) {
    state.planetX[3] = c.ex;
    state.planetY[3] = c.ey;
    state.planetX[4] = c.x;
    state.planetY[4] = c.y;
    EXPECT_NEAR(PhaseAngle(4), c.want, 0.05) << c.what;
  }
  // Everywhere the angle at the body between the Sun and the Earth, within half a turn.
  state.planetX[3] = 100;
  state.planetY[3] = -110;
  for (int a = 0; a < 360; a += 10) {
    for (double r : {50.0, 230.0, 780.0}) {
      const double x = r * std::cos(a * kPi / 180), y = r * std::sin(a * kPi / 180);
      state.planetX[5] = x;
      state.planetY[5] = y;
      const double want = WrapDegrees(
          (std::atan2(y, x) - std::atan2(y - state.planetY[3], x - state.planetX[3])) * 180 / kPi);
      const float got = PhaseAngle(5);
      EXPECT_LE(std::fabs(got), 180.0f);
      EXPECT_NEAR(std::fabs(WrapDegrees(got - want)), 0, 1e-3) << a << " " << r;
    }
  }
  EXPECT_EQ(PhaseAngle(3), 0.0f);
  EXPECT_EQ(PhaseAngle(0), 0.0f);
  EXPECT_EQ(PhaseAngle(12), 0.0f);
}

#if LUMEN_HAVE_ERFA
// The 1900-epoch series against IAU 1982 GMST, with UT1 = our Julian day less our Delta-T,
// 1800-2100 at varied times of day. Delta-T is taken off as days from a sidereal count, which
// leaves 0.27% of it: measured 0.0026 degrees (0.63 s of time) at most; allowed 0.003.
TEST(SiderealReference, GreenwichSiderealTimeMatchesErfaGmst82) {
  double worst = 0;
  for (int y = 1800; y <= 2100; y += 3) {
    SetSimulationDate(y, 1 + (y % 12), 1 + (y % 28));
    state.timeTicks += (y * 37) % 2400;
    const double jd = CurrentJulianDay();
    const float D = static_cast<float>(ConvertDate(jd));
    const double ut1 = jd - DeltaT(D);
    const double gmst = eraGmst82(ut1, 0) * 180 / kPi;
    worst = std::fmax(worst, std::fabs(WrapDegrees(LocalSiderealTime(0) - gmst)));
  }
  EXPECT_LT(worst, 0.003);
}

// The obliquity against IAU 1980, 1800-2100: measured 0.075 arcsec, allowed 0.1.
TEST(SiderealReference, ObliquityMatchesErfaObl80) {
  double worst = 0;
  for (double jd = 2378496.5; jd <= 2488069.5; jd += 365.25) {
    ComputeObliquity((jd - 2415020.0) / 36525);
    worst = std::fmax(worst, std::fabs(ObliquityDegrees() - eraObl80(jd, 0) * 180 / kPi) * 3600);
  }
  EXPECT_LT(worst, 0.1);  // arcseconds
}

// The linear rate against the IAU 2006 general precession in longitude: 1800-2100 the
// quadratic term makes up to 5.2 arcsec (measured); allowed 6.
TEST(SiderealReference, PrecessionMatchesErfaWithinItsLinearTerm) {
  double worst = 0;
  for (int y = 1800; y <= 2100; y += 5) {
    SetSimulationDate(y, 1, 1);
    const double jd = ConvertDate(0);
    double eps0, psia, oma, bpa, bqa, pia, bpia, epsa, chia, za, zetaa, thetaa, pa, gam, phi, psi;
    eraP06e(jd, 0, &eps0, &psia, &oma, &bpa, &bqa, &pia, &bpia, &epsa, &chia, &za, &zetaa,
            &thetaa, &pa, &gam, &phi, &psi);
    worst = std::fmax(worst, std::fabs(PrecessionSinceJ2000() - pa * 180 / kPi) * 3600);
  }
  EXPECT_LT(worst, 6.0);
}

// Ecliptic to equatorial against a plain rotation by the same obliquity: the single-precision
// arctangent limits agreement: measured 2.3e-5 degrees; allowed 3e-5.
TEST(SiderealReference, EclipticToEquatorialMatchesARotation) {
  RaDec e{};
  ComputeObliquity(0.91);
  const double eps = std::atan2(obliquity.sinObliquity, obliquity.cosObliquity);
  double worst = 0;
  for (int l = 0; l < 360; l += 11) {
    for (int b = -80; b <= 80; b += 10) {
      double p[3], q[3], r[3][3];
      eraS2c(l * kPi / 180, b * kPi / 180, p);
      eraIr(r);
      eraRx(-eps, r);
      eraRxp(r, p, q);
      double ra, dec;
      eraC2s(q, &ra, &dec);
      e = EclipticToEquatorial(static_cast<float>(l / 57.29578), static_cast<float>(b / 57.29578));
      worst = std::fmax(worst, std::fabs(WrapDegrees(e.ra - eraAnp(ra) * 180 / kPi)) *
                                   std::cos(dec));
      worst = std::fmax(worst, std::fabs(e.dec - dec * 180 / kPi));
    }
  }
  EXPECT_LT(worst, 3e-5);
}
#else
TEST(SiderealReference, SkippedWithoutErfa) {
  GTEST_SKIP() << "built with -DLUMEN_REFERENCE_TESTS=OFF: no ERFA to compare with";
}
#endif
}  // namespace
