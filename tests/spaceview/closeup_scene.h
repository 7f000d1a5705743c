// Sky views at chosen instants and sites for the Sun and Moon close-ups: the Earth View of
// sky_scene.h moved to a date, a universal time and a site, composed as Recompose composes
// it, and then stepped a tick at a time. No test framework here, so that the benchmark can
// use it too.
#pragma once

#include <cmath>

#include "../skyview/sky_scene.h"
#include "platform/clock.h"
#include "sim/pace.h"
#include "spaceview/moving_dots.h"
#include "spaceview/sky_closeups.h"

namespace closeupscene {

constexpr int32_t kTicksPerDay = 2400;  // 100 ticks an hour
constexpr int32_t kTickBase = 1000000000 / kTicksPerDay * kTicksPerDay;

// The date, the zone time of day (minutes) and the site (tenths of a degree); the bodies
// for that instant. Zone time is the site's longitude in whole hours, as the date line keeps it.
inline void SetInstant(int year, int month, int day, double minutes, int latTenths, int lonTenths) {
  SimulationState& s = state;
  s.baseYear = year;
  s.yearOffset = 0;
  s.month = static_cast<uint16_t>(month);
  s.day = static_cast<uint16_t>(day);
  s.siteLatitude = static_cast<int16_t>(latTenths);
  s.siteLongitude = static_cast<int16_t>(lonTenths);
  s.ticksPerDay = kTicksPerDay;
  s.timeTicks = kTickBase + static_cast<int32_t>(std::nearbyint(minutes * kTicksPerDay / 1440.0));
  s.dayFraction = minutes / 1440.0;
  SetYearTable(static_cast<int16_t>(year));
  ComputePlanetElements(1, 9);
  for (int k = 1; k <= 9; ++k) PlanetState(k, false);
  InitialiseMoon();
}

// The bodies after one more tick.
inline void Tick() {
  ++state.timeTicks;
  PlanetState(3, false);
  PlanetState(1, false);
  PlanetState(2, false);
  InitialiseMoon();
}

// The Earth View aimed at body (10 the Moon, 11 the Sun), tracked when `track` is set.
inline void Aim(int body, float fieldScale, bool track) {
  SimulationState& s = state;
  s.viewMode = track ? 4 : 2;
  s.skyMode = true;
  s.trackedObject = static_cast<uint8_t>(track ? body : 0);
  s.intervalIndex = 3;
  s.fieldScale = fieldScale;
  for (int i = 1; i <= 9; ++i) projection.planetScreenX[i] = 1000;  // no dot of an earlier view
  AimAtBody(body);
}

// The Sun's point in the home planet's slot, as each main-loop pass leaves it for the planets
// that follow (a tracking view projects through the strip, which the composition builds last).
inline void HomeSunPoint() {
  const ProjectedPoint sun = ProjectPoint(0.0, 0.0, 0.0);
  projection.planetScreenX[3] = sun.inFront ? ScreenCoordinate(sun.x) : 1000;
  if (sun.inFront) projection.planetScreenY[3] = ScreenCoordinate(sun.y);
}

// What Recompose draws in a sky view, close-ups included.
inline void Compose() {
  platform::SeedRandom(1991);  // the Moon's speckle and the corona's edge repeat
  skyscene::ComposeEarthView();
  const double half = state.fieldScale / 2.0 / 57.29578;
  projection.coneLimit = static_cast<float>(std::fmin(0.99, std::cos(half) * std::cos(half)));
  MoonRadius();
  SetMoonDisc();
  ResetCloseUps();
  DrawSkyCloseUps();
  if (state.trackedObject > 0) ScrollStrip();
  HomeSunPoint();
}

// One pass of the main loop's sky drawing: the Sun's projection and the close-ups, the
// planets' dots (transit disks) and the strip.
inline void Step() {
  Tick();
  for (int i = 1; i <= 2; ++i) MovePlanetDotSky(i);
  // The home planet's turn, without integrating the Moon: the Sun's point, then the close-ups.
  HomeSunPoint();
  DrawSkyCloseUps();
  if (state.trackedObject > 0) ScrollStrip();
}

}  // namespace closeupscene
