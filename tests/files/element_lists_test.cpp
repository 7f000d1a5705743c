/*
 * Follows orbital elements from a line of text to a body that moves. ParseElementLine turns the
 * line into an ElementLine, AddMinorBody puts that into the next slot of the global state, and
 * StepBodies with AdvanceTicks then carries it along. The parser is checked alone and over the
 * shipped files, then the placing, removal and motion of bodies. Slots count from 1, so 0 stands
 * for no body. The state is shared by the tests, so those that add bodies call StartAt first.
 */
#include "files/element_lists.h"

#include <gtest/gtest.h>

#include <cmath>

#include "astro/calendar.h"
#include "astro/sidereal.h"
#include "core/main_loop.h"
#include "files/files_fixture.h"
#include "platform/sound.h"
#include "sim/integration.h"
#include "spaceview/space_view.h"

namespace {

using filestest::AddLine;
using filestest::ShippedLine;
using filestest::StartAt;

constexpr double kDeg = 57.29577951308232;

TEST(ElementLine, ParsesTheColumnsAndRefusesBadLines) {
  ElementLine line;
  std::string error;
  // The carriage return at the end, as left over from a CR LF file, must not become part of
  // altName, the last field here.
  ASSERT_EQ(ParseElementLine("Halley           0.5859781 0.96714291 162.26269  58.42008 111.33249  2446467.395317  5.50 1P/Halley\r",
                             line, error),
            LineKind::kBody);
  EXPECT_EQ(line.name, "Halley");
  EXPECT_EQ(line.altName, "1P/Halley");
  EXPECT_FLOAT_EQ(line.record.qOrA, 0.5859781f);
  EXPECT_FLOAT_EQ(line.record.node, 58.42008f);
  EXPECT_FLOAT_EQ(line.record.peri, 111.33249f);
  // The Julian day survives the singles: whole days and the fraction apart.
  EXPECT_EQ(line.record.perihelionA, 2446467.0f);
  // A single near 2.4 million has steps of a quarter day, so perihelionA holds only 2446467 and
  // perihelionB the 0.395317. The sum is formed in double, as a single would lose the fraction
  // again.
  EXPECT_NEAR(static_cast<double>(line.record.perihelionA) + line.record.perihelionB, 2446467.395317, 1e-6);

  // Many refused rows are the good Ceres line with one field changed, which ties the message to
  // that field. Limits are tried at their edge: e of exactly 1 is refused like 1.0000078, and 360
  // degrees is out of range. "nan" is refused although C's strtod reads it as a number.
  const struct {
    const char* text;
    LineKind kind;
    const char* error;
  } cases[] = {
      {"# a comment", LineKind::kComment, ""},
      {"   ", LineKind::kComment, ""},
      {"Ceres          2.77 0.0786 10.59 80.27 73.53 2459920.37 3.33", LineKind::kBody, ""},
      {"Short", LineKind::kError, "no elements after the name"},
      {"Toolongname1234 2.7 0.1 10 80 73 2459920 3", LineKind::kError, "name longer than 12 characters"},
      {"Ceres          2.77 0.0786 10.59 80.27 73.53", LineKind::kError, "too few elements"},
      {"Ceres          2.77 0.07x6 10.59 80.27 73.53 2459920.37 3.33", LineKind::kError, "not a number"},
      {"Ceres          nan 0.0786 10.59 80.27 73.53 2459920.37 3.33", LineKind::kError, "not a number"},
      {"Ceres          -2.77 0.0786 10.59 80.27 73.53 2459920.37 3.33", LineKind::kError, "q or a out of range"},
      {"Kohoutek       0.142 1.0000078 14.3 258.5 37.8 2442044.93 5.8", LineKind::kError, "e >= 1: open orbit not supported"},
      {"Parabola       0.5 1 14.3 258.5 37.8 2442044.93 5.8", LineKind::kError, "e >= 1: open orbit not supported"},
      {"Ceres          2.77 0.0786 190 80.27 73.53 2459920.37 3.33", LineKind::kError, "i out of range"},
      {"Ceres          2.77 0.0786 10.59 360 73.53 2459920.37 3.33", LineKind::kError, "angle out of range"},
      {"Ceres          2.77 0.0786 10.59 80.27 73.53 12345.6 3.33", LineKind::kError, "perihelion date out of range"},
      {"Ceres          2.77 0.0786 10.59 80.27 73.53 2459920.37 3.33 far-too-long-alt", LineKind::kError,
       "alternative name longer than 12 characters"},
      {"Ce\x01res          2.77 0.0786 10.59 80.27 73.53 2459920.37 3.33", LineKind::kError, "unprintable character"},
      // The epoch, last: after the alternative name or in its place.
      {"Ceres          2.77 0.0786 10.59 80.27 73.53 2459920.37 3.33 1 Ceres @2459800.5", LineKind::kBody, ""},
      {"Ceres          2.77 0.0786 10.59 80.27 73.53 2459920.37 3.33 @2459800.5", LineKind::kBody, ""},
      {"Ceres          2.77 0.0786 10.59 80.27 73.53 2459920.37 3.33 1@2459800.5", LineKind::kError,
       "epoch must follow a blank"},
      {"Ceres          2.77 0.0786 10.59 80.27 73.53 2459920.37 3.33 1 @soon", LineKind::kError, "epoch is not a number"},
      {"Ceres          2.77 0.0786 10.59 80.27 73.53 2459920.37 3.33 1 @", LineKind::kError, "epoch is not a number"},
      {"Ceres          2.77 0.0786 10.59 80.27 73.53 2459920.37 3.33 1 @1994.05", LineKind::kError,
       "epoch out of range (a Julian day)"},
      {"Ceres          2.77 0.0786 10.59 80.27 73.53 2459920.37 3.33 1 @9e9", LineKind::kError,
       "epoch out of range (a Julian day)"},
  };
  for (const auto& c : cases) {
    // Rows that parse expect an empty message, so the text left by the row before must not remain.
    error.clear();
    EXPECT_EQ(ParseElementLine(c.text, line, error), c.kind) << c.text;
    EXPECT_EQ(error, c.error) << c.text;
  }
}

TEST(ElementLine, TheEpochAndTheOrbitInDouble) {
  ElementLine line;
  std::string error;
  ASSERT_EQ(ParseElementLine("SL9-A           5.380563 0.2162092   6.0033 220.5377 354.8935 2449435.6032  0.00 "
                             "D/1993F2-A @2449480.5",
                             line, error),
            LineKind::kBody)
      << error;
  EXPECT_EQ(line.altName, "D/1993F2-A");
  EXPECT_EQ(line.orbit.epoch, 2449480.5);
  // The double keeps what the single loses.
  EXPECT_EQ(line.orbit.perihelion, 2449435.6032);
  EXPECT_EQ(line.orbit.qOrA, 5.380563);
  // The same ElementLine is filled again, so the epoch 2449480.5 and the name D/1993F2-A must both
  // be overwritten. An epoch of 0 means the line gave none.
  ASSERT_EQ(ParseElementLine("Ceres          2.77 0.0786 10.59 80.27 73.53 2459920.37 3.33 1", line, error),
            LineKind::kBody);
  EXPECT_EQ(line.orbit.epoch, 0.0);
  EXPECT_EQ(line.altName, "1");
}

TEST(ElementLine, EveryShippedLineIsABody) {
  for (const char* file : {"COMETS.CMT", "ASTEROID.AST"}) {
    std::FILE* f = std::fopen((filestest::fs::path(LUMEN_SOURCE_DIR) / "share" / file).c_str(), "rb");
    ASSERT_NE(f, nullptr) << file;
    std::string text, error;
    int bodies = 0;
    platform::ReadTextLine(f, text);  // the title
    while (platform::ReadTextLine(f, text)) {
      ElementLine line;
      const LineKind kind = ParseElementLine(text, line, error);
      EXPECT_NE(kind, LineKind::kError) << file << ": " << text << ": " << error;
      // Comment lines may occur but are not counted: the bool adds 1 for a body, 0 otherwise.
      bodies += kind == LineKind::kBody;
    }
    std::fclose(f);
    EXPECT_GE(bodies, 15) << file;
  }
}

// Heliocentric ecliptic longitude and latitude of the body, degrees.
void Place(int i, double& lon, double& lat) {
  const double x = state.minorX[i], y = state.minorY[i], z = state.minorZ[i];
  lon = std::atan2(y, x) * kDeg;
  if (lon < 0) lon += 360;
  lat = std::asin(z / std::sqrt(x * x + y * y + z * z)) * kDeg;
}

// The place from orbital elements at Julian day t by our own two-body solution.
void ReferencePlace(double q, double e, double i, double node, double peri, double T, double t, double& lon,
                    double& lat) {
  // Semi-major axis from the perihelion distance, so e must be below 1. For Halley it is 0.5871 /
  // 0.03272 = 17.94 au.
  const double a = q / (1 - e);
  // Mean anomaly in radians by Kepler's third law: the constant is the daily motion in degrees at
  // 1 au, divided by a to the power 1.5. At 17.94 au this leaves about 0.013 degrees a day, a
  // period of 76 years. Before perihelion M is negative.
  const double M = 0.9856076686 / (a * std::sqrt(a)) * (t - T) / kDeg;
  double E = M;
  // Newton's method on Kepler's equation E - e sin E = M, with a fixed 100 rounds in place of a
  // convergence test. The divisor is at least 1 - e, so a closed orbit keeps it above zero.
  for (int k = 0; k < 100; ++k) E -= (E - e * std::sin(E) - M) / (1 - e * std::cos(E));
  const double xv = a * (std::cos(E) - e), yv = a * std::sqrt(1 - e * e) * std::sin(E);
  const double v = std::atan2(yv, xv), r = std::hypot(xv, yv);
  const double u = v + peri / kDeg, O = node / kDeg, inc = i / kDeg;
  // Turns the orbit plane into the ecliptic: u runs from the ascending node, O is the node's
  // longitude and inc the tilt. At u = 0 the longitude is O and z is 0.
  const double x = r * (std::cos(O) * std::cos(u) - std::sin(O) * std::sin(u) * std::cos(inc));
  const double y = r * (std::sin(O) * std::cos(u) + std::cos(O) * std::sin(u) * std::cos(inc));
  const double z = r * std::sin(u) * std::sin(inc);
  lon = std::atan2(y, x) * kDeg;
  if (lon < 0) lon += 360;
  lat = std::asin(z / r) * kDeg;
}

TEST(Halley, StandsAtItsPublishedPlaceOnNinthFebruary1986AndItsToneSounds) {
  StartAt(1986, 2, 9);
  const int h = AddLine(ShippedLine("COMETS.CMT", "Halley"), true);
  ASSERT_EQ(h, 1);
  double lon = 0, lat = 0, refLon = 0, refLat = 0;
  Place(h, lon, lat);
  // The published orbit of the 1986 return (perihelion 1986 Feb 9.458 TT, q 0.5871 au,
  // e 0.9673, i 162.2422, node 58.1454, peri 111.8480, J2000), a solution other than the
  // shipped one, at 0h TT of 9 February.
  ReferencePlace(0.5871, 0.96728, 162.2422, 58.1454, 111.8480, 2446470.958, 2446470.5, refLon, refLat);
  // Carried to the equinox of date, the simulator's frame: -0.196 degrees in 1986.
  refLon += PrecessionSinceJ2000();
  EXPECT_NEAR(lon, refLon, 0.5);
  EXPECT_NEAR(lon, refLon, 0.05);  // the same orbit: only the singles of the record differ
  EXPECT_NEAR(lat, refLat, 0.5);
  std::printf("Halley on 1986 Feb 9.0: lon %.3f lat %.3f; reference lon %.3f lat %.3f\n", lon, lat, refLon, refLat);
  // Its distance at perihelion: 0.586 au.
  EXPECT_NEAR(std::sqrt(state.minorX[h] * state.minorX[h] + state.minorY[h] * state.minorY[h] +
                        state.minorZ[h] * state.minorZ[h]) / kUnitsPerAu, 0.5862, 0.003);

  // The perihelion tone (200 Hz) once, at the passage half a day on, and not before.
  integrator.minorActiveCount = 1;
  const int tonesBefore = platform::ToneCount();
  int toneStep = -1;
  const int perDay = state.ticksPerDay;
  for (int k = 0; k < 2 * perDay; ++k) {
    StepBodies(false);
    AdvanceTicks();
    // Keeps the first step at which the count has grown. The loop still runs through both days, so
    // a second tone would show in the count.
    if (toneStep < 0 && platform::ToneCount() != tonesBefore) toneStep = k;
  }
  ASSERT_GE(toneStep, 0) << "no tone";
  EXPECT_EQ(platform::LastToneFrequency(), integration::kPerihelionToneHz);
  EXPECT_EQ(platform::ToneCount(), tonesBefore + 1);
  // Steps over steps per day are days since 0h. Perihelion at 2446470.958 less the start at
  // 2446470.5 gives 0.458; the tolerance is a little over an hour.
  EXPECT_NEAR(static_cast<double>(toneStep) / perDay, 0.458, 0.05);
}

TEST(MinorBodies, RemovalKeepsEveryArrayInStep) {
  StartAt(1994, 7, 1);
  const char* names[] = {"Halley", "SL9-A", "SL9-B", "Encke"};
  for (const char* n : names) AddLine(ShippedLine("COMETS.CMT", n), true);
  AddLine(ShippedLine("ASTEROID.AST", "Vesta"), false);
  ASSERT_EQ(state.minorCount, 5);
  state.minorOn[3] = false;
  state.attachedBody = 4;
  state.sunGrazer = 5;
  for (int i = 1; i <= 5; ++i) {
    // Each slot gets its own values, 101 to 105 and 1 to 5, so an array that the removal leaves
    // behind shows a wrong number.
    spaceView.minorScreenX[i] = static_cast<int16_t>(100 + i);
    spaceView.dotUnderColour[i] = static_cast<uint8_t>(i);
  }
  const SimulationState before = state;
  bool keep[kMinorMax + 1]{};
  for (int i = 1; i <= 5; ++i) keep[i] = i != 1 && i != 2;  // remove the first two
  RemoveMinorBodies(keep);
  ASSERT_EQ(state.minorCount, 3);
  for (int to = 1; to <= 3; ++to) {
    // The bodies left close up in their old order: slot 3 goes to 1, 4 to 2 and 5 to 3.
    const int from = to + 2;
    EXPECT_EQ(state.minorX[to], before.minorX[from]);
    EXPECT_EQ(state.minorVZ[to], before.minorVZ[from]);
    EXPECT_EQ(state.minorOn[to], before.minorOn[from]);
    EXPECT_EQ(state.isComet[to], before.isComet[from]);
    EXPECT_EQ(state.minorElements[to].qOrA, before.minorElements[from].qOrA);
    EXPECT_EQ(state.minorName[to].length, before.minorName[from].length);
    EXPECT_EQ(state.minorAltName[to].chars, before.minorAltName[from].chars);
    EXPECT_EQ(state.minorLastR2[to], before.minorLastR2[from]);
    EXPECT_EQ(spaceView.minorScreenX[to], 100 + from);
    EXPECT_EQ(spaceView.dotUnderColour[to], from);
  }
  EXPECT_EQ(FindMinorBody("sl9-b"), 1);
  EXPECT_EQ(FindMinorBody("Halley"), 0);
  // Both fields hold slot numbers, so they must follow their body down: Encke from 4 to 2, Vesta
  // from 5 to 3.
  EXPECT_EQ(state.attachedBody, 2);
  EXPECT_EQ(state.sunGrazer, 3);
  EXPECT_FALSE(state.isComet[3]);
  EXPECT_EQ(state.minorX[4], 0.0);
  EXPECT_FALSE(state.minorOn[4]);
  // An attached body that is removed detaches.
  bool dropFirst[kMinorMax + 1]{false, false, true, true};
  state.attachedBody = 1;
  RemoveMinorBodies(dropFirst);
  EXPECT_EQ(state.attachedBody, 0);
  EXPECT_EQ(state.minorCount, 2);
}

TEST(MinorBodies, NoMoreThanTwenty) {
  StartAt(1991, 1, 1);
  for (int k = 1; k <= 20; ++k) EXPECT_EQ(AddLine(ShippedLine("ASTEROID.AST", "Ceres"), false), k);
  ElementLine line;
  std::string error;
  ParseElementLine(ShippedLine("ASTEROID.AST", "Vesta"), line, error);
  // A full table answers 0, which is no slot, and leaves the count as it was.
  EXPECT_EQ(AddMinorBody(line, false), 0);
  EXPECT_EQ(state.minorCount, 20);
}

}  // namespace

