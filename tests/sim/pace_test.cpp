/*
 * Checks the ladder of simulation speeds and what must stay consistent when the speed changes.
 * Signed indices select a step size, and SetPace carries the shared global state over to it: tick
 * counter, day counter, tic phase, gravity factor and velocities. The later tests cover the limit
 * each view puts on the index, and the key handling that moves the index before the step follows.
 * The tests work on that one state, so they begin by resetting it, mostly through
 * simtest::FreshState.
 */
#include "sim/pace.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "state/state.h"
#include "sim_fixture.h"

namespace {

// Step size and ticks per day are tied by ticks = 0.24 / step: index 7 has 1e-4 and 2400 ticks,
// index 18 has 0.24 and a single tick. A new rung must keep that product.
TEST(StepSizeOfIndex, TheLadderBothWays) {
  const struct {
    int n;
    double size;
    int ticksPerDay;
    const char* text;
  } ladder[] = {{0, 1.0 / 6000000, 1440000, "true"}, {1, 1e-6, 240000, "1"},   {2, 2e-6, 120000, "2"},
                {3, 5e-6, 48000, "5"},                 {4, 1e-5, 24000, "10"},  {5, 2e-5, 12000, "20"},
                {6, 5e-5, 4800, "50"},                 {7, 1e-4, 2400, "100"},  {8, 2e-4, 1200, "200"},
                {9, 5e-4, 480, "500"},                 {10, 0.001, 240, "1000"}, {11, 0.002, 120, "2000"},
                {12, 0.005, 48, "5000"},               {13, 0.01, 24, "10k"},   {14, 0.02, 12, "20k"},
                {15, 0.04, 6, "40k"},                  {16, 0.08, 3, "80k"},    {17, 0.12, 2, "120k"},
                {18, 0.24, 1, "240k"}};
  for (const auto& c : ladder) {
    EXPECT_FLOAT_EQ(StepSizeOfIndex(c.n), static_cast<float>(c.size)) << c.n;
    EXPECT_EQ(TicksPerDayOf(StepSizeOfIndex(c.n)), c.ticksPerDay) << c.n;
    char text[8];
    PaceText(c.n, text, sizeof text);
    EXPECT_STREQ(text, c.text) << c.n;
    // Index 0 has no mirror image: -0 is 0 again, so the negative expectations below could not
    // hold for it.
    if (c.n == 0) continue;
    EXPECT_FLOAT_EQ(StepSizeOfIndex(-c.n), -static_cast<float>(c.size)) << -c.n;
    EXPECT_EQ(TicksPerDayOf(StepSizeOfIndex(-c.n)), c.ticksPerDay) << -c.n;
    PaceText(-c.n, text, sizeof text);
    EXPECT_EQ(std::string(text), std::string("-") + c.text) << -c.n;
  }
}

TEST(SetPace, ReversalFlipsEveryVelocityAndStepsTheDayCounterBack) {
  simtest::FreshState(7);
  // Must follow FreshState: the orbital speeds are computed from the gravityFactor that the pace
  // has just set.
  simtest::PlaceAllPlanets();
  state.minorCount = 2;
  state.minorVX[2] = 0.5;  // off bodies are rescaled too
  state.planetMode = true;
  state.selectedPlanet = 5;
  // With Jupiter selected in planet mode, satellite velocities up to index 16 belong to real moons
  // and turn with the reversal.
  state.satVY[16] = 0.25;
  state.satVY[17] = 0.25;  // beyond Jupiter's sixteen: untouched
  state.timeTicks += 600;
  state.dayOfYear = 40;
  const SimulationState before = state;
  SetPace(-7);
  // Reversed and moved on by the kick of a half step, the Sun's pull at the planet: the stored
  // velocity lags a quarter step behind the place, and must lead it as much when time runs back.
  for (int i = 1; i <= 9; ++i) {
    if (i == 5 || i == 6) continue;  // their mutual pull joins the kick
    const double r = std::hypot(before.planetX[i], before.planetY[i], before.planetZ[i]);
    const double kick = -before.gravityFactor * bodyMass[0] / (r * r * r) * before.planetY[i] / 2;
    // The tolerance is a fraction of the kick, not of the velocity, so a bare change of sign
    // without the kick would fail.
    EXPECT_NEAR(state.planetVY[i], -(before.planetVY[i] + kick), std::fabs(kick) * 1e-9) << i;
    EXPECT_NE(kick, 0.0);
  }
  // Minor bodies and satellites are only negated: the exact comparison leaves no room for a kick
  // like that of the planets.
  EXPECT_EQ(state.minorVX[2], -0.5);
  EXPECT_EQ(state.satVY[16], -0.25);
  EXPECT_EQ(state.satVY[17], 0.25);
  // Forwards, 40 is the day after the one shown, 39; backwards the next day is 38, hence a change
  // of two.
  EXPECT_EQ(state.dayOfYear, 38);
  EXPECT_EQ(state.timeTicks % state.ticksPerDay, 600);
  EXPECT_FLOAT_EQ(state.previousStepSize, -1e-4f);
  SetPace(7);
  EXPECT_EQ(state.dayOfYear, 40);
  // The second reversal cancels the first: v becomes -(v + k), then -(-(v + k) + k) = v, up to
  // rounding.
  EXPECT_NEAR(state.planetVY[3], before.planetVY[3], std::fabs(before.planetVY[3]) * 1e-14);
}

// The tick within the day is scaled by the ratio of the ticks per day and rounded down: 600 * 24 /
// 2400 = 6, and 2399 * 24 / 2400 = 23.99 gives 23.
TEST(SetPace, TimeOfDayCarriesIntoTheNewTickScale) {
  const struct {
    int from, to;
    int32_t timeOfDay, expected;
  } cases[] = {
      {7, 13, 600, 6},         // 06:00
      {7, 18, 1200, 0},        // noon at one day per step: midnight ticks only
      {13, 7, 6, 600},
      {7, 0, 1200, 720000},    // noon in real time
      {7, 13, 2399, 23},       // 23:59:24 would round to 24 of 24 and skip a midnight
      {7, -7, 1800, 1800},
  };
  for (const auto& c : cases) {
    simtest::FreshState(static_cast<int16_t>(c.from));
    // The division and multiplication cut the counter to a midnight of the old scale, so that its
    // remainder is exactly timeOfDay.
    state.timeTicks = 1000000000 / state.ticksPerDay * state.ticksPerDay + c.timeOfDay;
    SetPace(static_cast<int16_t>(c.to));
    EXPECT_EQ(state.timeTicks % state.ticksPerDay, c.expected) << c.from << "->" << c.to;
    // Only the time of day is scaled. Scaling the whole counter from 2400 to 24 ticks would drop
    // it to about 10^7, and going to 1440000 would overflow 32 bits.
    EXPECT_GT(state.timeTicks, 900000000) << c.from << "->" << c.to;
  }
}

TEST(SetPace, AReversalKeepsTheDayShownAndTurnsTheNextDay) {
  // The line shows the day of the instant in both directions (a midnight begins its day);
  // dayOfYear is the day shown next: one on forwards, one back backwards.
  const struct {
    int from, to;
    int32_t timeOfDay;
  } cases[] = {
      {7, -7, 0},  {-7, 7, 0},  {7, -7, 1200}, {-7, 7, 1200},
      {7, 13, 0},  {-7, -13, 0}, {-7, -18, 1200}, {7, 18, 1200}, {18, -18, 0},
  };
  for (const auto& c : cases) {
    simtest::FreshState(static_cast<int16_t>(c.from));
    SetPace(static_cast<int16_t>(c.from));
    state.timeTicks = 1000000000 / state.ticksPerDay * state.ticksPerDay + c.timeOfDay;
    // Undoes the one-day lead of dayOfYear in the old direction; the day found must survive the
    // change, and the new direction then adds its own lead.
    const int32_t shown = state.dayOfYear - (c.from < 0 ? -1 : 1);
    SetPace(static_cast<int16_t>(c.to));
    EXPECT_EQ(state.dayOfYear, shown + (c.to < 0 ? -1 : 1)) << c.from << "->" << c.to << " at " << c.timeOfDay;
  }
}

TEST(SetPace, GravityFactorAndRealTimeTicks) {
  simtest::FreshState(0);
  EXPECT_EQ(state.ticksPerDay, 1440000);
  // The factor grows with the square of the step, as 0.06672 * (0.36 * step)^2; index 0 has the
  // step 1 / 6e6.
  EXPECT_NEAR(state.gravityFactor, 0.06672 * (0.36 / 6e6) * (0.36 / 6e6), 1e-22);
  SetPace(13);
  // From the single step 0.01f: equal to 1e-7 relative.
  EXPECT_NEAR(state.gravityFactor, 0.06672 * 0.0036 * 0.0036, 8.65e-7 * 1e-7);
}

TEST(SetPace, TimeTicsKeepTheirPhase) {
  simtest::FreshState(7);
  state.timeTicInterval = 1;
  state.ticPhase = 1200;  // tics at noon
  state.timeTicks += 300;
  SetPace(13);
  // Tics fall where (timeTicks - ticPhase) is a multiple of a day: still at noon (tick 12 of 24).
  EXPECT_EQ(((state.timeTicks - state.ticPhase) % 24 + 24) % 24, (state.timeTicks % 24 + 24 - 12) % 24);
  // The added 24 brings a negative remainder into 0..23, since % takes the sign of the dividend.
  // Noon is 1200 * 24 / 2400 = 12.
  EXPECT_EQ((state.ticPhase % 24 + 24) % 24, 12);
}

TEST(SetPace, StaleBodiesAreLeftForTheirRecomputation) {
  simtest::FreshState(7);
  simtest::PlaceAllPlanets();
  state.minorCount = 1;
  state.minorVX[1] = 0.5;
  state.bodiesStale = true;
  // Computed before SetPace, because it needs the old velocity and the old gravity factor. The
  // ratio is 0.01 / 1e-4 = 100.
  const double vy3 = simtest::RescaledVelocity(3, 1, 100.0, state.gravityFactor);
  SetPace(13);
  // While bodiesStale is set the minor body keeps its old velocity, but the planets are still
  // rescaled.
  EXPECT_EQ(state.minorVX[1], 0.5);
  EXPECT_NEAR(state.planetVY[3], vy3, std::fabs(vy3) * 1e-6);
}

// The limit is the highest index allowed in either direction. Mode 3 looks at the selected planet
// and mode 4 at the tracked object; with neither set, the whole ladder up to 18 is open.
// Magnification lowers the limit, for the Moon from 11 at x2 to 0 at x65536.
TEST(PaceLimitOfView, EachViewsLimit) {
  const struct {
    const char* name;
    int viewMode, selected, tracked, magnification, limit;
  } cases[] = {
      {"space", 1, 0, 0, 2, 18},
      {"earth", 2, 0, 0, 2, 15},
      {"tracking Mars in space", 3, 4, 0, 2, 9},
      {"tracking Saturn in space", 3, 6, 0, 2, 14},
      {"tracking in space, no planet", 3, 0, 0, 2, 18},
      {"tracking Mercury from Earth", 4, 0, 1, 2, 12},
      {"tracking the Moon x2", 4, 0, 10, 2, 11},
      {"tracking the Moon x64", 4, 0, 10, 64, 6},
      {"tracking the Moon x65536", 4, 0, 10, 65536, 0},
      {"tracking the Sun x2", 4, 0, 11, 2, 13},
      {"tracking the Sun x8", 4, 0, 11, 8, 12},
      {"tracking nothing", 4, 0, 0, 2, 18},
      {"globe", 5, 3, 0, 2, 7},
  };
  for (const auto& c : cases) {
    ResetSimulationState();
    state.viewMode = static_cast<uint8_t>(c.viewMode);
    state.selectedPlanet = static_cast<uint8_t>(c.selected);
    state.trackedObject = static_cast<uint8_t>(c.tracked);
    state.magnification = c.magnification;
    EXPECT_EQ(PaceLimitOfView(), c.limit) << c.name;
  }
}

TEST(ApplyPaceLimit, ClampsKeepingTheDirection) {
  for (int16_t n : {10, -10}) {
    simtest::FreshState(n);
    state.viewMode = 5;
    ApplyPaceLimit();
    // View mode 5 allows index 7, so 10 becomes 7 and -10 becomes -7. Step and ticks per day must
    // follow the index, here from 240 ticks to 2400.
    EXPECT_EQ(state.intervalIndex, n > 0 ? 7 : -7);
    EXPECT_FLOAT_EQ(state.stepSize, n > 0 ? 1e-4f : -1e-4f);
    EXPECT_EQ(state.ticksPerDay, 2400);
  }
  simtest::FreshState(5);
  state.viewMode = 5;
  ApplyPaceLimit();
  EXPECT_EQ(state.intervalIndex, 5);
}

TEST(MovePaceRung, StopsAtTheLimitAndPassesThroughZero) {
  simtest::FreshState(6);
  state.viewMode = 5;
  EXPECT_TRUE(MovePaceRung(+1));
  EXPECT_EQ(state.intervalIndex, 7);
  // A refused move returns false and leaves the index alone.
  EXPECT_FALSE(MovePaceRung(+1));
  EXPECT_EQ(state.intervalIndex, 7);
  // The step itself changes only when the key is released.
  EXPECT_FLOAT_EQ(state.stepSize, 5e-5f);
  simtest::FreshState(1);
  EXPECT_TRUE(MovePaceRung(-1));
  EXPECT_TRUE(MovePaceRung(-1));
  EXPECT_EQ(state.intervalIndex, -1);
  state.viewMode = 5;
  // Only the index is set, which is enough because the rung is judged by it; the limit holds
  // backwards as well.
  state.intervalIndex = -7;
  EXPECT_FALSE(MovePaceRung(-1));
  EXPECT_EQ(state.intervalIndex, -7);
}

}  // namespace
