#include "sim/pace.h"

#include <cmath>
#include <cstdio>

#include "astro/calendar.h"
#include "astro/elements.h"
#include "astro/moon.h"
#include "state/state.h"
#include "data/menu_texts.h"
#include "astro/precise_planets.h"
#include "sim/carry.h"
#include "sim/integration.h"

Pace pace;

namespace {

// Millionths of 100 hours per step for |n| = 1..15, then 16..18.
constexpr uint16_t kStepMillionths[16] = {0,    1,    2,    5,     10,    20,    50,    100,
                                          200,  500,  1000, 2000,  5000,  10000, 20000, 40000};
constexpr int32_t kLongStepMillionths[3] = {80000, 120000, 240000};

constexpr int32_t kTickBase = 1000000000;  // timeTicks at midnight: far from zero both ways

int32_t MillionthsOf(int n) {
  if (n <= 15) return kStepMillionths[n];
  return kLongStepMillionths[n - 16];
}

int AbsIndex(int16_t n) {
  const int a = n < 0 ? -n : n;
  return a > 18 ? 18 : a;
}

long double Frac(long double x) { return x - std::trunc(x); }

}  // namespace

float StepSizeOfIndex(int16_t n) {
  const int a = AbsIndex(n);
  const long double size = a == 0 ? 1.0L / 6000000.0L : MillionthsOf(a) / 1000000.0L;
  return static_cast<float>(n < 0 ? -size : size);
}

int32_t TicksPerDayOf(float stepSize) {
  return static_cast<int32_t>(std::nearbyint(std::fabs(0.24L / static_cast<long double>(stepSize))));
}

void PaceText(int16_t n, char* out, int size) {
  const int a = AbsIndex(n);
  const char* sign = n < 0 ? "-" : "";
  if (a == 0) {
    std::snprintf(out, size, "true");
  } else if (a >= 13) {
    std::snprintf(out, size, "%s%dk", sign, static_cast<int>(MillionthsOf(a) / 1000));
  } else {
    std::snprintf(out, size, "%s%d", sign, static_cast<int>(MillionthsOf(a)));
  }
}

namespace {

void DrawPaceCell(bool highlighted) { drawPaceCell(highlighted); }

}  // namespace

void ShowPace() {
  PaceText(state.intervalIndex, pace.paceText, sizeof pace.paceText);
  DrawPaceCell(false);
}

void SetPace(int16_t n) {
  SimulationState& s = state;
  s.intervalIndex = n;
  s.stepSize = StepSizeOfIndex(n);
  ShowPace();
  const long double ratio = static_cast<long double>(s.stepSize) / s.previousStepSize;
  // A stored velocity lags its position by a fixed part of a step (StaggerPlanetVelocity):
  // it is brought level with the position, rescaled, and staggered again for the new step, so
  // that a new step size keeps the start second order and a reversal retraces the steps.
  // With d the offset at the old step, v' = ratio (v + d) - ratio^2 d.
  const long double gOld = GravityFactorOf(s.previousStepSize);
  const long double shift = ratio - ratio * ratio;
  auto scale = [ratio, shift](double& vx, double& vy, double& vz, const long double (&d)[3]) {
    vx = vx * ratio + shift * d[0];
    vy = vy * ratio + shift * d[1];
    vz = vz * ratio + shift * d[2];
  };
  long double d[3];
  if (!s.bodiesStale) {
    if (s.planetMode) {
      const int p = s.selectedPlanet <= kPlanetCount ? s.selectedPlanet : 0;
      const int members = satelliteCount[p] + (s.attachedBody > 0 ? 1 : 0);
      for (int k = 1; k <= members && k <= kSatelliteMax; ++k) {
        SatelliteStaggerOffset(p, k, gOld, d);
        scale(s.satVX[k], s.satVY[k], s.satVZ[k], d);
      }
    }
    for (int i = 1; i <= s.minorCount && i <= kMinorMax; ++i) {
      MinorStaggerOffset(i, gOld, d);
      scale(s.minorVX[i], s.minorVY[i], s.minorVZ[i], d);
    }
    if (s.skyMode) {
      SatelliteStaggerOffset(s.homePlanet, 0, gOld, d);
      scale(s.satVX[0], s.satVY[0], s.satVZ[0], d);
    }
  }
  s.gravityFactor = static_cast<double>(GravityFactorOf(s.stepSize));
  for (int i = 1; i <= kPlanetCount; ++i) {
    PlanetStaggerOffset(i, gOld, d);
    scale(s.planetVX[i], s.planetVY[i], s.planetVZ[i], d);
  }

  const bool nowBackwards = s.stepSize < 0.0f, wasBackwards = s.previousStepSize < 0.0f;
  if (nowBackwards != wasBackwards) s.dayOfYear += nowBackwards ? -2 : 2;

  const int32_t oldTicksPerDay = s.ticksPerDay;
  long double ticFraction = 0.0L;
  if (s.timeTicInterval > 0 && oldTicksPerDay > 0) {
    ticFraction = Frac(static_cast<long double>(s.timeTicks - s.ticPhase) /
                       (static_cast<long double>(s.timeTicInterval) * oldTicksPerDay));
  }
  const int32_t timeOfDay = oldTicksPerDay > 0 ? s.timeTicks % oldTicksPerDay : 0;

  s.ticksPerDay = TicksPerDayOf(s.stepSize);
  // The carried time of day stays inside the day: a rounding up to the full day would pass
  // midnight without the date being stepped.
  int32_t carried = static_cast<int32_t>(std::fabs(std::nearbyint(timeOfDay / ratio)));
  if (carried >= s.ticksPerDay) carried = s.ticksPerDay - 1;
  // The line shows the day of the instant either way, and the carried time stays in it.
  s.timeTicks = (kTickBase / s.ticksPerDay) * s.ticksPerDay + carried;

  const long double ticSpan = static_cast<long double>(s.timeTicInterval) * s.ticksPerDay;
  if (ticSpan != 0.0L) {
    const long double g = Frac(s.timeTicks / ticSpan - ticFraction);
    s.ticPhase = static_cast<int32_t>(std::nearbyint(ticSpan * g));
  }
  s.previousStepSize = s.stepSize;
}

