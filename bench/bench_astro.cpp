// Cost of the astronomy done at start-up, on a date change and per composed view.
#include <benchmark/benchmark.h>

#include "astro/apparent.h"
#include "astro/calendar.h"
#include "astro/elements.h"
#include "astro/galilean_moons.h"
#include "astro/moon.h"
#include "astro/precise_planets.h"
#include "astro/saturn_moons.h"
#include "astro/sidereal.h"
#include "state/state.h"

namespace {
// Every benchmark here that reads the simulation state starts from this one instant. The tick
// count is a whole number of days plus 777: 1000000000 / 2400 truncates to 416666, giving
// 999998400 + 777. CurrentJulianDay takes the remainder by ticksPerDay, so the time of day is
// 777/2400, about 07:46.
void SetDate(int year, int month, int day) {
  ResetSimulationState();
  state.baseYear = year;
  state.month = static_cast<uint16_t>(month);
  state.day = static_cast<uint16_t>(day);
  state.ticksPerDay = 2400;
  state.timeTicks = (1000000000 / 2400) * 2400 + 777;
  state.previousStepSize = 0.01f;
  // The month starts are copied from a table chosen by year, so this must follow any change of
  // year. 1991 takes the common table.
  SetYearTable(static_cast<int16_t>(year));
}

void BM_PlanetElementsAndStates(benchmark::State& s) {
  SetDate(1991, 6, 15);
  for (auto _ : s) {
    ComputePlanetElements(1, 9);
    for (int k = 1; k <= 9; ++k) PlanetState(k);
    benchmark::DoNotOptimize(state.planetVX[9]);
    // One tick is 1/2400 day, 36 seconds, so successive passes do not repeat one instant.
    ++state.timeTicks;
  }
}
BENCHMARK(BM_PlanetElementsAndStates);

void BM_ComputePlanetElements(benchmark::State& s) {
  SetDate(1991, 6, 15);
  for (auto _ : s) {
    ComputePlanetElements(1, 9);
    benchmark::DoNotOptimize(elements.planetTrueAnomaly[9]);
    ++state.timeTicks;
  }
}
BENCHMARK(BM_ComputePlanetElements);

// The same from the planetary theory (--precise): it runs on every date change.
void BM_ComputePlanetElementsPrecise(benchmark::State& s) {
  SetDate(2026, 12, 25);
  precise.precisePlanets = true;
  for (auto _ : s) {
    ComputePlanetElements(1, 9);
    benchmark::DoNotOptimize(elements.planetTrueAnomaly[9]);
    ++state.timeTicks;
  }
  precise.precisePlanets = false;
}
BENCHMARK(BM_ComputePlanetElementsPrecise)->Unit(benchmark::kMicrosecond);

void BM_MoonPosition(benchmark::State& s) {
  double jd = 2448422.5;
  for (auto _ : s) {
    MoonPosition(jd);
    benchmark::DoNotOptimize(moon.moonPosition[2]);
    jd += 0.01;
  }
}
BENCHMARK(BM_MoonPosition);

void BM_SaturnSatelliteAngles(benchmark::State& s) {
  SetDate(1991, 6, 15);
  ComputePlanetElements(1, 9);
  for (int k = 1; k <= 9; ++k) PlanetState(k, false);
  for (auto _ : s) {
    const SaturnMoonAngles a = SaturnSatelliteAngles();
    benchmark::DoNotOptimize(a.satTrueLongitude[18]);
    ++state.timeTicks;
  }
}
BENCHMARK(BM_SaturnSatelliteAngles);

void BM_SolveKeplerComet(benchmark::State& s) {
  double M = 0.5;
  for (auto _ : s) {
    benchmark::DoNotOptimize(SolveKepler(M, 0.967));
    M += 0.37;
    // The anomaly is in degrees and is kept at or below 360. A turn takes about 973 passes of
    // 0.37, so the average covers the whole orbit and not one easy spot.
    if (M > 360) M -= 360;
  }
}
BENCHMARK(BM_SolveKeplerComet);

void BM_ConvertDateBothWays(benchmark::State& s) {
  SetDate(1991, 6, 15);
  double d = 1991.0615;
  // ConvertDate picks its direction by size: 1991.0615 is below 10000 and becomes a Julian day,
  // which is above 10000 and becomes a date again. Feeding the result back makes each pass depend
  // on the one before.
  for (auto _ : s) benchmark::DoNotOptimize(d = ConvertDate(ConvertDate(d)));
}
BENCHMARK(BM_ConvertDateBothWays);

void BM_LocalSiderealTime(benchmark::State& s) {
  SetDate(1991, 6, 15);
  for (auto _ : s) {
    benchmark::DoNotOptimize(LocalSiderealTime(-105.0));
    ++state.timeTicks;
  }
}
BENCHMARK(BM_LocalSiderealTime);
// The precise mode's apparent places of the Sun, the Moon and the eight planets for one
// instant, as the planet table and --apparent ask for them.
void BM_ApparentPlacesOfAllBodies(benchmark::State& s) {
  double jd = 2448449.3;
  for (auto _ : s) {
    for (int body : {0, kApparentMoon, 1, 2, 4, 5, 6, 7, 8, 9}) benchmark::DoNotOptimize(ApparentPlaceOf(body, jd, {}).ra);
    jd += 0.001;
  }
}
BENCHMARK(BM_ApparentPlacesOfAllBodies);

// The Galilean moons from the theory with their periodic terms, once (a set-up takes three).
void BM_GalileanMoonPositions(benchmark::State& s) {
  double jd = 2451868.5, out[4][3];
  for (auto _ : s) {
    GalileanMoonPositions(jd, out);
    benchmark::DoNotOptimize(out[3][2]);
    jd += 0.001;
  }
}
BENCHMARK(BM_GalileanMoonPositions);

}  // namespace
