#include "textscreens/object_status.h"

#include <gtest/gtest.h>

#include <cmath>

#include "astro/calendar.h"
#include "astro/sidereal.h"
#include "files/files_fixture.h"
#include "textscreens/table_text.h"

#if LUMEN_HAVE_ERFA
#include <erfa.h>
#endif

namespace {

using filestest::AddLine;
using filestest::ShippedLine;
using filestest::WithoutEpoch;
using filestest::StartAt;

constexpr double kDeg = 57.29577951308232;

TEST(ObjectStatus, EachBodysEpoch) {
  StartAt(1994, 7, 1);
  AddLine(ShippedLine("COMETS.CMT", "SL9-A"), true);
  AddLine(WithoutEpoch(ShippedLine("COMETS.CMT", "Encke")), true);
  EXPECT_EQ(EpochText(1), "epoch 1994.0508");
  EXPECT_EQ(EpochText(2), "no epoch");
}

TEST(ObjectStatus, OsculatingOrbitOfAFreshBodyIsItsOwnOrbit) {
  StartAt(1986, 2, 9);
  // Without their epochs: the table's own orbit against the elements, not the planets' pulls.
  AddLine(WithoutEpoch(ShippedLine("COMETS.CMT", "Halley")), true);
  AddLine(WithoutEpoch(ShippedLine("ASTEROID.AST", "Vesta")), false);
  PrepareObjectStatus();
  const OsculatingElements halley = OsculatingOrbit(1), vesta = OsculatingOrbit(2);
  EXPECT_NEAR(halley.q / kUnitsPerAu, 0.5871, 2e-4);
  EXPECT_NEAR(halley.e, 0.96728, 2e-4);
  // The period's constant, 87.7348 steps of a day a year, makes it 0.08 % shorter than
  // Kepler's 76.01 years.
  EXPECT_NEAR(halley.period, 76.01, 0.1);
  EXPECT_NEAR(vesta.q / kUnitsPerAu, 2.361987 * (1 - 0.0884019), 2e-4);
  EXPECT_NEAR(vesta.period, 3.63, 0.01);
  // An open orbit: e shown as 1.0, no period.
  state.minorVX[1] *= 1.5;
  state.minorVY[1] *= 1.5;
  state.minorVZ[1] *= 1.5;
  const OsculatingElements open = OsculatingOrbit(1);
  EXPECT_EQ(open.e, 1.0);
  EXPECT_EQ(open.period, 0.0);
  const std::string row = ObjectStatusRow(1);
  EXPECT_EQ(row.substr(0, 7), "CHalley");
  EXPECT_NE(row.find("\xB3" "1.0\xB3" "   NA \xB3"), std::string::npos) << row;
}

#if LUMEN_HAVE_ERFA
// The table's distances and places against ERFA: the Earth from eraEpv00, the body from its
// elements by our own two-body solution, the direction carried from J2000 to the equator of
// date by eraPmat06. The table keeps the Earth in the ecliptic and does without light time
// and aberration: allowed 0.3 degrees and 0.01 au.
TEST(ObjectStatus, PlacesAndDistancesAgainstErfa) {
  const struct {
    const char* file;
    const char* name;
    bool comet;
    int year, month, day;
  } cases[] = {{"COMETS.CMT", "Halley", true, 1986, 2, 9},
               {"COMETS.CMT", "Halley", true, 1986, 4, 11},
               {"ASTEROID.AST", "Vesta", false, 2007, 5, 30},
               {"ASTEROID.AST", "Apophis", false, 2029, 4, 1}};
  for (const auto& c : cases) {
    StartAt(c.year, c.month, c.day);
    // Osculating at the date (no epoch), as the reference's two-body solution takes them.
    ASSERT_EQ(AddLine(WithoutEpoch(ShippedLine(c.file, c.name)), c.comet), 1);
    PrepareObjectStatus();
    const SmallBodyPlaceResult place = SmallBodyPlace(1);

    const double jd = ConvertDate(0);
    double pvh[2][3], pvb[2][3];
    eraEpv00(jd, 0.0, pvh, pvb);  // Earth, heliocentric, ICRS (equatorial J2000), au
    // The body's heliocentric J2000 ecliptic position from the simulator's record by Kepler.
    const MinorElementRecord& r = state.minorElements[1];
    const double e = r.e, a = c.comet ? r.qOrA / (1 - e) : r.qOrA;
    const double T = static_cast<double>(r.perihelionA) + r.perihelionB;
    const double M = 0.9856076686 / (a * std::sqrt(a)) * (jd - T) / kDeg;
    double E = M;
    for (int k = 0; k < 100; ++k) E -= (E - e * std::sin(E) - M) / (1 - e * std::cos(E));
    const double xv = a * (std::cos(E) - e), yv = a * std::sqrt(1 - e * e) * std::sin(E);
    const double u = std::atan2(yv, xv) + r.peri / kDeg, O = r.node / kDeg, inc = r.i / kDeg, rr = std::hypot(xv, yv);
    const double ex = rr * (std::cos(O) * std::cos(u) - std::sin(O) * std::sin(u) * std::cos(inc));
    const double ey = rr * (std::sin(O) * std::cos(u) + std::cos(O) * std::sin(u) * std::cos(inc));
    const double ez = rr * std::sin(u) * std::sin(inc);
    const double eps0 = 84381.406 / 3600 / kDeg;
    const double body[3] = {ex, ey * std::cos(eps0) - ez * std::sin(eps0), ey * std::sin(eps0) + ez * std::cos(eps0)};
    double geo[3] = {body[0] - pvh[0][0], body[1] - pvh[0][1], body[2] - pvh[0][2]};
    double rp[3][3], ofDate[3];
    eraPmat06(jd, 0.0, rp);
    eraRxp(rp, geo, ofDate);
    double ra = 0, dec = 0;
    eraC2s(ofDate, &ra, &dec);
    const double delta = eraPm(geo);
    const double raDeg = eraAnp(ra) * kDeg, decDeg = dec * kDeg;
    double dRa = place.ra - raDeg;
    dRa -= 360 * std::nearbyint(dRa / 360);
    std::printf("%s %d-%02d-%02d: RA %.3f dec %.3f delta %.4f; ERFA %.3f %.3f %.4f\n", c.name, c.year, c.month, c.day,
                place.ra, place.dec, place.earthDistance, raDeg, decDeg, delta);
    EXPECT_LT(std::fabs(dRa) * std::cos(dec), 0.3) << c.name;
    EXPECT_NEAR(place.dec, decDeg, 0.3) << c.name;
    EXPECT_NEAR(place.earthDistance, delta, 0.01) << c.name;
    EXPECT_NEAR(place.sunDistance, rr, 0.002) << c.name;
  }
}
#endif

}  // namespace
