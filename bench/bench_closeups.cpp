// The Sun and Moon close-ups: one full redraw of the Moon's disk at the largest zoom (the
// Moon tracked at magnification 64, the bar's 16X; phase, map and speckle), and one pass of the sky drawing of the main
// loop while the Sun is tracked through the total eclipse of 11 July 1991 (the bodies' places
// for the tick, the planets' dots, the close-ups and the strip).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

#include "../tests/spaceview/closeup_scene.h"

namespace {

void Start() {
  static bool started = false;
  if (started) return;
  std::string error;
  if (!skyscene::StartSky(skyscene::Display::kVga, &error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    std::exit(1);
  }
  skyscene::NightOf1991();
  started = true;
}

void BM_DrawSkyCloseUpsMoonAtMagnification64(benchmark::State& s) {
  Start();
  closeupscene::SetInstant(1991, 8, 3, 12 * 60, 510, 0);  // last quarter
  closeupscene::Aim(10, 2.0f, true);
  closeupscene::Compose();
  for (auto _ : s) {
    skyCloseUps.sunRefresh = skyCloseUps.moonRefresh = true;
    DrawSkyCloseUps();
    benchmark::DoNotOptimize(skyCloseUps.moonRadiusDrawn);
  }
  s.counters["moonRadiusPx"] = projection.moonRadiusPx;
}
BENCHMARK(BM_DrawSkyCloseUpsMoonAtMagnification64)->Unit(benchmark::kMicrosecond);

void BM_MainLoopPassSunTrackedInEclipse(benchmark::State& s) {
  Start();
  closeupscene::SetInstant(1991, 7, 11, 7 * 60 + 20, 198, -1555);
  closeupscene::Aim(11, 4.0f, true);
  closeupscene::Compose();
  int n = 0;
  for (auto _ : s) {
    closeupscene::Step();
    // Stay within the eclipse: back to the start every 40 ticks (24 minutes).
    if (++n % 40 == 0) state.timeTicks -= 40;
    benchmark::DoNotOptimize(skyCloseUps.sunPixelCount);
  }
}
BENCHMARK(BM_MainLoopPassSunTrackedInEclipse)->Unit(benchmark::kMicrosecond);

}  // namespace
