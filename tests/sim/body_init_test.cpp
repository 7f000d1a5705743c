#include <gtest/gtest.h>

#include <cmath>

#include "astro/calendar.h"
#include "astro/elements.h"
#include "astro/moon.h"
#include "state/state.h"
#include "sim/pace.h"

namespace {

// The start-up date at 06:00 and pace n, the Moon in the sky views' slot 0.
void SkyAt(int16_t n) {
  ResetSimulationState();
  state.skyMode = true;
  state.month = 1;
  state.day = 1;
  state.baseYear = 1991;
  SetYearTable(1991);
  state.ticksPerDay = TicksPerDayOf(StepSizeOfIndex(n));
  state.timeTicks = 1000000000 / state.ticksPerDay * state.ticksPerDay;
  SetPace(n);
  state.timeTicks += state.ticksPerDay / 4;
}

double Speed(int k) { return std::hypot(state.satVX[k], state.satVY[k], state.satVZ[k]); }

TEST(InitialiseMoon, VelocityPerStepInTheDirectionOfTime) {
  // The Moon moves about 1 km/s: 0.001 x 10^6 km per 1000 s. Per step: step seconds / 1e6.
  const struct {
    int16_t pace;
    double stepSeconds;
  } cases[] = {{0, 0.06}, {7, 36}, {13, 3600}, {18, 86400}, {-7, 36}};
  double forwardVx = 0;
  for (const auto& c : cases) {
    SkyAt(c.pace);
    InitialiseMoon();
    const double kmPerSecond = Speed(0) * 1e6 / c.stepSeconds;
    EXPECT_GT(kmPerSecond, 0.9) << c.pace;
    EXPECT_LT(kmPerSecond, 1.15) << c.pace;
    if (c.pace == 7) forwardVx = state.satVX[0];
    if (c.pace == -7) {
      EXPECT_NEAR(state.satVX[0], -forwardVx, std::fabs(forwardVx) * 1e-3);
    }
  }
}

TEST(InitialiseMoon, RealTimePaceRunsForwards) {
  SkyAt(0);
  InitialiseMoon();
  const double vx0 = state.satVX[0];
  SkyAt(1);
  InitialiseMoon();
  // Same direction as the slowest forward pace (six times the step, six times the speed per step).
  EXPECT_GT(vx0 * state.satVX[0], 0.0);
  EXPECT_NEAR(state.satVX[0] / vx0, 6.0, 0.01);
}

TEST(InitialiseMoon, PlaceOfThePresentInstantAndSlotOneOutsideTheSky) {
  SkyAt(7);
  InitialiseMoon();
  const double t = ConvertDate(0) + 0.25;
  EXPECT_DOUBLE_EQ(state.satX[0], moon.moonPosition[0]);
  const double x = moon.moonPosition[0];
  MoonPosition(t);
  EXPECT_DOUBLE_EQ(moon.moonPosition[0], x);
  state.skyMode = false;
  InitialiseMoon();
  EXPECT_DOUBLE_EQ(state.satX[1], x);
}

TEST(InitialiseBodies, PlanetsOnTheirOrbitsWithVelocitiesPerStep) {
  SkyAt(13);
  ComputePlanetElements(1, 9);
  InitialiseBodies();
  EXPECT_TRUE(state.keepEclipticFrame);
  // The Earth: 0.983 au in January, 30.3 km/s = 0.109 x 10^6 km per one-hour step.
  const double r = std::hypot(state.planetX[3], state.planetY[3], state.planetZ[3]) / kUnitsPerAu;
  EXPECT_NEAR(r, 0.9833, 0.001);
  EXPECT_NEAR(std::hypot(state.planetVX[3], state.planetVY[3], state.planetVZ[3]), 0.1091, 0.001);
  EXPECT_NE(state.satX[0], 0.0);  // the Moon too, in sky mode
}

}  // namespace
