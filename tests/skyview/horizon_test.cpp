// The site's horizon system, checked against the sky view's own horizontal-to-equatorial rule.
#include "skyview/horizon.h"

#include <gtest/gtest.h>

#include <cmath>

#include "astro/civil_calendar.h"
#include "astro/sidereal.h"
#include "state/state.h"

namespace {

// Comparing by angle on the sphere avoids false differences in right ascension, which wraps at 360
// degrees and means little near a pole.
double AngleBetween(double ra1, double dec1, double ra2, double dec2) {
  const double r = M_PI / 180;
  const double c = std::sin(dec1 * r) * std::sin(dec2 * r) + std::cos(dec1 * r) * std::cos(dec2 * r) * std::cos((ra1 - ra2) * r);
  // Rounding can push the cosine just past 1, where acos would return NaN.
  return std::acos(std::fmin(1.0, std::fmax(-1.0, c))) / r;
}

TEST(Horizon, DirectionsAgreeWithHorizontalToEquatorial) {
  state.ticksPerDay = 2400;
  state.baseYear = 2027;
  state.month = 1;
  state.day = 3;
  CommitCalendarDate();
  // Sites are in tenths of a degree, so 515 is 51.5 north and 899 lies close to the pole.
  for (const auto& [lat, lon] : {std::pair{515, -1}, std::pair{-339, 1513}, std::pair{0, 900}, std::pair{899, 0}}) {
    state.siteLatitude = static_cast<int16_t>(lat);
    state.siteLongitude = static_cast<int16_t>(lon);
    const SiteHorizon h = SiteHorizonNow();
    for (double az = 0; az < 360; az += 45) {
      for (double alt : {0.0, 30.0, -20.0}) {
        double v[3];
        HorizonDirection(h, az, alt, v);
        // The ecliptic of date back to the equator of date.
        const double s = obliquity.sinObliquity, c = obliquity.cosObliquity;
        // A rotation about the x axis by the obliquity, which leaves x unchanged.
        const double x = v[0], y = v[1] * c - v[2] * s, z = v[1] * s + v[2] * c;
        const double ra = std::atan2(y, x) * 180 / M_PI, dec = std::asin(z) * 180 / M_PI;
        const RaDec want = HorizontalToEquatorial(static_cast<float>(az), static_cast<float>(alt));
        EXPECT_LT(AngleBetween(ra, dec, want.ra, want.dec), 0.05) << lat << "," << lon << " az " << az << " alt " << alt;
        // At altitude 0 rounding decides the side, so only clear cases are compared.
        if (alt != 0) { EXPECT_EQ(BelowHorizon(h, v[0], v[1], v[2]), alt < 0); }
      }
    }
  }
  // The site is global state, so the loop's last one, near the pole, is not left to later tests.
  state.siteLatitude = 510;
  state.siteLongitude = 0;
}

}  // namespace
