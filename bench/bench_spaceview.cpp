// One full Space View composition at the default scale and zoomed in, and one pass of
// moving the dots of 9 planets and 20 comets.
#include <benchmark/benchmark.h>

#include <cmath>

#include "astro/calendar.h"
#include "astro/elements.h"
#include "core/state.h"
#include "platform/graphics.h"
#include "screen/projection.h"
#include "screen/screen_layer.h"
#include "spaceview/moving_dots.h"
#include "spaceview/space_view.h"

namespace {

void SetUpView(float scale) {
  ResetSimulationState();
  platform::InitGraphics(platform::kVgaDriver, platform::kVgaHiMode);
  graphDriver = platform::kVgaDriver;
  graphMode = platform::kVgaHiMode;
  displayMode = 2;
  fullScreenClip = true;
  InitScreenGeometry(true);
  BuildTrigTables();
  state.centreLat = 10.0f;
  state.centreLon = 270.0f;
  state.sinCentreLat = std::sin(10.0 / 57.29578);
  state.cosCentreLat = std::cos(10.0 / 57.29578);
  state.sinCentreLon = -1.0;
  state.cosCentreLon = 0.0;
  state.fieldScale = scale;
  state.magnification = static_cast<int32_t>(std::nearbyint(128.0 / scale));
  verticalScale = scale * pixelAspect;
  state.baseYear = 1991;
  state.month = 1;
  state.day = 1;
  SetYearTable(1991);
  ComputePlanetElements(1, 9);
  for (int k = 1; k <= 9; ++k) PlanetState(k, false);
  ApplyPaletteScheme(1);
  state.minorCount = 20;
  for (int i = 1; i <= 20; ++i) {
    MinorElementRecord& r = state.minorElements[i];
    r = MinorElementRecord{0.3f + 0.2f * i, 0.5f + 0.02f * i, 5.0f * i, 17.0f * i, 31.0f * i, 0, 0, 10};
    state.isComet[i] = true;
    state.minorOn[i] = true;
    minorColour[i] = 12;
    const double a = 0.5 * 149.59787 * i, ph = 0.4 * i;
    state.minorX[i] = a * std::cos(ph);
    state.minorY[i] = a * std::sin(ph);
    state.minorZ[i] = 0.05 * a;
  }
}

void BM_ComposeDefault(benchmark::State& s) {
  SetUpView(64.0f);
  for (auto _ : s) ComposeSpaceView();
}
BENCHMARK(BM_ComposeDefault)->Unit(benchmark::kMicrosecond);

void BM_ComposeZoomed(benchmark::State& s) {
  SetUpView(4.0f);
  for (auto _ : s) ComposeSpaceView();
}
BENCHMARK(BM_ComposeZoomed)->Unit(benchmark::kMicrosecond);

void BM_MoveDots(benchmark::State& s) {
  SetUpView(1.0f);
  ComposeSpaceView();
  double phase = 0.0;
  for (auto _ : s) {
    phase += 0.001;
    for (int i = 1; i <= 9; ++i) {
      const double c = std::cos(phase), sn = std::sin(phase);
      const double x = state.planetX[i], y = state.planetY[i];
      state.planetX[i] = x * c - y * sn;
      state.planetY[i] = x * sn + y * c;
      MovePlanetDotSpace(i);
    }
    for (int i = 1; i <= 20; ++i) {
      state.minorX[i] += 0.5;
      MoveMinorDot(i, std::hypot(state.minorX[i], state.minorY[i]));
    }
  }
}
BENCHMARK(BM_MoveDots)->Unit(benchmark::kMicrosecond);

}  // namespace
