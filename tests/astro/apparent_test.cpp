// The apparent places of the precise mode against PyEphem's, read from the tables that
// tools/apparent_reference/make_reference.py wrote (so the tests need no PyEphem).
#include "astro/apparent.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "astro/delta_t.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

struct Reference {
  double utJd, deltaT;
  std::string site, body;
  double raHours, dec, dist;
};

std::vector<Reference> ReadPlaces() {
  std::vector<Reference> rows;
  std::ifstream in(LUMEN_SOURCE_DIR "/tests/fixtures/apparent/places.txt");
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream s(line);
    Reference r;
    s >> r.utJd >> r.deltaT >> r.site >> r.body >> r.raHours >> r.dec >> r.dist;
    rows.push_back(r);
  }
  return rows;
}

int BodyNumber(const std::string& name) {
  static const std::map<std::string, int> numbers = {
      {"Sun", 0},     {"Moon", kApparentMoon}, {"Mercury", 1}, {"Venus", 2},   {"Mars", 4},
      {"Jupiter", 5}, {"Saturn", 6},           {"Uranus", 7},  {"Neptune", 8}, {"Pluto", 9}};
  return numbers.at(name);
}

ObserverSite SiteOf(const std::string& text) {
  ObserverSite site;
  if (text == "geo") return site;
  site.onSurface = true;
  std::sscanf(text.c_str(), "%lf,%lf", &site.latitude, &site.longitude);
  return site;
}

// Angle between two places, arcseconds.
double Arcsec(double ra1, double dec1, double ra2, double dec2) {
  ApparentPlace a, b;
  a.ra = ra1, a.dec = dec1, b.ra = ra2, b.dec = dec2;
  return SeparationDegrees(a, b) * 3600.0;
}

// The places at PyEphem's own instant in dynamical time: what is compared is the places,
// the two Delta-T are compared apart.
TEST(ApparentPlaces, AgreeWithPyEphemFrom1900To2100) {
  const std::vector<Reference> rows = ReadPlaces();
  ASSERT_GE(rows.size(), 41u * 10u);
  // Arcseconds: the goals, geocentric and from a site.
  const std::map<std::string, double> geoTolerance = {
      {"Sun", 1.0}, {"Moon", 10.0}, {"Pluto", 30.0}};
  std::map<std::string, double> worst;
  for (const Reference& r : rows) {
    const ObserverSite site = SiteOf(r.site);
    const ApparentPlace p = ApparentPlaceOf(BodyNumber(r.body), r.utJd + r.deltaT / 86400.0, site);
    const double off = Arcsec(p.ra, p.dec, r.raHours * 15.0, r.dec);
    const std::string key = (site.onSurface ? "topo " : "geo ") + r.body;
    worst[key] = std::max(worst[key], off);
    double tolerance = 2.0;
    if (geoTolerance.count(r.body)) tolerance = geoTolerance.at(r.body);
    if (site.onSurface && r.body == "Moon") tolerance = 15.0;
    EXPECT_LT(off, tolerance) << key << " at UT JD " << r.utJd;
    // PyEphem's distance is the body's at the instant, ours where the light left it: they
    // differ by the range rate times the light time (Mercury's up to 1.5e-4 au).
    // The two lunar theories differ by a steady 27 km.
    const double distTolerance = r.body == "Moon" ? 4e-7 : r.body == "Pluto" ? 3e-3 : 2e-4 + 2e-5 * r.dist;
    EXPECT_NEAR(p.distance, r.dist, distTolerance) << key << " at UT JD " << r.utJd;
  }
  for (const auto& [key, off] : worst) std::printf("  %-14s worst %.3f\"\n", key.c_str(), off);
}

}  // namespace

