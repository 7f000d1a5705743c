// One whole Earth View composition: every star, the figures, the grid and all deep-sky
// classes, at the standard field and at the Earth View's tightest zoom.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

#include "../tests/skyview/sky_scene.h"
#include "spaceview/sky_comets.h"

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

// A bright comet with a long tail moved by a step of its own in the composed Earth View: the
// picture taken away and drawn anew (the main loop's cost per comet step).
void BM_SkyCometStep(benchmark::State& bench) {
  Start();
  skyscene::NightOf1991();
  state.fieldScale = 64.0f;
  skyscene::ComposeEarthView();
  state.minorCount = 1;
  state.minorOn[1] = state.isComet[1] = true;
  state.minorElements[1].magnitudeH = 2.0f;
  // Half an au from the Earth, towards the view's centre, 1.3 au from the Sun.
  const double h = state.planetX[3], k = state.planetY[3], l = state.planetZ[3];
  const double dx = -state.cosCentreLon * 75.0, dy = -state.sinCentreLon * 75.0, dz = -state.sinCentreLat * 75.0;
  state.minorX[1] = h + dx, state.minorY[1] = k + dy, state.minorZ[1] = l + dz;
  DrawSkyComets();
  int n = 0;
  for (auto _ : bench) {
    state.minorY[1] += (n++ & 1) ? 1.0 : -1.0;
    MoveSkyComet(1);
  }
  bench.counters["pixels"] = static_cast<double>(skyComets.comet[1].covered.size());
  state.minorCount = 0;
}

}  // namespace

BENCHMARK(BM_SkyCometStep)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EarthViewStandardField)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EarthViewWidestField)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EarthViewTightestZoom)->Unit(benchmark::kMicrosecond);
