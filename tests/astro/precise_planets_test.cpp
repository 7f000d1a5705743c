#include "astro/precise_planets.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "astro/elements.h"
#include "core/ephemeris_tool.h"
#include "state/state.h"

#ifndef LUMEN_HAVE_ERFA
#error "the precise planets are checked against ERFA: install liberfa-dev"
#endif
#include <erfa.h>

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr const char* kNames[10] = {"",        "Mercury", "Venus",  "Earth",   "Mars",
                                    "Jupiter", "Saturn",  "Uranus", "Neptune", "Pluto"};

// Turns the precise mode on for one test and off again, whatever the test does.
class PrecisePlanets : public ::testing::Test {
 protected:
  void SetUp() override { precise.precisePlanets = true; }
  void TearDown() override { precise.precisePlanets = false; }
};

// ERFA's planetary theory, turned to the ecliptic and equinox of date, AU (for the Earth, as in
// the simulator, the Earth-Moon barycentre).
void ReferencePosition(int k, double jd, double out[3]) {
  double pv[2][3], rm[3][3];
  eraPlan94(jd, 0.0, k, pv);
  eraEcm06(jd, 0.0, rm);
  eraRxp(rm, pv[0], out);
}

// Angle between two directions, arcseconds.
double Separation(const double a[3], const double b[3]) {
  return eraSepp(const_cast<double*>(a), const_cast<double*>(b)) * 180.0 / kPi * 3600.0;
}

// The reference's own stated errors over 1800-2050 bound what can be shown: Jupiter to Uranus
// are known to it to tens of arcseconds and hundreds of thousands of km, the others better.
constexpr double kTolerance[9] = {0, 5, 5, 7, 20, 80, 90, 90, 15};     // arcseconds
constexpr double kRadiusTolerance[9] = {0, 1e-5, 1e-5, 1e-5, 6e-5, 6e-4, 2e-3, 5e-3, 2e-3};  // au

TEST_F(PrecisePlanets, AgreeWithAnIndependentTheoryFrom1900To2100) {
  const double dates[] = {2415020.5, 2430000.5, 2444239.5, 2451545.0, 2455000.5,
                          2461399.5, 2470000.5, 2480000.5, 2488069.5};
  for (double jd : dates) {
    for (int k = 1; k <= 8; ++k) {
      double r[3], v[3], ref[3];
      PrecisePlanetVector(k, jd, r, v);
      ReferencePosition(k, jd, ref);
      EXPECT_LT(Separation(r, ref), kTolerance[k]) << kNames[k] << " at JD " << jd;
      EXPECT_NEAR(std::sqrt(r[0] * r[0] + r[1] * r[1] + r[2] * r[2]) / kUnitsPerAu,
                  std::sqrt(ref[0] * ref[0] + ref[1] * ref[1] + ref[2] * ref[2]), kRadiusTolerance[k])
          << kNames[k] << " at JD " << jd;
    }
  }
}

// The Earth-Moon barycentre against ERFA's much finer Earth series (kilometres over the
// centuries) and its lunar theory: the comparison the planetary theory of the outer planets
// lacks, for the body every sky view is seen from.
TEST_F(PrecisePlanets, BarycentreAgreesWithAFineEarthSeries) {
  for (double jd : {2415020.5, 2444239.5, 2451545.0, 2461399.5, 2488069.5}) {
    double helio[2][3], bary[2][3], moon[2][3], rm[3][3], emb[3], ref[3], r[3], v[3];
    eraEpv00(jd, 0.0, helio, bary);
    eraMoon98(jd, 0.0, moon);
    for (int j = 0; j < 3; ++j) emb[j] = helio[0][j] + moon[0][j] / (1.0 + 81.30057);
    eraEcm06(jd, 0.0, rm);
    eraRxp(rm, emb, ref);
    PrecisePlanetVector(3, jd, r, v);
    EXPECT_LT(Separation(r, ref), 1.0) << "JD " << jd;
  }
}

// The osculating elements turn back into the theory's state through the simulator's own
// conversion: what the integration starts from is the theory, not an approximation of it.
TEST_F(PrecisePlanets, ElementsGiveBackTheStateOfTheTheory) {
  const double jd = StartPlanetsAt(2461399.5, 13);
  const double kmPerSecondToStep = 0.36 * state.previousStepSize;
  // The state from the elements as such: the stored velocities are then staggered for the step.
  for (int k = 1; k <= kPlanetCount; ++k) PlanetState(k);
  for (int k = 1; k <= kPlanetCount; ++k) {
    double r[3], v[3];
    PrecisePlanetVector(k, jd, r, v);
    const double p[3] = {state.planetX[k], state.planetY[k], state.planetZ[k]};
    const double rr = std::sqrt(r[0] * r[0] + r[1] * r[1] + r[2] * r[2]);
    const double vv = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    // The elements are singles: 1e-6 of the distance is a tenth of an arcsecond.
    const double bound = k == 3 ? 5e-6 : 1e-6;  // the Earth is held in the ecliptic
    const double vBound = 2e-5;
    EXPECT_NEAR(p[0], r[0], bound * rr) << kNames[k];
    EXPECT_NEAR(p[1], r[1], bound * rr) << kNames[k];
    EXPECT_NEAR(p[2], r[2], bound * rr) << kNames[k];
    EXPECT_NEAR(state.planetVX[k] / kmPerSecondToStep, v[0], vBound * vv) << kNames[k];
    EXPECT_NEAR(state.planetVY[k] / kmPerSecondToStep, v[1], vBound * vv) << kNames[k];
    EXPECT_NEAR(state.planetVZ[k] / kmPerSecondToStep, v[2], vBound * vv) << kNames[k];
  }
}

