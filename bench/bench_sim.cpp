// Cost of one main-loop pass of the simulation without drawing, and of one ephemeris instant.
#include <benchmark/benchmark.h>

#include <cmath>

#include "astro/moon.h"
#include "astro/sidereal.h"
#include "core/ephemeris_tool.h"
#include "core/main_loop.h"
#include "state/state.h"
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

void BM_PassNinePlanetsTwentyMinorBodies(benchmark::State& bench) {
  StartPlanets(7);
  AddMinorBodies();
  Pass(bench);
}
BENCHMARK(BM_PassNinePlanetsTwentyMinorBodies);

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
    benchmark::DoNotOptimize(moonPosition[0]);
    jd += 0.37;
  }
}
BENCHMARK(BM_EphemerisInstant);

}  // namespace
