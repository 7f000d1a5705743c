// Carrying comets and asteroids from their elements' epoch: against an independent
// integration of the same forces, Shoemaker-Levy 9's fragments against their observed impacts,
// and the instants of collisions.
#include "sim/carry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "astro/elements.h"
#include "astro/precise_planets.h"
#include "core/ephemeris_tool.h"
#include "files/element_lists.h"
#include "state/state.h"
#include "../files/files_fixture.h"

#ifdef LUMEN_HAVE_ERFA
#include <erfa.h>
#endif

namespace {

using filestest::ShippedLine;

// The precise theory for one test.
struct PreciseOn {
  bool saved = precise.precisePlanets;
  PreciseOn() { precise.precisePlanets = true; }
  ~PreciseOn() { precise.precisePlanets = saved; }
};

// The state as it was before the test.
class Carry : public ::testing::Test {
 protected:
  SimulationState saved = state;
  void TearDown() override { state = saved; }
};

// A shipped body in slot 1 with its orbit in double and its epoch.
CarryState StartOf(const std::string& file, const std::string& name, bool comet, double& epoch) {
  ElementLine line;
  std::string error;
  EXPECT_EQ(ParseElementLine(ShippedLine(file, name), line, error), LineKind::kBody) << error;
  state.minorOrbit[1] = line.orbit;
  state.isComet[1] = comet;
  epoch = line.orbit.epoch;
  CarryState s{};
  EXPECT_TRUE(MinorOrbitStateAt(1, epoch, s.x, s.v));
  return s;
}

double AngleArcmin(const double a[3], const double b[3]) {
  const double c[3] = {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
  const double dot = a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
  return std::atan2(std::sqrt(c[0] * c[0] + c[1] * c[1] + c[2] * c[2]), dot) * 180.0 / M_PI * 60.0;
}

#ifdef LUMEN_HAVE_ERFA

// The reference: Bulirsch-Stoer (modified midpoint steps extrapolated to zero step size) with
// its own step control, under the Sun and the planets of ERFA's eraPlan94 (with their pull on
// the Sun), Jupiter's oblateness as the carry takes it. Units and frame as the carry's.
struct Reference {
  static constexpr double kAuKm = 149597870.7;
  double pole[3];
  Reference() { JupiterPoleJ2000(pole); }

  static void Planet(int k, double jd, double out[3]) {
    double pv[2][3];
    eraPlan94(jd, 0.0, k, pv);
    const double e = 23.4392911 * M_PI / 180.0;
    out[0] = pv[0][0] * kAuKm / 1e6;
    out[1] = (pv[0][1] * std::cos(e) + pv[0][2] * std::sin(e)) * kAuKm / 1e6;
    out[2] = (-pv[0][1] * std::sin(e) + pv[0][2] * std::cos(e)) * kAuKm / 1e6;
  }

  void Rate(double jd, const double y[6], double dy[6]) const {
    const double r2 = y[0] * y[0] + y[1] * y[1] + y[2] * y[2];
    const double sun = -kGravity * bodyMass[0] / (r2 * std::sqrt(r2));
    for (int c = 0; c < 3; ++c) {
      dy[c] = y[3 + c];
      dy[3 + c] = sun * y[c];
    }
    for (int k = 1; k <= 8; ++k) {  // eraPlan94 has no Pluto; its pull here is below 1e-11 of the Sun's
      double p[3];
      Planet(k, jd, p);
      const double d[3] = {p[0] - y[0], p[1] - y[1], p[2] - y[2]};
      const double d2 = d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
      const double mu = kGravity * bodyMass[k];
      const double f = mu / (d2 * std::sqrt(d2));
      double j2[3] = {0, 0, 0};
      const double rel[3] = {-d[0], -d[1], -d[2]};
      OblatenessPull(k, rel, pole, j2);
      const double p2 = p[0] * p[0] + p[1] * p[1] + p[2] * p[2];
      const double onSun = mu / (p2 * std::sqrt(p2));
      for (int c = 0; c < 3; ++c) dy[3 + c] += f * d[c] + mu * j2[c] - onSun * p[c];
    }
  }

  // One Bulirsch-Stoer step of H megaseconds; false when the extrapolation does not settle.
  bool Step(double jd, const double y[6], double H, double out[6]) const {
    constexpr int kRows = 8;
    double table[kRows][6];
    for (int row = 0; row < kRows; ++row) {
      const int n = 2 * (row + 1);
      const double h = H / n;
      double z0[6], z1[6], dz[6];
      Rate(jd, y, dz);
      for (int c = 0; c < 6; ++c) z0[c] = y[c], z1[c] = y[c] + h * dz[c];
      for (int m = 1; m < n; ++m) {
        Rate(jd + m * h / kMegasecondsPerDay, z1, dz);
        for (int c = 0; c < 6; ++c) {
          const double z2 = z0[c] + 2.0 * h * dz[c];
          z0[c] = z1[c];
          z1[c] = z2;
        }
      }
      Rate(jd + H / kMegasecondsPerDay, z1, dz);
      for (int c = 0; c < 6; ++c) table[row][c] = 0.5 * (z0[c] + z1[c] + h * dz[c]);
      // Neville's extrapolation in h^2 to h = 0.
      for (int k = row - 1; k >= 0; --k) {
        const double ratio = std::pow(static_cast<double>(row + 1) / (k + 1), 2.0);
        for (int c = 0; c < 6; ++c) table[k][c] = table[k + 1][c] + (table[k + 1][c] - table[k][c]) / (ratio - 1.0);
      }
      if (row >= 3) {
        double err = 0.0;
        for (int c = 0; c < 3; ++c) err = std::fmax(err, std::fabs(table[0][c] - out[c]) / (1e-7 + 1e-13 * std::fabs(y[c])));
        if (err < 1.0) {
          for (int c = 0; c < 6; ++c) out[c] = table[0][c];
          return true;
        }
      }
      for (int c = 0; c < 6; ++c) out[c] = table[0][c];
    }
    return false;
  }

  CarryState Carry(const CarryState& start, double fromJd, double toJd) const {
    double y[6] = {start.x[0], start.x[1], start.x[2], start.v[0], start.v[1], start.v[2]};
    const double span = (toJd - fromJd) * kMegasecondsPerDay;
    double done = 0.0, H = (span > 0 ? 1.0 : -1.0) * 0.5;  // half a megasecond
    while (std::fabs(done) < std::fabs(span)) {
      if (std::fabs(done + H) > std::fabs(span)) H = span - done;
      double next[6];
      if (!Step(fromJd + done / kMegasecondsPerDay, y, H, next)) {
        H *= 0.5;
        continue;
      }
      for (int c = 0; c < 6; ++c) y[c] = next[c];
      done += H;
      H *= 1.3;
    }
    return {{y[0], y[1], y[2]}, {y[3], y[4], y[5]}};
  }
};

TEST_F(Carry, ThirtyYearsFromTheEpochAgreeWithAnIndependentIntegration) {
  PreciseOn theory;
  struct Case {
    const char* name;
    double years;
  };
  const Reference reference;
  for (const Case c : {Case{"Encke", -30.0}, Case{"Halley", 30.0}}) {
    double epoch;
    const CarryState start = StartOf("COMETS.CMT", c.name, true, epoch);
    const double to = epoch + c.years * 365.25;
    const CarryResult ours = CarryBody(start, epoch, to);
    ASSERT_TRUE(ours.ok) << c.name;
    EXPECT_EQ(ours.planet, 0) << c.name;
    const CarryState theirs = reference.Carry(start, epoch, to);
    // And what the two-body orbit alone makes of it: the planets' pulls are what is tested.
    CarryState kepler{};
    MinorOrbitStateAt(1, to, kepler.x, kepler.v);
    const double apart = AngleArcmin(ours.end.x, theirs.x), perturbed = AngleArcmin(theirs.x, kepler.x);
    std::printf("%s %+.0f years: %.3f' from the reference (%ld steps); the two-body orbit %.1f' off\n", c.name,
                c.years, apart, ours.steps, perturbed);
    EXPECT_LT(apart, 1.0) << c.name;
    EXPECT_GT(perturbed, 2.0) << c.name << ": the span must test the planets' pulls";
  }
}

#endif  // LUMEN_HAVE_ERFA

TEST_F(Carry, ThereAndBackAgain) {
  double epoch;
  const CarryState start = StartOf("COMETS.CMT", "Encke", true, epoch);
  const CarryResult there = CarryBody(start, epoch, epoch + 3000.0);
  ASSERT_TRUE(there.ok);
  const CarryResult back = CarryBody(there.end, epoch + 3000.0, epoch);
  ASSERT_TRUE(back.ok);
  double d = 0.0;
  for (int c = 0; c < 3; ++c) d = std::fmax(d, std::fabs(back.end.x[c] - start.x[c]));
  EXPECT_LT(d, 1e-3);  // 10^6 km: a thousand km after eight years there and back
  // No time, no change.
  const CarryResult none = CarryBody(start, epoch, epoch);
  ASSERT_TRUE(none.ok);
  EXPECT_EQ(none.end.x[0], start.x[0]);
}

// Beyond two centuries from its epoch a body is placed from its elements at the date, as one
// without an epoch; within them it is carried.
TEST_F(Carry, ABodyFarFromItsEpochIsPlacedFromItsElements) {
  struct Case {
    double jd;
    bool carried;
  };
  for (const Case c : {Case{2457296.5 + 150 * 365.25, true}, Case{2457296.5 + 250 * 365.25, false}}) {
    double placed[2][3];
    for (int k = 0; k < 2; ++k) {
      StartPlanetsAt(c.jd, 13);
      ElementLine line;
      std::string error;
      const std::string text = ShippedLine("COMETS.CMT", "Encke");
      ASSERT_EQ(ParseElementLine(k == 0 ? text : filestest::WithoutEpoch(text), line, error), LineKind::kBody);
      const int i = AddMinorBody(line, true);
      ASSERT_EQ(i, 1);
      placed[k][0] = state.minorX[i], placed[k][1] = state.minorY[i], placed[k][2] = state.minorZ[i];
    }
    const double apart = AngleArcmin(placed[0], placed[1]);
    if (c.carried) {
      EXPECT_GT(apart, 1.0) << "150 years: the planets' pulls move it";
    } else {
      EXPECT_EQ(apart, 0.0) << "250 years: from the elements";
    }
  }
}

TEST_F(Carry, AStateThatIsNotFiniteIsRefused) {
  const CarryState bad{{NAN, 1, 0}, {0, 1, 0}};
  EXPECT_FALSE(CarryBody(bad, 2451545.0, 2451600.0).ok);
}

// The published impact instants are as seen from the Earth (Hammel et al.; Chodas and Yeomans):
// the instant at Jupiter is one light time (42.7-43.3 min, PyEphem's Earth-Jupiter distance)
// earlier. Universal time at Jupiter.
struct Impact {
  const char* name;
  double atJupiter;
};
constexpr Impact kImpacts[] = {{"SL9-A", 2449550.31134}, {"SL9-E", 2449551.10294}, {"SL9-H", 2449552.28409},
                               {"SL9-L", 2449553.39857}, {"SL9-Q1", 2449554.31169}, {"SL9-S", 2449555.10537}};

// The collision line of lumen --ephemeris for one fragment loaded on date (yyyy.mmdd).
double CollisionJd(const char* name, const char* date, bool theory) {
  std::vector<std::string> args = {date, "--minor", name, "--integrate", "90", "--data", LUMEN_SOURCE_DIR "/share"};
  if (theory) args.push_back("--precise");
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  std::FILE* out = std::tmpfile();
  EXPECT_EQ(RunEphemerisTool(static_cast<int>(argv.size()), argv.data(), out, stderr), 0);
  std::rewind(out);
  char line[256];
  double jd = 0.0;
  while (std::fgets(line, sizeof line, out)) {
    char body[32], planet[32];
    if (std::sscanf(line, "collision %31s %31s %lf", body, planet, &jd) == 3 && std::string(planet) == "Jupiter") break;
  }
  std::fclose(out);
  return jd;
}

TEST_F(Carry, ShoemakerLevy9StrikesJupiterOnTime) {
  std::printf("fragment   loaded:  1 May   1 Jun   1 Jul  15 Jul (hours from the observed impact)\n");
  for (const Impact& impact : kImpacts) {
    for (const bool theory : {false, true}) {
      std::printf("%-6s %-8s", impact.name, theory ? "theory" : "mean");
      for (const char* date : {"1994.0501", "1994.0601", "1994.0701", "1994.0715"}) {
        const double hours = (CollisionJd(impact.name, date, theory) - impact.atJupiter) * 24.0;
        std::printf(" %+7.2f", hours);
        EXPECT_LT(std::fabs(hours), theory ? 1.0 : 6.0) << impact.name << " loaded " << date;
      }
      std::printf("\n");
    }
  }
}

}  // namespace