namespace {

double YearOf(double jd) { return 2000.0 + (jd - 2451545.0) / 365.25; }

// The observed Delta-T that PyEphem's table holds, up to the end of ours; beyond it the
// extrapolations part ways (PyEphem 225 s in 2100, this 213 s), as any two do.
TEST(ModernDeltaT, FollowsTheObservedValuesAndJoinsItsExtrapolationSmoothly) {
  int compared = 0;
  for (const Reference& r : ReadPlaces()) {
    const double year = YearOf(r.utJd);
    if (r.site != "geo" || r.body != "Sun" || year > 2025.0) continue;
    EXPECT_NEAR(ModernDeltaTSeconds(year), r.deltaT, 1.0) << "year " << year;
    ++compared;
  }
  EXPECT_GE(compared, 25);
  // No step where the pieces meet, and the long-term parabola of the far centuries.
  for (double edge : {1900.0, 1920.0, 1941.0, 1961.0, 1986.0, 2005.0, 2025.0, 2150.0})
    EXPECT_NEAR(ModernDeltaTSeconds(edge - 1e-6), ModernDeltaTSeconds(edge + 1e-6), 0.1) << edge;
  EXPECT_NEAR(ModernDeltaTSeconds(2100.0), 212.6, 1.0);
  EXPECT_NEAR(ModernDeltaTSeconds(3000.0), -20.0 + 32.0 * 11.8 * 11.8, 1e-6);
  EXPECT_GT(ModernDeltaTSeconds(-4680.0), 1e5);
}

struct SeparationCase {
  const char* name;
  int other;          // body closest to the Sun (or, opposite, to the antisolar point)
  bool opposite;
  double start;       // UT Julian day of the search's start, 4 h window
};

// The separation of the Sun and the other body (from the antisolar point when opposite),
// degrees, at the UT instant ut.
double SeparationAt(const SeparationCase& c, double ut, const ObserverSite& site) {
  const double jd = ut + ModernDeltaTSeconds(YearOf(ut)) / 86400.0;
  const ApparentPlace sun = ApparentPlaceOf(0, jd, site);
  const ApparentPlace other = ApparentPlaceOf(c.other, jd, site);
  const double s = SeparationDegrees(sun, other);
  return c.opposite ? 180.0 - s : s;
}

// The UT instant of least separation in [start, start + 4 h], to a second.
double LeastSeparation(const SeparationCase& c, const ObserverSite& site) {
  double best = c.start, bestSep = 1e9;
  for (int m = 0; m <= 240; ++m) {
    const double t = c.start + m / 1440.0, s = SeparationAt(c, t, site);
    if (s < bestSep) bestSep = s, best = t;
  }
  double lo = best - 1 / 1440.0, hi = best + 1 / 1440.0;
  const double g = (std::sqrt(5.0) - 1.0) / 2.0;
  while (hi - lo > 0.5 / 86400.0) {
    const double a = hi - g * (hi - lo), b = lo + g * (hi - lo);
    if (SeparationAt(c, a, site) < SeparationAt(c, b, site)) hi = b; else lo = a;
  }
  return (lo + hi) / 2.0;
}

// The instants of least separation in UT, with this program's own Delta-T, against PyEphem's:
// the eclipses of 1991 (also from Hawaii) and 1992 and the Venus transit of 2004.
TEST(ApparentPlaces, LeastSeparationsOfTwoEclipsesAndATransitAgreeWithPyEphem) {
  std::ifstream in(LUMEN_SOURCE_DIR "/tests/fixtures/apparent/separations.txt");
  std::map<std::string, double> reference;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream s(line);
    std::string name, site;
    double jd = 0, sep = 0;
    s >> name >> site >> jd >> sep;
    reference[name + " " + site] = jd;
  }
  ASSERT_EQ(reference.size(), 4u);
  ObserverSite hawaii;
  hawaii.onSurface = true, hawaii.latitude = 19.82, hawaii.longitude = -155.47;
  const struct {
    SeparationCase c;
    ObserverSite site;
    const char* key;
    double minutes;
  } cases[] = {
      {{"solar eclipse 1991", kApparentMoon, false, 2448449.20833}, {}, "solar1991 geo", 0.3},
      {{"solar eclipse 1991 from Hawaii", kApparentMoon, false, 2448449.16667}, hawaii, "solar1991 19.82,-155.47", 1.0},
      {{"lunar eclipse 1992", kApparentMoon, true, 2448966.375}, {}, "lunar1992 geo", 0.3},
      {{"Venus transit 2004", 2, false, 2453164.75}, {}, "venus2004 geo", 0.3},
  };
  for (const auto& k : cases) {
    ASSERT_TRUE(reference.count(k.key)) << k.key;
    const double t = LeastSeparation(k.c, k.site);
    const double off = (t - reference[k.key]) * 1440.0;
    std::printf("  %-32s %+.3f min\n", k.c.name, off);
    EXPECT_LT(std::fabs(off), k.minutes) << k.c.name;
  }
}

}  // namespace

