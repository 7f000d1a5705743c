// Cost of one main-loop pass of the simulation without drawing, and of one ephemeris instant.
#include <benchmark/benchmark.h>

#include <cmath>

#include "astro/elements.h"
#include "astro/moon.h"
#include "astro/precise_planets.h"
#include "astro/sidereal.h"
#include "core/ephemeris_tool.h"
#include "core/main_loop.h"
#include "state/state.h"
#include "sim/integration.h"
#include "sim/kepler_drift.h"
#include "sim/carry.h"
#include "sim/pace.h"

namespace {

constexpr double kStart = 2448257.5;  // 1991 January 1

void StartPlanets(int16_t pace) {
  StartPlanetsAt(kStart, pace);
  state.viewMode = 3;  // no dots are moved in this mode
}

// Twenty asteroids and comets between 1.5 and 5 au, a few inclined and eccentric.
void AddMinorBodies() {
  state.minorCount = 20;
  for (int i = 1; i <= 20; ++i) {
    const double r = (1.5 + 0.175 * i) * kUnitsPerAu;
    const double phase = 0.7 * i;
    const double v = std::sqrt(state.gravityFactor * bodyMass[0] / r) * (i % 4 == 0 ? 1.3 : 1.0);
    state.minorOn[i] = true;
    state.minorX[i] = r * std::cos(phase);
    state.minorY[i] = r * std::sin(phase);
    state.minorZ[i] = 0.05 * r * std::sin(2 * phase);
    state.minorVX[i] = -v * std::sin(phase);
    state.minorVY[i] = v * std::cos(phase);
    state.minorVZ[i] = 0;
    state.minorLastR2[i] = 0.01f;
  }
}

// Saturn's eighteen satellites on circular orbits from 0.13 to 13 x 10^6 km, with masses.
void AddSaturnSatellites() {
  state.planetMode = true;
  state.selectedPlanet = 6;
  for (int k = 1; k <= 18; ++k) {
    const double a = 0.13 * std::pow(1.3, k - 1);
    const double v = std::sqrt(state.gravityFactor * bodyMass[6] / a);
    state.satOn[k] = true;
    state.satMass[k] = k == 6 ? 0.1345f : 0.0001f * k;
    state.satX[k] = a * std::cos(k);
    state.satY[k] = a * std::sin(k);
    state.satZ[k] = 0;
    state.satVX[k] = -v * std::sin(k);
    state.satVY[k] = v * std::cos(k);
    state.satVZ[k] = 0;
  }
}

void Pass(benchmark::State& bench) {
  for (auto _ : bench) {
    StepBodies(false);
    AdvanceTicks();
  }
  benchmark::DoNotOptimize(state.planetX[3]);
}

void BM_PassNinePlanets(benchmark::State& bench) {
  StartPlanets(7);
  Pass(bench);
}
BENCHMARK(BM_PassNinePlanets);

// The same pass in the exact-orbit mode, a Kepler drift per planet between the kicks: at six
// seconds a step, and at a day a step, where the exact drift keeps the orbits that the
// kick-drift step needs 2,400 times the passes for.
void BM_PassNinePlanetsExactOrbits(benchmark::State& bench) {
  integrator.exactOrbits = true;
  StartPlanets(static_cast<int16_t>(bench.range(0)));
  Pass(bench);
  integrator.exactOrbits = false;
}
BENCHMARK(BM_PassNinePlanetsExactOrbits)->Arg(7)->Arg(18);

// The yardstick: a plain double-precision leapfrog (drift-kick-drift) of the same nine
// planets, the Sun and Jupiter-Saturn pulls, two steps of half the pass's step, which is
// as accurate as one pass now that the pass is second order from its start.
void BM_PlainLeapfrogNinePlanetsTwoHalfSteps(benchmark::State& bench) {
  StartPlanets(7);
  double x[10][3], v[10][3], m[10];
  const double h = 0.5;  // in steps: velocities are per step
  for (int i = 1; i <= 9; ++i) {
    x[i][0] = state.planetX[i], x[i][1] = state.planetY[i], x[i][2] = state.planetZ[i];
    v[i][0] = state.planetVX[i], v[i][1] = state.planetVY[i], v[i][2] = state.planetVZ[i];
    m[i] = state.gravityFactor * bodyMass[i];
  }
  const double sun = state.gravityFactor * bodyMass[0];
  for (auto _ : bench) {
    for (int half = 0; half < 2; ++half) {
      for (int i = 1; i <= 9; ++i)
        for (int c = 0; c < 3; ++c) x[i][c] += 0.5 * h * v[i][c];
      for (int i = 1; i <= 9; ++i) {
        const double r2 = x[i][0] * x[i][0] + x[i][1] * x[i][1] + x[i][2] * x[i][2];
        const double f = sun / (r2 * std::sqrt(r2)) * h;
        for (int c = 0; c < 3; ++c) v[i][c] -= x[i][c] * f;
      }
      double d[3];
      for (int c = 0; c < 3; ++c) d[c] = x[6][c] - x[5][c];
      const double d2 = d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
      const double f = h / (d2 * std::sqrt(d2));
      for (int c = 0; c < 3; ++c) {
        v[5][c] += d[c] * m[6] * f;
        v[6][c] -= d[c] * m[5] * f;
      }
      for (int i = 1; i <= 9; ++i)
        for (int c = 0; c < 3; ++c) x[i][c] += 0.5 * h * v[i][c];
    }
    benchmark::DoNotOptimize(x);
  }
}
BENCHMARK(BM_PlainLeapfrogNinePlanetsTwoHalfSteps);

void BM_PassNinePlanetsTwentyMinorBodies(benchmark::State& bench) {
  StartPlanets(7);
  AddMinorBodies();
  Pass(bench);
}
BENCHMARK(BM_PassNinePlanetsTwentyMinorBodies);

// The same in the exact-orbit mode: the minor bodies are drifted one at a time (each kicked by
// the planets first), the planets side by side.
void BM_PassNinePlanetsTwentyMinorBodiesExactOrbits(benchmark::State& bench) {
  integrator.exactOrbits = true;
  StartPlanets(static_cast<int16_t>(bench.range(0)));
  AddMinorBodies();
  Pass(bench);
  integrator.exactOrbits = false;
}
BENCHMARK(BM_PassNinePlanetsTwentyMinorBodiesExactOrbits)->Arg(7)->Arg(18);

void BM_PassSaturnEighteenSatellites(benchmark::State& bench) {
  StartPlanets(7);
  AddSaturnSatellites();
  Pass(bench);
}
BENCHMARK(BM_PassSaturnEighteenSatellites);

void BM_EphemerisInstant(benchmark::State& bench) {
  double jd = kStart;
  for (auto _ : bench) {
    const double used = StartPlanetsAt(jd, 0);
    MoonPosition(used);
    benchmark::DoNotOptimize(LocalSiderealTime(0.0));
    benchmark::DoNotOptimize(moon.moonPosition[0]);
    jd += 0.37;
  }
}
BENCHMARK(BM_EphemerisInstant);

}  // namespace

