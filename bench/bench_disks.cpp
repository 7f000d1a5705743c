// The planet close-ups: one full trace of the globe at the largest cached radius, one rotation
// step, one Saturn close-up, and main-loop passes in the globe view (headless, pace 7).
#include <benchmark/benchmark.h>

#include <cmath>

#include "astro/calendar.h"
#include "astro/elements.h"
#include "core/main_loop.h"
#include "overlays/earth_globe.h"
#include "overlays/planet_disks.h"
#include "platform/backend.h"
#include "platform/graphics.h"
#include "platform/headless.h"
#include "screen/input.h"
#include "screen/popup_menus.h"
#include "screen/projection.h"
#include "screen/screen_layer.h"
#include "sim/pace.h"
#include "state/angles.h"
#include "state/state.h"

namespace {

constexpr double kDeg = 57.29578;

// Only fills fields and draws nothing. The sines and cosines come from the double arguments, while
// the angles are stored as floats. The magnification is 128 / field, so 16 gives 8 and 1/1024
// gives 131072.
void SetView(double lat, double lon, float field) {
  SimulationState& s = state;
  s.centreLat = s.viewLat = static_cast<float>(lat);
  s.centreLon = s.viewLon = static_cast<float>(lon);
  s.sinCentreLat = std::sin(lat / kDeg);
  s.cosCentreLat = std::cos(lat / kDeg);
  s.sinCentreLon = std::sin(lon / kDeg);
  s.cosCentreLon = std::cos(lon / kDeg);
  s.fieldScale = field;
  s.magnification = static_cast<int32_t>(std::nearbyint(128.0 / field));
  projection.verticalScale = field * screenLayer.pixelAspect;
}

// A headless program on 15 July 1991 at pace 7 with planet p centred as the planet view leaves it.
void StartScene(int p, int viewMode, float field, double viewLat, double lonFromSun) {
  platform::PlatformOptions o;
  o.dataDir = ".";
  o.headless = true;
  platform::InitPlatform(o);
  platform::HeadlessLoadCommands("idle 1000000000\n");
  ResetSimulationState();
  // The step size is seeded from the same pace index, 7, that SetPace is given next; the two
  // should change together.
  state.previousStepSize = StepSizeOfIndex(7);
  SetPace(7);
  BuildMenuTables();
  platform::InitGraphics(platform::kVgaDriver, platform::kVgaHiMode);
  screenLayer.graphDriver = platform::kVgaDriver;
  screenLayer.graphMode = platform::kVgaHiMode;
  screenLayer.displayMode = 2;
  screenLayer.fullScreenClip = true;
  InitScreenGeometry(false);
  BuildTrigTables();
  SimulationState& s = state;
  s.baseYear = 1991;
  s.month = 7;
  s.day = 15;
  SetYearTable(1991);
  ComputePlanetElements(1, 9);
  for (int k = 1; k <= 9; ++k) PlanetState(k, false);
  s.viewMode = static_cast<uint8_t>(viewMode);
  s.planetMode = true;
  s.globeMode = viewMode == 5;
  s.selectedPlanet = static_cast<uint8_t>(p);
  // Planet places are heliocentric, so the negated position points from the planet to the Sun.
  // Adding lonFromSun can leave the range (-170 + 60 = -110), hence Normalize360, which makes it
  // 250.
  const double sunward = std::atan2(-s.planetY[p], -s.planetX[p]) * kDeg;
  SetView(viewLat, Normalize360(sunward + lonFromSun), field);
  InitGlobeRenderer();
  globe.helioLonDeg = ArcTan2(s.planetY[p], s.planetX[p]) * kDeg;
  // The heliocentric longitude is 180 degrees from the sunward one, so a is 180 - lonFromSun, up
  // to whole turns. For 60 it is 120 degrees: sunDirSin, which takes the negated cosine, is about
  // 0.5 and sunDirCos about 0.87.
  const double a = (globe.helioLonDeg - s.centreLon) / kDeg;
  screenLayer.sunDirSin = static_cast<float>(-std::cos(a + 0.0001));
  globe.sunDirCos = std::sin(a);
  // Only planet 3 has its own pair of angles; every other p gets the second pair, used here for
  // planet 6 alone.
  if (p == 3)
    BuildTiltedMatrix(-23.45, 180);
  else
    BuildTiltedMatrix(-28.05, 169.4);
  UpdateGlobeRadius(p);
  projection.selectedRadiusPx = globe.globeRadius;
  screenLayer.reservedColour = 11;
  ApplyPaletteScheme(p);
  // Set before the first draw, since an earlier benchmark in the same process may have left
  // another globe behind.
  globe.globeNeedsTrace = true;
  DrawPlanetCloseUp(projection.projCentreX, projection.projCentreY, globe.globeRadius, p);
}

void BM_FullTraceRadius79(benchmark::State& st) {
  StartScene(3, 5, 16.0f, 30.0, 60.0);
  // TraceGlobe takes no radius, so this untimed draw first brings the globe to the largest cached
  // one.
  DrawPlanetCloseUp(projection.projCentreX, projection.projCentreY, maxCachedRadius, 3);
  for (auto _ : st) TraceGlobe();
}
BENCHMARK(BM_FullTraceRadius79)->Unit(benchmark::kMillisecond);

// One step of the turning globe at radius 79: 1.5 degrees more each time (10 steps an hour).
void BM_RotationStepRadius79(benchmark::State& st) {
  StartScene(3, 5, 16.0f, 30.0, 60.0);
  DrawPlanetCloseUp(projection.projCentreX, projection.projCentreY, maxCachedRadius, 3);
  int steps = 0;
  for (auto _ : st) {
    // The angle is the rounded total since the last trace, not an increment, so rounding errors do
    // not add up: steps 1 to 4 give 2, 3, 4 and 6.
    RotateGlobe(static_cast<int16_t>(std::nearbyint(++steps * 1.5) ));
    if (steps == 100) {
      // After 100 steps (150 degrees) the globe is traced afresh and the count restarts, with the
      // clock stopped so that only rotation is timed.
      st.PauseTiming();
      steps = 0;
      TraceGlobe();
      st.ResumeTiming();
    }
  }
}
BENCHMARK(BM_RotationStepRadius79)->Unit(benchmark::kMillisecond);

void BM_SaturnCloseUp(benchmark::State& st) {
  StartScene(6, 3, 1.0f / 1024.0f, 25.0, 60.0);
  for (auto _ : st) DrawPlanetCloseUp(projection.projCentreX, projection.projCentreY, globe.globeRadius, 6);
}
BENCHMARK(BM_SaturnCloseUp)->Unit(benchmark::kMillisecond);

// Main-loop passes in the globe view: the default field (radius 16) and magnified (65).
void BM_GlobeMainLoopPass(benchmark::State& st) {
  // The argument is the field, not the magnification: 64 gives magnification 2, and 16 gives 8.
  StartScene(3, 5, static_cast<float>(st.range(0)), 30.0, 60.0);
  for (auto _ : st) MainLoopPass();
}
BENCHMARK(BM_GlobeMainLoopPass)->Arg(64)->Arg(16)->Unit(benchmark::kMicrosecond);

}  // namespace