uint8_t PaceLimitOfView() {
  const SimulationState& s = state;
  const long double log2Magnification = std::log2(static_cast<long double>(s.magnification > 1 ? s.magnification : 1));
  long double limit = 18;
  switch (s.viewMode) {
    case kSpaceView: limit = 18; break;
    case kEarthView: limit = 15; break;
    case kSpaceTracking:
      // No planet selected: nothing narrows the pace.
      limit = s.selectedPlanet >= 1 && s.selectedPlanet <= kPlanetCount ? paceLimitOfPlanet[s.selectedPlanet] : 18;
      break;
    case kEarthTracking:
      if (s.trackedObject >= 1 && s.trackedObject <= kPlanetCount) {
        limit = paceLimitOfPlanet[s.trackedObject];
      } else if (s.trackedObject == kTrackedMoon) {
        limit = 12 - std::nearbyint(log2Magnification);
      } else if (s.trackedObject == kTrackedSun) {
        limit = std::nearbyint(std::fmin(13.0L, 15.0L - log2Magnification));
      }
      break;
    case kGlobeView: limit = 7; break;
    default: break;
  }
  // At high magnification the Moon's or Sun's formula goes below zero: real time is the floor.
  if (limit < 0) limit = 0;
  if (limit > 18) limit = 18;
  return static_cast<uint8_t>(limit);
}

void ApplyPaceLimit() {
  const int m = PaceLimitOfView();
  const int n = state.intervalIndex;
  if (m < (n < 0 ? -n : n)) SetPace(static_cast<int16_t>(n < 0 ? -m : m));
}

bool MovePaceRung(int direction) {
  const int limit = PaceLimitOfView();
  if (direction > 0 && state.intervalIndex < limit) {
    ++state.intervalIndex;
    return true;
  }
  if (direction < 0 && state.intervalIndex > -limit) {
    --state.intervalIndex;
    return true;
  }
  return false;
}

void InitialiseBodies() {
  state.keepEclipticFrame = true;
  for (int k = 1; k <= kPlanetCount; ++k) PlanetState(k);
  // After all nine: Jupiter's offset needs Saturn's place of the same instant.
  for (int k = 1; k <= kPlanetCount; ++k) StaggerPlanetVelocity(k);
  if (state.skyMode) InitialiseMoon();
}

void InitialiseMoon() {
  SimulationState& s = state;
  const int k = s.skyMode ? 0 : 1;
  const int32_t perDay = s.ticksPerDay > 0 ? s.ticksPerDay : 1;
  const double t = ConvertDate(0) + static_cast<double>(s.timeTicks % perDay) / perDay;
  const int32_t delta = perDay > 2400 ? perDay / 2400 : 1;
  // At the real-time pace (index 0) time runs forwards.
  const int direction = s.intervalIndex < 0 ? -1 : 1;
  // The earlier place first, so that the Moon's fields are left for the present instant.
  MoonPosition(t - static_cast<double>(direction) * delta / perDay);
  const double earlier[3] = {moon.moonPosition[0], moon.moonPosition[1], moon.moonPosition[2]};
  MoonPosition(t);
  s.satX[k] = moon.moonPosition[0];
  s.satY[k] = moon.moonPosition[1];
  s.satZ[k] = moon.moonPosition[2];
  s.satVX[k] = (moon.moonPosition[0] - earlier[0]) / delta;
  s.satVY[k] = (moon.moonPosition[1] - earlier[1]) / delta;
  s.satVZ[k] = (moon.moonPosition[2] - earlier[2]) / delta;
  // The mean velocity over the last delta steps belongs delta/2 steps back; the step wants it
  // half a step back (StaggerSatelliteVelocity), so move it by (delta - 1) half kicks.
  if (delta > 1) {
    long double d[3];
    SatelliteStaggerOffset(s.skyMode ? s.homePlanet : 3, k, GravityFactorOf(s.previousStepSize), d);
    s.satVX[k] = s.satVX[k] + (delta - 1) * d[0];
    s.satVY[k] = s.satVY[k] + (delta - 1) * d[1];
    s.satVZ[k] = s.satVZ[k] + (delta - 1) * d[2];
  }
  // The Moon's disk size follows at the next composition of a sky view.
}