// The velocity against the motion of the reference theory over a day, in one fixed frame of
// date (its own velocity leaves out the perturbations' share, 0.2 % for the outer planets).
TEST_F(PrecisePlanets, VelocityAgreesWithTheReference) {
  const double jd = 2451545.0;
  double rm[3][3];
  eraEcm06(jd, 0.0, rm);
  for (int k = 1; k <= 8; ++k) {
    double r[3], v[3], before[2][3], after[2][3], motion[3], ref[3];
    PrecisePlanetVector(k, jd, r, v);
    eraPlan94(jd - 0.5, 0.0, k, before);
    eraPlan94(jd + 0.5, 0.0, k, after);
    for (int j = 0; j < 3; ++j) motion[j] = after[0][j] - before[0][j];
    eraRxp(rm, motion, ref);
    const double speed = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    double worst = 0;
    for (int j = 0; j < 3; ++j) worst = std::fmax(worst, std::fabs(v[j] - ref[j] * 149597870.7 / 86400.0));
    // The reference's own errors stay under a thousandth; a wrong unit, sign or frame does not.
    EXPECT_LT(worst / speed, 1e-3) << kNames[k];
  }
}

TEST_F(PrecisePlanets, EphemerisLinesShowTheTheory) {
  // Uranus tonight: the mean elements are off by close to a degree, the theory is not.
  double r[3], v[3];
  PrecisePlanetVector(7, 2461399.5, r, v);
  ComputePlanetElements(1, 9);
  precise.precisePlanets = false;
  StartPlanetsAt(2461399.5, 0);
  const double meanLon = elements.planetLongitude[7];
  precise.precisePlanets = true;
  StartPlanetsAt(2461399.5, 0);
  const double preciseLon = elements.planetLongitude[7];
  double ref[3];
  ReferencePosition(7, 2461399.5, ref);
  const double refLon = std::atan2(ref[1], ref[0]) * 180.0 / kPi + 360.0;
  EXPECT_NEAR(std::fmod(refLon, 360.0), preciseLon, 90.0 / 3600.0);
  EXPECT_GT(std::fabs(meanLon - preciseLon), 0.5);
}

std::string EphemerisLines(std::vector<std::string> args) {
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  EXPECT_EQ(RunEphemerisTool(static_cast<int>(argv.size()), argv.data(), out, err), 0);
  std::rewind(out);
  std::string text;
  for (int c; (c = std::fgetc(out)) != EOF;) text += static_cast<char>(c);
  std::fclose(out);
  std::fclose(err);
  return text;
}

// Without the flag the lines stay those of the mean elements to the last digit (the fixture was
// written before the precise mode existed); with it, the planets move, and the Moon with the
// instant only.
TEST(PreciseEphemeris, DefaultLinesUnchangedPreciseLinesDiffer) {
  precise.precisePlanets = false;
  std::ifstream fixture(LUMEN_SOURCE_DIR "/tests/fixtures/ephemeris_2026_1225.txt");
  std::stringstream expected;
  expected << fixture.rdbuf();
  ASSERT_FALSE(expected.str().empty());
  EXPECT_EQ(EphemerisLines({"2026.1225"}), expected.str());
  const std::string preciseLines = EphemerisLines({"2026.1225", "--precise"});
  precise.precisePlanets = false;
  EXPECT_NE(preciseLines, expected.str());
  EXPECT_NE(preciseLines.find("Uranus lon 64.0"), std::string::npos) << preciseLines;
  // The Moon keeps its lunar theory: only the instant the date stands for moves, by the
  // modern Delta-T (the Julian day line), and at that Julian day the default gives its line.
  const std::string jdLine = preciseLines.substr(3, preciseLines.find('\n') - 3);
  EXPECT_NE(jdLine, expected.str().substr(3, expected.str().find('\n') - 3));
  const std::string atThatDay = EphemerisLines({jdLine});
  const std::string moon = atThatDay.substr(atThatDay.find("Moon"));
  EXPECT_NE(preciseLines.find(moon), std::string::npos) << preciseLines << atThatDay;
}

}  // namespace
