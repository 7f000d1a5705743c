// One whole Earth View composition: every star, the figures, the grid and all deep-sky
// classes, at the standard field and at the Earth View's tightest zoom.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

#include "../tests/skyview/sky_scene.h"

namespace {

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

void EarthView(benchmark::State& bench, float fieldScale) {
  Start();
  skyscene::NightOf1991();
  viewSwitches.constellationsOn = viewSwitches.celestialGridOn = true;
  for (bool& on : viewSwitches.deepSkyClassOn) on = true;
  state.fieldScale = fieldScale;
  for (auto _ : bench) skyscene::ComposeEarthView();
  bench.counters["stars"] = catalogs.starCount;
}

void BM_EarthViewStandardField(benchmark::State& bench) { EarthView(bench, 64.0f); }
void BM_EarthViewWidestField(benchmark::State& bench) { EarthView(bench, 96.0f); }
void BM_EarthViewTightestZoom(benchmark::State& bench) { EarthView(bench, 4.0f); }

}  // namespace

BENCHMARK(BM_EarthViewStandardField)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EarthViewWidestField)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EarthViewTightestZoom)->Unit(benchmark::kMicrosecond);
