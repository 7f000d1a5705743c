/*
 * Exercises the main loop piece by piece and then as whole passes: the tick counter and its day
 * fractions, the choice of bodies a step moves, the wait that ties pace 0 to the clock, and the
 * pace keys. Tests on the simulation start from a reset state, set the fields they need and
 * compare after the call. Those that wait or read keys use the headless platform, which starts
 * once per process. Its clock and key buffer therefore outlive a test, so the keyboard is cleared
 * first and times are taken as differences.
 */
#include "core/main_loop.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "views/recompose.h"
#include "state/state.h"
#include "headless_fixture.h"
#include "platform/clock.h"
#include "platform/keyboard.h"
#include "screen/input.h"
#include "screen/pace_keys.h"
#include "sim/pace.h"
#include "../sim/sim_fixture.h"

namespace {

// With a single tick to the day each tick is the day's start, and it counts for n = 24 as well as
// for n = 1.
TEST(IsDayFraction, InstantsOfTheDay) {
  const struct {
    int32_t ticksPerDay, timeOfDay;
    int16_t n;
    bool expected;
  } cases[] = {
      {2400, 0, 1, true},     {2400, 1, 1, false},   {2400, 100, 24, true},  {2400, 150, 24, false},
      {2400, 1200, 2, true},  {2400, 600, 2, false}, {2400, 20, 120, true},  {2400, 10, 120, false},
      {24, 5, 24, true},      {24, 5, 2, false},     {24, 12, 2, true},      {1, 0, 24, true},
      {1, 0, 1, true},        {1440000, 60000, 24, true}, {1440000, 60001, 24, false},
  };
  for (const auto& c : cases) {
    ResetSimulationState();
    state.ticksPerDay = c.ticksPerDay;
    // Rounds 1000000000 down to whole days and adds the time of day, for example 999998400 + 100
    // at 2400 ticks a day. For n = 24 the instants lie 2400 / 24 = 100 ticks apart, so 100 is one
    // and 150 is not.
    state.timeTicks = 1000000000 / c.ticksPerDay * c.ticksPerDay + c.timeOfDay;
    EXPECT_EQ(IsDayFraction(c.n), c.expected) << c.ticksPerDay << " " << c.timeOfDay << " " << c.n;
  }
}

TEST(IsDayFraction, DayStepOnEveryStepAtOneDayPerStep) {
  simtest::FreshState(18);
  EXPECT_EQ(state.ticksPerDay, 1);
  for (int k = 0; k < 5; ++k) {
    AdvanceTicks();
    EXPECT_TRUE(IsDayFraction(1));
  }
}

TEST(AdvanceTicks, CountsInTheDirectionOfTime) {
  for (int16_t pace : {7, 0, -7}) {
    simtest::FreshState(pace);
    const int32_t t = state.timeTicks;
    state.ticDue = true;
    AdvanceTicks();
    EXPECT_EQ(state.timeTicks - t, pace < 0 ? -1 : 1) << pace;
    EXPECT_FALSE(state.ticDue);
  }
}

// Which planets a pass moves: the on flags, the home planet in sky mode, and Jupiter and
// Saturn together while either is on.
TEST(StepBodies, PlanetsThatAreStepped) {
  const struct {
    const char* name;
    bool jupiterOn, saturnOn, earthOn, sky;
    bool jupiterMoves, saturnMoves, earthMoves;
  } cases[] = {
      {"all on", true, true, true, false, true, true, true},
      {"Jupiter alone", true, false, false, false, true, true, false},
      {"Saturn alone", false, true, false, false, true, true, false},
      {"both off", false, false, false, false, false, false, false},
      {"Earth off in the sky", false, false, false, true, false, false, true},
  };
  for (const auto& c : cases) {
    simtest::FreshState(13);
    simtest::PlaceAllPlanets();
    // Clears every flag first; Mars, planet 4, then stays off in each row and is the body that
    // must not move.
    for (int i = 1; i <= 9; ++i) state.planetOn[i] = false;
    state.planetOn[5] = c.jupiterOn;
    state.planetOn[6] = c.saturnOn;
    state.planetOn[3] = c.earthOn;
    state.skyMode = c.sky;
    const SimulationState before = state;
    StepBodies(false);
    EXPECT_EQ(state.planetX[5] != before.planetX[5], c.jupiterMoves) << c.name;
    EXPECT_EQ(state.planetX[6] != before.planetX[6], c.saturnMoves) << c.name;
    EXPECT_EQ(state.planetX[3] != before.planetX[3], c.earthMoves) << c.name;
    EXPECT_EQ(state.planetX[4], before.planetX[4]) << c.name;
  }
}

TEST(StepBodies, CollidedAndAttachedBodiesAreSkipped) {
  simtest::FreshState(13);
  simtest::PlaceAllPlanets();
  state.minorCount = 3;
  // The three bodies start alike, so only the off flag and the attachment can hold 2 and 3 still.
  for (int i = 1; i <= 3; ++i) {
    state.minorOn[i] = true;
    state.minorX[i] = 300.0 + i;
    state.minorVY[i] = 0.02;
  }
  state.minorOn[2] = false;  // collided
  state.attachedBody = 3;    // stepped with the satellites, not here
  const SimulationState before = state;
  StepBodies(false);
  EXPECT_NE(state.minorX[1], before.minorX[1]);
  EXPECT_EQ(state.minorX[2], before.minorX[2]);
  EXPECT_EQ(state.minorX[3], before.minorX[3]);
}

TEST(StepBodies, SatellitesOnlyInAPlanetView) {
  simtest::FreshState(10);
  simtest::PlaceAllPlanets();
  state.selectedPlanet = 6;
  state.satOn[1] = true;
  state.satX[1] = 1.2;
  state.satVY[1] = 0.01;
  StepBodies(false);
  EXPECT_EQ(state.satX[1], 1.2);
  for (int k = 0; k < 2000; ++k) StepBodies(false);  // Saturn off its perihelion, its distance changing
  state.planetMode = true;
  // Kept from before the step, because the step itself moves Saturn.
  const double startX = state.planetX[6], startY = state.planetY[6], startZ = state.planetZ[6];
  StepBodies(false);
  EXPECT_NE(state.satX[1], 1.2);
  // The tide term uses the Sun's full factor at Saturn's place where its step began, the
  // instant of the satellite's own place.
  const double r = std::hypot(startX, startY, startZ);
  EXPECT_NEAR(state.sunPull, state.gravityFactor * bodyMass[0] / (r * r * r), state.sunPull * 1e-12);
  const double rNow = std::hypot(state.planetX[6], state.planetY[6], state.planetZ[6]);
  // The pull at the new place must differ by more than the tolerance above, or the check before it
  // could not tell the two places apart.
  EXPECT_GT(std::fabs(state.sunPull - state.gravityFactor * bodyMass[0] / (rNow * rNow * rNow)), state.sunPull * 1e-12);
}

// PlaceAllPlanets is not called, so Saturn is not put on its orbit. At distance zero the Sun's
// factor, mass over r cubed, would be infinite; the step must switch the planet off, leave its
// satellite unmoved and keep sunPull finite.
TEST(StepBodies, SatellitesOfAPlanetAtTheSunsCentreAreLeftAlone) {
  simtest::FreshState(10);
  state.planetMode = true;
  state.selectedPlanet = 6;
  state.satOn[1] = true;
  state.satX[1] = 1.2;
  state.satVY[1] = 0.01;
  StepBodies(false);
  EXPECT_FALSE(state.planetOn[6]);
  EXPECT_EQ(state.satX[1], 1.2);
  EXPECT_TRUE(std::isfinite(state.sunPull));
}

struct WaitCase {
  const char* name;
  std::vector<int> seconds;  // the clock's seconds as the wait reads them
  size_t endsAt;             // index at which the wait is over
};

TEST(RealTimeWait, EndsWhenTheSecondsTurnToOneAnew) {
  const WaitCase cases[] = {
      {"from 58", {58, 59, 0, 1}, 3},
      {"already at 1: the next minute", {1, 1, 1, 2, 3, 0, 1}, 6},
      {"at 0", {0, 0, 1}, 2},
  };
  for (const WaitCase& c : cases) {
    // A new wait state for each case carries what was read from one call to the next. In 1, 1, 1,
    // 2, 3, 0, 1 the first readings do not end the wait: the seconds must leave 1 and return,
    // which is index 6.
    RealTimeWaitState wait;
    // One past the last index stands for a wait that never ended, so the comparison below fails.
    size_t over = c.seconds.size();
    for (size_t k = 0; k < c.seconds.size(); ++k) {
      if (RealTimeWaitOver(wait, c.seconds[k])) {
        over = k;
        break;
      }
    }
    EXPECT_EQ(over, c.endsAt) << c.name;
  }
}

int64_t ClockMs() { return platform::VirtualClockTicks() / platform::kVirtualTicksPerMs; }

TEST(RealTimeWait, TwoWaitsInOneSecondAreAMinuteApart) {
  // Must come before the platform starts, which writes its replay file into this directory without
  // creating it.
  std::filesystem::create_directories(LUMEN_TEST_OUTPUT_DIR);
  coretest::StartHeadlessPlatform();
  platform::ClearKeyboard();
  simtest::FreshState(0);
  RealTimeWait();
  EXPECT_EQ(platform::GetTime().seconds, 1);
  const int64_t first = ClockMs();
  RealTimeWait();  // a fast machine is back within the same second
  EXPECT_EQ(platform::GetTime().seconds, 1);
  // The first wait may return anywhere within second 1, so the gap to the next second 1 can fall
  // short of a minute by up to a second.
  EXPECT_GE(ClockMs() - first, 59000);
  EXPECT_LE(ClockMs() - first, 60000);
}

TEST(RealTimeWait, AKeyRunsItsCommandAndTheMinuteIsKept) {
  std::filesystem::create_directories(LUMEN_TEST_OUTPUT_DIR);
  coretest::StartHeadlessPlatform();
  platform::ClearKeyboard();
  simtest::FreshState(0);
  RealTimeWait();  // now at second 1
  // "G" is the bar's Ins: a command that asks for nothing more.
  platform::PushBiosKey(platform::BiosKey{'g', 0x22});
  // The key is queued after the first wait, so the second one must fetch it, run it and still go
  // on to the next second 1.
  const int64_t before = ClockMs();
  RealTimeWait();
  EXPECT_FALSE(platform::BufferHasKey());
  EXPECT_TRUE(platform::ShiftState() & kInsertFlag);
  EXPECT_GE(ClockMs() - before, 59000);
  EXPECT_EQ(platform::GetTime().seconds, 1);
}

TEST(RealTimeWait, ACommandThatLeavesTheRealTimePaceEndsIt) {
  std::filesystem::create_directories(LUMEN_TEST_OUTPUT_DIR);
  coretest::StartHeadlessPlatform();
  platform::ClearKeyboard();
  simtest::FreshState(0);
  RealTimeWait();
  state.intervalIndex = 3;   // as if the poll had run "Pace"
  const int64_t before = ClockMs();
  RealTimeWait();
  // A pace other than 0 ends the wait at once, where it would otherwise last nearly a minute.
  EXPECT_LT(ClockMs() - before, 10);
}

TEST(RealTimePace, ThousandStepsToAMinuteOfTheClock) {
  std::filesystem::create_directories(LUMEN_TEST_OUTPUT_DIR);
  coretest::StartHeadlessPlatform();
  platform::ClearKeyboard();
  simtest::FreshState(0);
  simtest::PlaceAllPlanets();
  state.viewMode = 3;  // no dots to move
  composition.smallPace = false;
  // Start on a block boundary and let the first wait align with the minute.
  state.timeTicks -= state.timeTicks % 1000;
  // Takes the wait for the minute before the clock is read. The 2000 timed passes then come to 2 *
  // 60000 ms, or 60 ms a step on average.
  MainLoopPass();
  const int64_t start = ClockMs();
  for (int k = 0; k < 2000; ++k) MainLoopPass();
  // Two blocks of 1000 steps: two minutes of the clock.
  EXPECT_NEAR(static_cast<double>(ClockMs() - start), 120000.0, 1000.0);
}

// Pace 8 shows the difference: small in a planet view or with object 10 tracked, but not in other
// views or with object 11. The sign does not matter, as 7 and -7 show.
TEST(DeriveSmallPace, BelowEightOrNineInPlanetViewsAndForTheMoon) {
  const struct {
    int16_t pace;
    bool planetMode;
    uint8_t tracked;
    bool small;
  } cases[] = {{7, false, 0, true},  {8, false, 0, false}, {-7, false, 0, true}, {8, true, 0, true},
               {9, true, 0, false},  {8, false, 10, true}, {8, false, 11, false}, {0, false, 0, true}};
  for (const auto& c : cases) {
    ResetSimulationState();
    state.intervalIndex = c.pace;
    state.planetMode = c.planetMode;
    state.trackedObject = c.tracked;
    DeriveSmallPace();
    EXPECT_EQ(composition.smallPace, c.small) << c.pace << " " << c.planetMode << " " << int(c.tracked);
  }
}

TEST(AdjustPace, ArrowKeysMoveTheRungsThenThePaceIsSet) {
  std::filesystem::create_directories(LUMEN_TEST_OUTPUT_DIR);
  coretest::StartHeadlessPlatform();
  platform::ClearKeyboard();
  simtest::FreshState(7);
  simtest::PlaceAllPlanets();
  // Worked out before the keys change velocity and gravity factor. Pace 7 has 2400 ticks to the
  // day and pace 10 has 240, so the step grows by the 10.0 given here.
  const double vy = simtest::RescaledVelocity(3, 1, 10.0, state.gravityFactor);
  // 72 is the scan code of Up and 80 that of Down. The keys are queued before the call, since
  // AdjustPace takes them from the buffer.
  for (int k = 0; k < 3; ++k) coretest::PushExtendedKey(72);
  AdjustPace();
  EXPECT_EQ(state.intervalIndex, 10);
  EXPECT_FLOAT_EQ(state.stepSize, 0.001f);
  EXPECT_EQ(state.ticksPerDay, 240);
  EXPECT_NEAR(state.planetVY[3], vy, std::fabs(vy) * 1e-6);

  // Down through zero reverses time; in the globe view Up stops at 7.
  simtest::FreshState(1);
  simtest::PlaceAllPlanets();
  const double vx = state.planetVX[3];
  coretest::PushExtendedKey(80);
  coretest::PushExtendedKey(80);
  AdjustPace();
  EXPECT_EQ(state.intervalIndex, -1);
  // A negative product means that the velocity has changed sign.
  EXPECT_LT(state.planetVX[3] * vx, 0.0);
  simtest::FreshState(6);
  state.viewMode = 5;
  for (int k = 0; k < 3; ++k) coretest::PushExtendedKey(72);
  AdjustPace();
  EXPECT_EQ(state.intervalIndex, 7);
  EXPECT_EQ(state.ticksPerDay, 2400);
}

}  // namespace
