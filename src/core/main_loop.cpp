#include "core/main_loop.h"

#include <cmath>

#include "commands/dispatch.h"
#include "views/recompose.h"
#include "state/state.h"
#include "screen/step_events.h"
#include "screen/date_line.h"
#include "screen/menu_bar.h"
#include "screen/projection.h"
#include "screen/screen_layer.h"
#include "spaceview/moving_dots.h"
#include "spaceview/space_view.h"
#include "platform/clock.h"
#include "platform/governor.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "overlays/earth_globe.h"
#include "overlays/planet_disks.h"
#include "sim/integration.h"
#include "sim/pace.h"
#include "views/planet_view.h"
#include "skyview/horizon.h"
#include "skyview/sky_view.h"
#include "skyview/star_renderer.h"

namespace {

constexpr int kRealTimeBlock = 1000;  // steps between two waits at the real-time pace

// Switching a planet off does not always stop it: in sky mode the home planet still moves, and its
// dot call is also what steps the Moon.
bool PlanetStepped(int i) {
  const SimulationState& s = state;
  if (s.planetOn[i]) return true;
  if (s.skyMode && i == s.homePlanet) return true;
  // Jupiter and Saturn pull each other: both move while either is on.
  return (i == kJupiter || i == kSaturn) && (s.planetOn[kJupiter] || s.planetOn[kSaturn]);
}

bool DotsDrawnInView() { return state.viewMode == kSpaceView || state.viewMode == kEarthView || state.viewMode == kEarthTracking; }

void StepPlanets(bool draw) {
  for (int i = 1; i <= kPlanetCount; ++i) {
    if (!PlanetStepped(i)) continue;
    // Must precede StepPlanet, which moves the planet on; StepSatellites later asks for the
    // selected planet's position at the start of the step.
    if (i == state.selectedPlanet || i == state.homePlanet) KeepStepStart(i);
    StepPlanet(i);
    if (!draw || !DotsDrawnInView()) continue;
    if (state.skyMode) {
      MovePlanetDotSky(i);  // for the home planet it also steps the Moon in slot 0
    } else if (state.magnification > 2) {
      MovePlanetDotSpace(i);
    }
  }
}

void StepMinorBodies(bool draw) {
  const int count = state.minorCount <= kMinorMax ? state.minorCount : kMinorMax;
  for (int i = 1; i <= count; ++i) {
    if (!state.minorOn[i] || i == state.attachedBody) continue;
    const MinorStep step = StepMinorBody(i);
    if (step.perihelion || step.encounter.planet != 0) ShowMinorStep(step);  // most steps have nothing to show
    if (draw && DotsDrawnInView()) MoveMinorDot(i, step.r);
  }
}

void StepSatellites(bool draw) {
  SimulationState& s = state;
  const int p = s.selectedPlanet;
  if (p < 1 || p > kPlanetCount) return;
  // A planet at the Sun's centre has been switched off; its satellites have no tide to feel.
  if (s.planetX[p] == 0.0 && s.planetY[p] == 0.0 && s.planetZ[p] == 0.0) return;
  if (draw) {
    BuildSpaceMatrix(globe.planetZoom[p]);
    projection.drawingSatellites = true;
  }
  double at[3];
  PlanetAtStepStart(p, at);
  s.sunPull = 2.0L * SolarFactor(at[0], at[1], at[2]);
  const int n = SatelliteSystemSize(p);
  for (int k = 1; k <= n && k <= kSatelliteMax; ++k) {
    if (!s.satOn[k]) continue;
    StepSatellite(p, k);
    if (!draw) continue;
    // Drawn per step only when magnified enough, and always the attached body.
    const bool drawn = s.globeMode ? IsDayFraction(120)
                                   : (static_cast<double>(s.magnification) * globe.planetZoom[p] > 512.0 || k > satelliteCount[p]);
    if (drawn) MoveSatelliteDot(k);
    if (p == kSaturn && spaceView.dotUnderColour[1] == 1) spaceView.dotUnderColour[1] = 0;
  }
  if (draw) {
    projection.drawingSatellites = false;
    BuildSpaceMatrix(1.0);
  }
}

void DrawPacedParts() {
  SimulationState& s = state;
  // Skipped on odd steps while the tracking strip scrolls (the star renderer's scroll flag,
  // not yet kept by it).
  if (s.trackedObject > 0) ScrollStrip();
  if (s.timeTicInterval > 0 && s.ticksPerDay > 0) {
    const int64_t span = static_cast<int64_t>(s.timeTicInterval) * s.ticksPerDay;
    if ((static_cast<int64_t>(s.timeTicks) - s.ticPhase) % span == 0) s.ticDue = true;
  }
  if (s.intervalIndex == 0) {
    if (s.timeTicks % kRealTimeBlock == 0) RealTimeWait();
    DrawClockHand();
  } else if (composition.smallPace) {
    DrawClockHand();
  }
}

void DayAndHour() {
  SimulationState& s = state;
  DrawPendingDateLine();
  if (CrossedDayFraction(1)) {
    StepDay();
    FollowZoneChange();
    return;
  }
  const bool hourCrossed = CrossedDayFraction(24);
  // Summer time begins and ends at a whole hour of the civil clock.
  if (hourCrossed) FollowZoneChange();
  const int pace = s.intervalIndex < 0 ? -s.intervalIndex : s.intervalIndex;
  if (pace <= s.hourlyPaceLimit && hourCrossed) {
    const int h = DrawHourAtEyeRate();
    s.dayFraction = h / 24.0;
    const int p = s.selectedPlanet;
    if ((p == 4 || p == kJupiter || s.viewMode == kGlobeView) && projection.selectedRadiusPx > maxCachedRadius) TraceGlobe();
  }
}

void TwiceADay() {
  if (!IsDayFraction(2)) return;
  SimulationState& s = state;
  if (s.planetMode && !s.simulationHeld) UpdatePlanetLighting();
  if (s.trackedObject >= 1 && s.trackedObject <= kPlanetCount) {
    const int p = s.selectedPlanet;
    UpdateGlobeRadius(p);
    AimAtBodyUnderPointer(s.trackedObject);
    if (projection.selectedRadiusPx > 2 && (globe.globeNeedsTrace || IsDayFraction(1)) && (p == 1 || p == 2))
      ShadedDisk(screenLayer.colourRows[0][p]);
  }
  if (planetDisks.keyInterrupt) {
    planetDisks.keyInterrupt = false;
    ExecuteBarCommand(s.commandKey);
  }
}

void TurnGlobe() {
  SimulationState& s = state;
  const int p = s.selectedPlanet;
  if (!s.planetMode || projection.selectedRadiusPx <= 5 || projection.selectedRadiusPx > maxCachedRadius) return;
  if (p < 3 || p > kJupiter) return;
  const int step = RotationStep(projection.selectedRadiusPx);
  if (!IsDayFraction(static_cast<int16_t>(24 * step))) return;
  globe.globeSteps += s.intervalIndex < 0 ? -1 : 1;
  const double rate = 360.0 / siderealDayHours[p];  // degrees per hour
  // Only the angle modulo a turn matters: reduced, it fits the 16-bit argument on any day.
  RotateGlobe(static_cast<int16_t>(std::fmod(std::nearbyint(globe.globeSteps * rate / step), 360.0)));
}

}  // namespace

