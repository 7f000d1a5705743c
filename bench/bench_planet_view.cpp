// The planet-centred view: one main-loop pass in the view in space with Jupiter's sixteen
// satellites pulling one another and their dots moved, and one whole composition.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

#include "../tests/skyview/sky_scene.h"
#include "core/ephemeris_tool.h"
#include "core/main_loop.h"
#include "data/satellite_elements.h"
#include "views/planet_view.h"

namespace {

constexpr int kJupiter = 5;

void Start() {
  static bool started = false;
  if (started) return;
  std::string error;
  if (!skyscene::StartSky(skyscene::Display::kVga, &error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    std::exit(1);
  }
  started = true;
}

// Jupiter's view in space on 1 January 1991, magnified so that the four large moons are
// drawn (field 1/128: 16kX), every satellite on.
void JupiterView(int16_t pace) {
  Start();
  StartPlanetsAt(2448257.5, pace);
  SimulationState& s = state;
  for (int k = 1; k <= 9; ++k) s.planetOn[k] = true;
  s.viewMode = 3;
  s.planetMode = true;
  s.skyMode = s.globeMode = false;
  s.selectedPlanet = kJupiter;
  s.fieldScale = 1.0f / 128.0f;
  s.bodiesStale = true;
  planetView.satellitesReset = true;
  MagnificationText();
  LatitudeText();
  LongitudeText();
  ComposePlanetView();
}

void BM_PassJupiterSixteenSatellitesMutualPulls(benchmark::State& bench) {
  JupiterView(9);
  // Every member pulls every other (the composition gives masses to Saturn's alone).
  const SatelliteRecord* table = SatellitesOf(kJupiter);
  for (int k = 1; k <= 16; ++k) state.satMass[k] = table[k].mass;
  for (auto _ : bench) {
    StepBodies(true);
    AdvanceTicks();
  }
  benchmark::DoNotOptimize(state.satX[5]);
}
BENCHMARK(BM_PassJupiterSixteenSatellitesMutualPulls);

void BM_ComposePlanetViewJupiter(benchmark::State& bench) {
  JupiterView(9);
  for (auto _ : bench) ComposePlanetView();
  benchmark::DoNotOptimize(state.satX[5]);
}
BENCHMARK(BM_ComposePlanetViewJupiter);

void BM_ComposePlanetViewJupiterWide(benchmark::State& bench) {
  JupiterView(9);
  state.fieldScale = 32.0f;  // the whole solar system around the planet
  MagnificationText();
  for (auto _ : bench) ComposePlanetView();
  benchmark::DoNotOptimize(state.planetX[5]);
}
BENCHMARK(BM_ComposePlanetViewJupiterWide);

}  // namespace
