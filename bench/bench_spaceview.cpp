// One full Space View composition at the default scale and zoomed in, and one pass of
// moving the dots of 9 planets and 20 comets.
#include <benchmark/benchmark.h>

#include <cmath>

#include "astro/calendar.h"
#include "astro/elements.h"
#include "state/state.h"
#include "platform/graphics.h"
#include "screen/projection.h"
#include "screen/screen_layer.h"
#include "spaceview/moving_dots.h"
#include "spaceview/space_view.h"

namespace {

// Resets the whole state first, so each benchmark starts from the same scene whatever ran before
// it. The graphics mode and geometry are set before the view and the palette.
void SetUpView(float scale) {
  ResetSimulationState();
  platform::InitGraphics(platform::kVgaDriver, platform::kVgaHiMode);
  screenLayer.graphDriver = platform::kVgaDriver;
  screenLayer.graphMode = platform::kVgaHiMode;
  screenLayer.displayMode = 2;
  screenLayer.fullScreenClip = true;
  InitScreenGeometry(true);
  BuildTrigTables();
  state.centreLat = 10.0f;
  state.centreLon = 270.0f;
  state.sinCentreLat = std::sin(10.0 / 57.29578);
  state.cosCentreLat = std::cos(10.0 / 57.29578);
  // Exact sine and cosine of the 270 degree centre longitude; they must be changed along with
  // centreLon.
  state.sinCentreLon = -1.0;
  state.cosCentreLon = 0.0;
  state.fieldScale = scale;
  state.magnification = static_cast<int32_t>(std::nearbyint(128.0 / scale));
  projection.verticalScale = scale * screenLayer.pixelAspect;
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
    // The elements and the places below are set independently: the places are not computed from
    // this orbit.
    r = MinorElementRecord{0.3f + 0.2f * i, 0.5f + 0.02f * i, 5.0f * i, 17.0f * i, 31.0f * i, 0, 0, 10};
    state.isComet[i] = true;
    state.minorOn[i] = true;
    screenLayer.minorColour[i] = 12;
    // Body i lies i half au from the Sun in the plane, in 10^6 km, each 0.4 radian further round:
    // body 1 at about 75, body 20 at about 1496.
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

// Every body moves a few pixels each pass (to and fro), so each pass restores, reads and
// draws 29 dots and erases and redraws 20 tails.
void BM_MoveDots(benchmark::State& s) {
  SetUpView(2.0f);
  double px[2][10], py[2][10], mx[2][21], my[2][21];
  for (int i = 1; i <= 9; ++i) {
    // The cap draws the distant planets inwards while keeping their direction: planet 5 is held to
    // 220 and planet 9 to 380. The second place is 0.05 radian further round at the same radius, a
    // move of 11 for planet 5.
    const double r = std::fmin(std::hypot(state.planetX[i], state.planetY[i]), 40.0 * i + 20.0);
    const double ph = std::atan2(state.planetY[i], state.planetX[i]);
    for (int k = 0; k < 2; ++k) {
      px[k][i] = r * std::cos(ph + 0.05 * k);
      py[k][i] = r * std::sin(ph + 0.05 * k);
    }
  }
  for (int i = 1; i <= 20; ++i) {
    const double r = 30.0 * i, ph = 0.7 * i;
    for (int k = 0; k < 2; ++k) {
      // The second place is offset by (8, -6), so each body moves 10 units whatever its distance.
      mx[k][i] = r * std::cos(ph) + 8.0 * k;
      my[k][i] = r * std::sin(ph) - 6.0 * k;
    }
  }
  // The whole view is composed before timing, as the dots need a picture to move over. It shows
  // the places from SetUpView, so the first pass moves the bodies from there and later ones swap
  // the two tables.
  ComposeSpaceView();
  int k = 0;
  for (auto _ : s) {
    k = 1 - k;
    for (int i = 1; i <= 9; ++i) {
      state.planetX[i] = px[k][i];
      state.planetY[i] = py[k][i];
      MovePlanetDotSpace(i);
    }
    for (int i = 1; i <= 20; ++i) {
      state.minorX[i] = mx[k][i];
      state.minorY[i] = my[k][i];
      // The distance passed is the one in the plane; minorZ keeps its value from SetUpView and is
      // left out.
      MoveMinorDot(i, std::hypot(mx[k][i], my[k][i]));
    }
  }
}
BENCHMARK(BM_MoveDots)->Unit(benchmark::kMicrosecond);

}  // namespace