// Planets go first, because the satellites need the step start that StepPlanets keeps for the
// selected planet.
void StepBodies(bool draw) {
  StepPlanets(draw);
  StepMinorBodies(draw);
  if (state.planetMode) StepSatellites(draw);
}

void AdvanceTicks() {
  state.timeTicks += state.intervalIndex >= 0 ? 1 : -1;
  state.ticDue = false;
}

// Seconds read as 1, 1, 2 ... 59, 0, 1 end the wait only at the last value. Call it with the same
// wait record throughout one wait.
bool RealTimeWaitOver(RealTimeWaitState& wait, int seconds) {
  if (seconds != 1) wait.leftSecondOne = true;
  return wait.leftSecondOne && seconds == 1;
}

void RealTimeWait() {
  RealTimeWaitState wait;
  // The minute fills while commands go on: a key or a click is the poll's to run, so that the
  // window answers at once at this pace too, and the steps keep to the clock meanwhile.
  while (!platform::ClockWaitOver(RealTimeWaitOver(wait, platform::GetTime().seconds))) {
    PollInput();
    if (state.intervalIndex != 0) return;
  }
}

void MainLoopPass() {
  PollInput();
  while (state.simulationHeld || state.scriptStepRunning) PollInput();
  // Held by the hold key: commands run, time stands (a short wait spares the processor).
  while (pace.timeHeld) {
    PollInput();
    platform::Delay(5);
  }
  // Stopped at an end of the calendar: commands still run (a reversal or a date releases it).
  while (CalendarStopped()) {
    PollInput();
    platform::Delay(5);
  }
  platform::NoteLoopPass();
  DrawPacedParts();
  StepBodies(true);
  AdvanceTicks();
  TurnGlobe();
  DayAndHour();
  TwiceADay();
  // The ground turns with the Earth: its horizon is drawn again as the sky moves on.
  if (GroundTurned()) Recompose();
}

void MainLoop() {
  for (;;) MainLoopPass();
}