void InitialiseMinorBodies() {
  const int count = state.minorCount <= kMinorMax ? state.minorCount : kMinorMax;
  for (int i = 1; i <= count; ++i)
    if (state.minorOn[i]) InitialiseMinorBody(i);
}

namespace {

// The last carry of each body: taking the bodies in again for the same instant (a view's
// recomposition) reuses it.
struct CarryMemo {
  MinorOrbit orbit;
  double toJd;
  bool precise;
  CarryResult result;
  bool valid;
};
CarryMemo carryMemos[kMinorMax + 1]{};

bool SameOrbit(const MinorOrbit& a, const MinorOrbit& b) {
  return a.qOrA == b.qOrA && a.e == b.e && a.i == b.i && a.node == b.node && a.peri == b.peri &&
         a.perihelion == b.perihelion && a.epoch == b.epoch;
}

const CarryResult& CarriedToNow(int i, const CarryState& start, double now) {
  CarryMemo& m = carryMemos[i];
  const MinorOrbit& o = state.minorOrbit[i];
  if (!(m.valid && SameOrbit(m.orbit, o) && m.toJd == now && m.precise == precise.precisePlanets)) {
    m = CarryMemo{o, now, precise.precisePlanets, CarryBody(start, o.epoch, now), true};
  }
  return m.result;
}

}  // namespace

void PlaceMinorBodyAtDate(int i) {
  SimulationState& s = state;
  if (i < 1 || i > kMinorMax) return;
  const MinorOrbit& o = s.minorOrbit[i];
  CarryState start{};
  if (!(o.epoch > 0.0) || !MinorOrbitStateAt(i, o.epoch, start.x, start.v)) {
    SmallBodyState(i);
    return;
  }
  const double now = CurrentJulianDay();
  if (std::fabs(now - o.epoch) > CarryYearsLimit() * 365.25) {
    SmallBodyState(i);
    return;
  }
  AnchorToHostPlanet(o.epoch, start);
  const CarryResult& r = CarriedToNow(i, start, now);
  if (!r.ok) {
    // Nothing to carry it by: placed as a body without an epoch is.
    SmallBodyState(i);
    return;
  }
  CarryState end = r.end;
  if (r.planet > 0) {
    // It struck the planet before the date: out of the simulation, the instant kept.
    s.minorOn[i] = false;
    s.minorCollisionPlanet[i] = static_cast<uint8_t>(r.planet);
    s.minorCollisionJd[i] = CollisionUniversalTime(r.collisionJd);
  }
  J2000ToDate(now, end.x);
  J2000ToDate(now, end.v);
  TurnToViewFrame(end.x);
  TurnToViewFrame(end.v);
  // km/s to 10^6 km per step, as ElementsToState gives velocities.
  const double perStep = 0.36 * static_cast<double>(s.previousStepSize);
  s.minorX[i] = end.x[0];
  s.minorY[i] = end.x[1];
  s.minorZ[i] = end.x[2];
  s.minorVX[i] = end.v[0] * perStep;
  s.minorVY[i] = end.v[1] * perStep;
  s.minorVZ[i] = end.v[2] * perStep;
  s.minorPrevR2[i] = 0.0f;
  s.minorLastR2[i] = 0.01f;
}

double CollisionUniversalTime(double jdTT) {
  const double year = 2000.0 + (jdTT - 2451545.0) / 365.25;
  return jdTT - state.applyDeltaT * static_cast<double>(DeltaT(static_cast<float>(year)));
}

void InitialiseMinorBody(int i) {
  PlaceMinorBodyAtDate(i);
  StaggerMinorVelocity(i);
}

namespace {

bool IsDayFractionAt(int32_t ticks, int16_t n) {
  const int32_t perDay = state.ticksPerDay;
  if (perDay <= 1) return true;
  // 32-bit products as the counter defines them; a product beyond 32 bits wraps.
  const int32_t timeOfDay = ticks % perDay;
  const int32_t product = static_cast<int32_t>(static_cast<uint32_t>(timeOfDay) * static_cast<uint32_t>(n));
  return product % perDay == 0;
}

}  // namespace

bool IsDayFraction(int16_t n) { return IsDayFractionAt(state.timeTicks, n); }

bool CrossedDayFraction(int16_t n) {
  return IsDayFractionAt(state.intervalIndex < 0 ? state.timeTicks + 1 : state.timeTicks, n);
}