#include "astro/calendar.h"
#include "astro/precise_planets.h"
#include "astro/sidereal.h"
#include "core/ephemeris_tool.h"
#include "sim/pace.h"
#include "state/state.h"

namespace {

// Right ascension and declination (degrees, mean equator of date) of a heliocentric position
// seen from the simulator's Earth.
void FromSimulatedEarth(const SeenPosition& p, double& ra, double& dec) {
  const double x = p.x - state.planetX[kEarth], y = p.y - state.planetY[kEarth], z = p.z - state.planetZ[kEarth];
  const double ye = y * obliquity.cosObliquity - z * obliquity.sinObliquity;
  const double ze = y * obliquity.sinObliquity + z * obliquity.cosObliquity;
  ra = std::atan2(ye, x) * 180.0 / kPi;
  if (ra < 0) ra += 360.0;
  dec = std::atan2(ze, std::hypot(x, ye)) * 180.0 / kPi;
}

// The sky views' places of the precise mode, formed from the simulation's own states, are
// the apparent places (on the mean equator the stars are drawn on); the geometric places from
// the barycentre are tens of arcseconds off. Outside the precise mode nothing moves.
TEST(SeenPositions, TheSkyViewsDrawThePlanetsWhereTheyAreSeen) {
  precise.precisePlanets = true;
  for (double jd : {2448449.3, 2453164.85, 2460686.25}) {
    StartPlanetsAt(jd, 7);
    state.skyMode = true;
    state.homePlanet = kEarth;
    InitialiseMoon();
    const double now = CurrentJulianDay();
    double worstGeometric = 0.0;
    for (int k : {0, 1, 2, 4, 5, 6, 7, 8, 9}) {
      double ra, dec, gra, gdec;
      FromSimulatedEarth(SeenPlanetPosition(k), ra, dec);
      const SeenPosition geometric = k == 0 ? SeenPosition{0, 0, 0}
                                            : SeenPosition{state.planetX[k], state.planetY[k], state.planetZ[k]};
      FromSimulatedEarth(geometric, gra, gdec);
      const ApparentPlace a = ApparentPlaceOnMeanEquator(k, now, {});
      const double off = Arcsec(ra, dec, a.ra, a.dec);
      worstGeometric = std::max(worstGeometric, Arcsec(gra, gdec, a.ra, a.dec));
      EXPECT_LT(off, k == 9 ? 25.0 : 2.0) << "body " << k << " at JD " << jd;
    }
    EXPECT_GT(worstGeometric, 20.0) << "at JD " << jd;
    // A minor body standing where Jupiter stands and moving with it is seen with it.
    state.minorX[1] = state.planetX[5], state.minorY[1] = state.planetY[5], state.minorZ[1] = state.planetZ[5];
    state.minorVX[1] = state.planetVX[5], state.minorVY[1] = state.planetVY[5], state.minorVZ[1] = state.planetVZ[5];
    const SeenPosition minor = SeenMinorPosition(1), jupiter = SeenPlanetPosition(5);
    EXPECT_NEAR(minor.x, jupiter.x, 1e-9);
    EXPECT_NEAR(minor.y, jupiter.y, 1e-9);
    EXPECT_NEAR(minor.z, jupiter.z, 1e-9);
  }
  const SeenPosition precise5 = SeenPlanetPosition(5);
  precise.precisePlanets = false;
  const SeenPosition plain = SeenPlanetPosition(5);
  EXPECT_EQ(plain.x, state.planetX[5]);
  EXPECT_EQ(plain.y, state.planetY[5]);
  EXPECT_EQ(plain.z, state.planetZ[5]);
  EXPECT_NE(precise5.x, plain.x);
  state.skyMode = false;
}

}  // namespace