namespace {

// Days from the start until minor body 1 strikes planet 5, -1 when it does not within limit.
double DaysToJupiterImpact(double limitDays, double& closestRadii) {
  const int perDay = state.ticksPerDay;
  closestRadii = 1e9;
  for (int k = 0; k < perDay * limitDays; ++k) {
    StepBodies(false);
    AdvanceTicks();
    const double dx = state.minorX[1] - state.planetX[5], dy = state.minorY[1] - state.planetY[5],
                 dz = state.minorZ[1] - state.planetZ[5];
    closestRadii = std::min(closestRadii, std::sqrt(dx * dx + dy * dy + dz * dz) / bodyRadius[5]);
    // A strike shows as the body being switched off. The distance is taken before this check, so
    // closestRadii includes the last step.
    if (!state.minorOn[1]) return static_cast<double>(k) / perDay;
  }
  return -1;
}

TEST(ShoemakerLevy9, FragmentsLoadedAtTheirEpochStrikeJupiterInJuly1994) {
  // The fragments' elements are of 1994 May 1 (J2000): started then, they fall on Jupiter in
  // mid-July, A first and W about five and a half days later (observed: 16.8 and 22.3 July).
  const struct {
    const char* name;
    double observedJulyDay;
  } cases[] = {{"SL9-A", 16.84}, {"SL9-W", 22.33}};
  double julyDay[2]{};
  for (int c = 0; c < 2; ++c) {
    StartAt(1994, 5, 1);
    ASSERT_EQ(AddLine(ShippedLine("COMETS.CMT", cases[c].name), true), 1);
    double closest = 0;
    // 90 days from 1 May reach 30 July, past both observed dates. A miss gives -1, and closest
    // says by how much.
    const double days = DaysToJupiterImpact(90, closest);
    ASSERT_GT(days, 0) << cases[c].name << " misses Jupiter by " << closest << " radii";
    // Day 61 is July 1.0, not July 0, hence the added 1: 76.84 days give July 16.84.
    julyDay[c] = days + 1 - 61;  // 1 May + 61 days = 1 July
    std::printf("%s strikes Jupiter on July %.2f (observed %.2f)\n", cases[c].name, julyDay[c], cases[c].observedJulyDay);
    EXPECT_NEAR(julyDay[c], cases[c].observedJulyDay, 3.0) << cases[c].name;
  }
  // The interval of 5.49 days is held more tightly than the dates themselves, since an error
  // common to both fragments drops out of the difference.
  EXPECT_NEAR(julyDay[1] - julyDay[0], 22.33 - 16.84, 0.5);
}

}  // namespace
