#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "astro/apparent.h"
#include "astro/astro_test_support.h"
#include "astro/calendar.h"
#include "astro/elements.h"
#include "astro/precise_planets.h"
#include "screen/text_output.h"
#include "state/state.h"
#include "textscreens/julian_calculator.h"
#include "textscreens/planet_table.h"
#include "textscreens/table_text.h"

#if LUMEN_HAVE_LIBNOVA
#include <libnova/libnova.h>
#endif
#if LUMEN_HAVE_ERFA
#include <erfa.h>
#endif

namespace {

constexpr double kPi = 3.14159265358979323846;

double WrapDegrees(double d) {
  d = std::fmod(d, 360.0);
  if (d > 180) d -= 360;
  if (d < -180) d += 360;
  return d;
}

// The simulation started on the date: its planets stand where their elements put them.
void StartOn(int year, int month, int day) {
  SetSimulationDate(year, month, day);
  ComputePlanetElements(1, 9);
  for (int k = 1; k <= kPlanetCount; ++k) {
    PlanetState(k);
    state.planetOn[k] = true;
  }
}

TEST(PlanetTable, EarthRowHasZerosAndTheLongitudesAgreeAtTheStart) {
  StartOn(1991, 1, 1);
  for (int k = 1; k <= kPlanetCount; ++k) {
    const PlanetRow row = PlanetTableRow(k);
    EXPECT_NEAR(WrapDegrees(row.calcLongitude - row.simulLongitude), 0.0, 1e-6) << k;
    EXPECT_GT(row.sunDistance, 0.3) << k;
  }
  const PlanetRow earth = PlanetTableRow(3);
  EXPECT_EQ(earth.earthDistance, 0.0);
  EXPECT_EQ(earth.rightAscension, 0.0);
  EXPECT_EQ(earth.declination, 0.0);
  EXPECT_EQ(earth.magnitude, 0.0);
  EXPECT_NEAR(earth.sunDistance, 0.9833, 0.0002);   // near perihelion in early January
}

TEST(PlanetTable, SimulColumnFollowsTheSimulationNotTheElements) {
  StartOn(1991, 1, 1);
  state.planetX[4] = -state.planetX[4];
  state.planetY[4] = -state.planetY[4];
  const PlanetRow mars = PlanetTableRow(4);
  EXPECT_NEAR(std::fabs(WrapDegrees(mars.calcLongitude - mars.simulLongitude)), 180.0, 1e-5);
}

#if LUMEN_HAVE_LIBNOVA && LUMEN_HAVE_ERFA

// Right ascension, declination and both distances against VSOP87 (libnova) turned to the mean
// equator and equinox of date (ERFA), geometric, no light time, like the table. The table
// works from mean elements: the bounds are what those allow (elements test: heliocentric
// longitude 0.01 deg for Mercury and Venus, 0.011 for the Earth, 0.03 for Mars, 0.0012 for
// the outer planets inside 1980-2004 where the fits apply, but latitude 0.01 to 0.05 deg and
// distance 0.007 to 0.07 au; 3 deg for Pluto), seen from the Earth at the planet's distance,
// with room for the table's Earth taken in the ecliptic.
TEST(PlanetReference, TableAgainstVsop87) {
  typedef void (*Helio)(double, ln_helio_posn*);
  const Helio helio[10] = {nullptr, ln_get_mercury_helio_coords, ln_get_venus_helio_coords,
                           ln_get_earth_helio_coords, ln_get_mars_helio_coords,
                           ln_get_jupiter_helio_coords, ln_get_saturn_helio_coords,
                           ln_get_uranus_helio_coords, ln_get_neptune_helio_coords,
                           ln_get_pluto_helio_coords};
  struct Bound {
    double angle, au;   // degrees on the sky; au of both distances
  };
  const Bound bound[10] = {{},           {0.05, 0.0005}, {0.05, 0.0005}, {0, 0.0005},  {0.08, 0.001},
                           {0.02, 0.01}, {0.06, 0.05},   {0.03, 0.07},   {0.03, 0.07}, {3.5, 0.6}};
  const int dates[][3] = {{1991, 1, 1}, {1991, 4, 11}, {1985, 7, 20}, {1999, 8, 11}, {2003, 11, 30}};
  double worst[10][2] = {};
  for (const auto& d : dates) {
    StartOn(d[0], d[1], d[2]);
    const double jd = CurrentJulianDay();
    double pm[3][3];
    eraPmat06(jd, 0, pm);
    const double e0 = eraObl06(2451545.0, 0);
    auto equatorOfDate = [&](const ln_helio_posn& p, double out[3]) {
      const double L = p.L * kPi / 180, B = p.B * kPi / 180;
      const double ecl[3] = {p.R * std::cos(B) * std::cos(L), p.R * std::cos(B) * std::sin(L), p.R * std::sin(B)};
      double equ[3] = {ecl[0], ecl[1] * std::cos(e0) - ecl[2] * std::sin(e0),
                             ecl[1] * std::sin(e0) + ecl[2] * std::cos(e0)};
      eraRxp(pm, equ, out);
    };
    ln_helio_posn earthHelio;
    helio[3](jd, &earthHelio);
    double earth[3];
    equatorOfDate(earthHelio, earth);
    for (int k = 1; k <= kPlanetCount; ++k) {
      const PlanetRow row = PlanetTableRow(k);
      ln_helio_posn p;
      helio[k](jd, &p);
      EXPECT_NEAR(row.sunDistance, p.R, bound[k].au) << "Sun distance of planet " << k << " on " << d[0];
      if (k == 3) continue;
      double planet[3], geo[3];
      equatorOfDate(p, planet);
      for (int c = 0; c < 3; ++c) geo[c] = planet[c] - earth[c];
      double ra = 0, dec = 0;
      eraC2s(geo, &ra, &dec);
      const double delta = eraPm(geo);
      const double dRa = WrapDegrees(row.rightAscension - eraAnp(ra) * 180 / kPi) * std::cos(dec);
      const double dDec = row.declination - dec * 180 / kPi;
      const double sky = std::hypot(dRa, dDec);
      worst[k][0] = std::fmax(worst[k][0], sky);
      worst[k][1] = std::fmax(worst[k][1], std::fabs(row.earthDistance - delta));
      EXPECT_LT(sky, bound[k].angle) << "place of planet " << k << " on " << d[0] << "-" << d[1] << "-" << d[2];
      EXPECT_NEAR(row.earthDistance, delta, bound[k].au) << "Earth distance of planet " << k << " on " << d[0];
    }
  }
  for (int k = 1; k <= kPlanetCount; ++k)
    if (k != 3) RecordProperty("planet" + std::to_string(k), std::to_string(worst[k][0]) + " deg " + std::to_string(worst[k][1]) + " au");
}

// With the planets from the theory the table's element positions are the simulation's own:
// "(calc)" and "(simul)" agree at the start, and the place is the theory's.
TEST(PlanetReference, PreciseTableAgainstVsop87) {
  precise.precisePlanets = true;
  StartOn(1991, 1, 1);
  for (int k = 1; k <= kPlanetCount; ++k) {
    const PlanetRow row = PlanetTableRow(k);
    EXPECT_NEAR(WrapDegrees(row.calcLongitude - row.simulLongitude), 0.0, 1e-5) << k;
    ln_helio_posn p;
    const double jd = CurrentJulianDay();
    typedef void (*Helio)(double, ln_helio_posn*);
    const Helio helio[10] = {nullptr, ln_get_mercury_helio_coords, ln_get_venus_helio_coords,
                             ln_get_earth_helio_coords, ln_get_mars_helio_coords,
                             ln_get_jupiter_helio_coords, ln_get_saturn_helio_coords,
                             ln_get_uranus_helio_coords, ln_get_neptune_helio_coords,
                             ln_get_pluto_helio_coords};
    helio[k](jd, &p);
    // The simulator's Earth is the Earth-Moon barycentre, 4700 km (3e-5 au) from the Earth.
    EXPECT_NEAR(row.sunDistance, p.R, k == 3 ? 5e-5 : 1e-5) << k;
  }
  precise.precisePlanets = false;
}

// In the precise mode the table shows the apparent places, and a minor body standing where
// Jupiter stands, moving as it moves, is seen where Jupiter is seen (its light time and the
// frame of its state taken the same way).
TEST(PlanetReference, PreciseTableShowsTheApparentPlaces) {
  precise.precisePlanets = true;
  StartOn(1991, 7, 11);
  const double jd = CurrentJulianDay();
  for (int k = 1; k <= kPlanetCount; ++k) {
    if (k == 3) continue;
    const PlanetRow row = PlanetTableRow(k);
    const ApparentPlace a = ApparentPlaceOf(k, jd, {});
    EXPECT_NEAR(WrapDegrees(row.rightAscension - a.ra) * std::cos(a.dec * kPi / 180), 0.0, 0.3 / 3600) << k;
    EXPECT_NEAR(row.declination, a.dec, 0.3 / 3600) << k;
    EXPECT_NEAR(row.earthDistance, a.distance, 1e-9 * a.distance) << k;
  }
  state.minorX[1] = state.planetX[5], state.minorY[1] = state.planetY[5], state.minorZ[1] = state.planetZ[5];
  state.minorVX[1] = state.planetVX[5], state.minorVY[1] = state.planetVY[5], state.minorVZ[1] = state.planetVZ[5];
  const GeocentricPlaceResult minor = ApparentMinorPlace(1);
  const ApparentPlace jupiter = ApparentPlaceOf(5, jd, {});
  EXPECT_NEAR(WrapDegrees(minor.place.ra - jupiter.ra) * std::cos(jupiter.dec * kPi / 180), 0.0, 1.0 / 3600);
  EXPECT_NEAR(minor.place.dec, jupiter.dec, 1.0 / 3600);
  EXPECT_NEAR(minor.distance / kUnitsPerAu, jupiter.distance, 1e-5);
  precise.precisePlanets = false;
}

#endif

struct SwitchCase {
  uint8_t selected;
  int first;
  int from, direction, next;
};

TEST(PlanetSwitch, SkipsThePlanetTheViewIsCentredOn) {
  const SwitchCase cases[] = {
      {0, 1, 1, -1, 9}, {0, 1, 9, +1, 1},   // nothing centred: plain wrapping
      {1, 2, 2, -1, 9}, {1, 2, 9, +1, 2},   // centred on Mercury: starts on Venus, Pluto -> Venus
      {9, 1, 8, +1, 1}, {9, 1, 1, -1, 8},   // centred on Pluto
      {5, 1, 4, +1, 6}, {5, 1, 6, -1, 4},
  };
  for (const SwitchCase& c : cases) {
    state.selectedPlanet = c.selected;
    EXPECT_EQ(FirstSwitchPlanet(), c.first) << int(c.selected);
    EXPECT_EQ(NextSwitchPlanet(c.from, c.direction), c.next) << int(c.selected) << " from " << c.from;
  }
  state.selectedPlanet = 0;
}

// The calculator shows what ConvertDate gives, date -> Julian day -> date comes back to the
// date, across the calendar switch of October 1582 and in negative years (from -4680 on, the
// first year whose Julian days reach 10000: smaller values are read as dates).
TEST(JulianCalculator, RoundTripsThroughConvertDate) {
  SetSimulationDate(1991, 1, 1);
  const double dates[] = {1991.0615, 1582.1004, 1582.1015, 1600.0229, 1900.0301, -44.0315,
                          -4680.0301, 0.0101,   2000.0101, 9999.0615, 1.0101};
  for (double date : dates) {
    const double jd = ConvertDate(date);
    std::string shown;
    ASSERT_EQ(JulianResultText(FormatReal(date, 0, 4), shown), JulianEntry::kResult) << date;
    EXPECT_EQ(shown, FormatReal(jd, 10, 1)) << date;
    const std::string typed = FormatReal(jd, 0, 6);
    ASSERT_EQ(JulianResultText(typed, shown), JulianEntry::kResult) << date;
    EXPECT_EQ(shown, FormatReal(ConvertDate(std::stod(typed)), 10, 5)) << date;
    EXPECT_NEAR(ConvertDate(jd), date, 1e-6) << date;
  }
  // Ten days dropped in October 1582: the 4th (Julian) and the 15th (Gregorian) are one day apart.
  EXPECT_NEAR(ConvertDate(1582.1015) - ConvertDate(1582.1004), 1.0, 1e-9);
  std::string shown;
  ASSERT_EQ(JulianResultText("1991.0615", shown), JulianEntry::kResult);
  EXPECT_EQ(shown, " 2448422.5");
  ASSERT_EQ(JulianResultText("2448422.5", shown), JulianEntry::kResult);
  EXPECT_EQ(shown, "1991.06150");
  ASSERT_EQ(JulianResultText("2448422.7", shown), JulianEntry::kResult);   // nine characters, as the field holds
  EXPECT_EQ(shown, "1991.06152");
}

// Only values above 10000 are Julian days; 10000 itself is a date number of the year 10000, and
// a Julian day whose date would be 10000 or later (which reads back as a Julian day) is refused
// like that date, the shown line unchanged.
TEST(JulianCalculator, TheDateAndJulianDayBoundary) {
  SetSimulationDate(1991, 1, 1);
  struct Case {
    const char* entry;
    JulianEntry outcome;
    const char* shown;
  } cases[] = {
      {"10000", JulianEntry::kBeyondYear9999, "kept"},
      {"10000.0", JulianEntry::kBeyondYear9999, "kept"},
      {"10000.5", JulianEntry::kResult, nullptr},         // a Julian day: a date of -4685
      {"9999.1231", JulianEntry::kResult, " 5373485.8"},   // the last date (Delta-T is 2.3 days)
      {"5373483.5", JulianEntry::kResult, "9999.12287"},
      {"5373484.5", JulianEntry::kBeyondYear9999, "kept"},  // would be 10000.00987
      {"9999999", JulianEntry::kBeyondYear9999, "kept"},
  };
  for (const Case& c : cases) {
    std::string shown = "kept";
    EXPECT_EQ(JulianResultText(c.entry, shown), c.outcome) << c.entry;
    if (c.shown) {
      EXPECT_EQ(shown, c.shown) << c.entry;
    } else {
      EXPECT_EQ(shown, FormatReal(ConvertDate(std::stod(c.entry)), 10, 5)) << c.entry;
      EXPECT_LT(std::stod(shown), -4684.0) << c.entry;
    }
  }
}

TEST(JulianCalculator, ZeroIsTheSimulationDateAtMidnightOfTheSiteZone) {
  SetSimulationDate(1991, 6, 15);
  struct ZoneCase {
    int16_t longitudeTenths;
    int8_t daylightSaving;
    double hours;   // local midnight is this many hours before 0h UT
  };
  const ZoneCase cases[] = {{0, 0, 0}, {900, 0, 6}, {-1200, 0, -8}, {75, 0, 0}, {225, 0, 2}, {0, 1, 1}};
  const double midnightUt = ConvertDate(1991.0615);
  for (const ZoneCase& c : cases) {
    state.siteLongitude = c.longitudeTenths;
    state.daylightSaving = c.daylightSaving;
    std::string shown;
    ASSERT_EQ(JulianResultText("0", shown), JulianEntry::kResult);
    EXPECT_EQ(shown, FormatReal(ConvertDate(0), 10, 1));
    EXPECT_NEAR(ConvertDate(0), midnightUt - c.hours / 24, 1e-9) << c.longitudeTenths;
  }
  state.siteLongitude = 0;
  state.daylightSaving = 0;
}

TEST(JulianCalculator, WhatIsNotANumberIsRefused) {
  std::string shown = "kept";
  for (const char* entry : {"", "x", "1991.06x", "--1", "1e999", " "}) {
    EXPECT_EQ(JulianResultText(entry, shown), JulianEntry::kNotANumber) << entry;
    EXPECT_EQ(shown, "kept");
  }
  EXPECT_EQ(JulianResultText(" 1991.0615 ", shown), JulianEntry::kResult);
}

}  // namespace