namespace {

// A century from the epoch for one body: Halley's 1986 orbit (its epoch 1986 Feb 19) and
// Encke's (2017), under the mean elements (0) and the planetary theory (1).
void CarryCentury(benchmark::State& bench, const MinorOrbit& orbit) {
  precise.precisePlanets = bench.range(0) == 1;
  state.minorOrbit[1] = orbit;
  state.isComet[1] = true;
  CarryState start{};
  MinorOrbitStateAt(1, orbit.epoch, start.x, start.v);
  long steps = 0;
  for (auto _ : bench) {
    const CarryResult r = CarryBody(start, orbit.epoch, orbit.epoch + 36525.0);
    steps = r.steps;
    benchmark::DoNotOptimize(r.end.x[0]);
  }
  bench.counters["steps"] = static_cast<double>(steps);
  precise.precisePlanets = false;
}

void BM_CarryHalleyCentury(benchmark::State& bench) {
  CarryCentury(bench, MinorOrbit{0.5871, 0.9672811, 162.2422, 58.1454, 111.8480, 2446470.958, 2446480.5});
}
BENCHMARK(BM_CarryHalleyCentury)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_CarryEnckeCentury(benchmark::State& bench) {
  CarryCentury(bench, MinorOrbit{0.335950, 0.8483395, 11.7814, 334.5678, 186.5473, 2457822.5367, 2458000.5});
}
BENCHMARK(BM_CarryEnckeCentury)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
