// The date line, the Julian day of the state and the bodies describe one instant, whichever
// way time runs: a date entered with time running backwards puts the Moon where it is with
// time running forwards, and a century at a day a step and back ends on the day it began.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "platform/run_lumen.h"
#include "support/replay_files.h"

namespace {

using State = std::map<std::string, std::string>;

double Number(const State& s, const std::string& name) {
  const auto it = s.find(name);
  if (it == s.end()) {
    ADD_FAILURE() << "no state line " << name;
    return NAN;
  }
  return std::stod(it->second);
}

// Runs the replay text (with @OUT@ for the output folder) and returns the named state files.
std::map<std::string, State> RunReplay(const std::string& tag, const std::string& text,
                                 std::initializer_list<const char*> names) {
  const std::filesystem::path dir = std::filesystem::path(LUMEN_TEST_OUTPUT_DIR) / ("date_instant_" + tag);
  std::filesystem::create_directories(dir);
  std::string body = text;
  for (size_t at; (at = body.find("@OUT@")) != std::string::npos;) body.replace(at, 5, dir.string());
  const std::filesystem::path replay = dir / "run.replay";
  std::ofstream(replay) << body;
  const LumenRun run = RunLumen("--headless --data '" + std::string(LUMEN_SOURCE_DIR) + "/share' --replay '" +
                                    replay.string() + "'",
                                "date_instant_" + tag);
  EXPECT_EQ(run.status, 0) << run.err;
  std::map<std::string, State> states;
  for (const char* n : names) states[n] = ReadState(dir / (std::string(n) + ".state"));
  return states;
}

// The Julian day of the state's instant: the line's day, month and year with the step
// counter's time of day (the system's CurrentJulianDay, from the state lines).
double JulianDayOf(const State& s) {
  int y = static_cast<int>(Number(s, "baseYear") + Number(s, "yearOffset"));
  int m = static_cast<int>(Number(s, "month"));
  const double d = Number(s, "day");
  if (m <= 2) {
    --y;
    m += 12;
  }
  const int a = y / 100;
  const double jd = std::floor(365.25 * (y + 4716)) + std::floor(30.6001 * (m + 1)) + d + 2 - a + a / 4 - 1524.5;
  const double perDay = Number(s, "ticksPerDay");
  const double ticks = Number(s, "timeTicks");
  return jd + std::fmod(ticks, perDay) / perDay;
}

const char* kPaceDown = "key P\nkey Down %d\nkey Enter\n";

std::string Pace(int downs, bool up = false) {
  char buf[64];
  std::snprintf(buf, sizeof buf, up ? "key P\nkey Up %d\nkey Enter\n" : kPaceDown, downs);
  return buf;
}

TEST(DateInstant, ADateEnteredBackwardsPutsTheMoonWhereItIsForwards) {
  // In the Earth View at pace +1 (six rungs down from 7) and -1 (eight), the same date, then
  // Find MOON, which turns the view to the Moon.
  const std::string keys = "key D\ntype 07111991\nkey Enter\nstate @OUT@/set.state\n"
                           "key F\ntype MOON\nkey Enter\nsteps 2\nstate @OUT@/found.state\n";
  const std::string earthView = "wait 5100\nsteps 10\nkey M\nkey E\nsteps 2\n";
  auto ahead = RunReplay("forwards", earthView + Pace(6) + keys, {"set", "found"});
  auto back = RunReplay("backwards", earthView + Pace(8) + keys, {"set", "found"});
  const State& f = ahead["set"];
  const State& b = back["set"];
  ASSERT_EQ(Number(f, "intervalIndex"), 1);
  ASSERT_EQ(Number(b, "intervalIndex"), -1);
  ASSERT_EQ(Number(b, "viewMode"), 2);
  // The state is written after one pass, a step (0.36 s) from midnight each way: forwards the
  // line reads 11 July, a step back from 11 July 00:00 it is 10 July, 23:59.
  EXPECT_EQ(Number(f, "day"), 11);
  EXPECT_EQ(Number(b, "day"), 10);
  EXPECT_EQ(Number(b, "month"), 7);
  EXPECT_NEAR(JulianDayOf(b), JulianDayOf(f), 1e-5);
  // The Moon (satellite slot 0 in the sky views) and the Earth at one place, in 10^6 km: within
  // the few kilometres that the steps between move them (a day is 0.09 for the Moon).
  for (const char* axis : {"X", "Y", "Z"}) {
    const std::string moon = std::string("sat") + axis + "[0]";
    EXPECT_NEAR(Number(b, moon), Number(f, moon), 1e-5) << moon;
    EXPECT_NE(Number(f, moon), 0.0) << moon;
    const std::string earth = std::string("planet") + axis + "[3]";
    EXPECT_NEAR(Number(b, earth), Number(f, earth), 1e-4) << earth;
  }
  // Find aims at the same Moon (degrees; a day would be about 13 degrees in longitude).
  EXPECT_NEAR(Number(back["found"], "viewLon"), Number(ahead["found"], "viewLon"), 0.01);
  EXPECT_NEAR(Number(back["found"], "viewLat"), Number(ahead["found"], "viewLat"), 0.01);
}

TEST(DateInstant, ACenturyAtADayAStepAndBackEndsOnTheDayItBegan) {
  // At +18 (one day a step) 1 January 1991 is set; each state line comes after one more pass.
  auto s = RunReplay("century",
                     "wait 5100\nsteps 10\n" + Pace(11, true) + "key D\ntype 01011991\nkey Enter\n" +
                         "state @OUT@/start.state\nsteps 36525\nstate @OUT@/ahead.state\n" + Pace(36) +
                         "state @OUT@/turned.state\nsteps 36524\nstate @OUT@/back.state\n",
                     {"start", "ahead", "turned", "back"});
  const State& start = s["start"];
  const State& back = s["back"];
  ASSERT_EQ(Number(start, "intervalIndex"), 18);
  ASSERT_EQ(Number(s["turned"], "intervalIndex"), -18);
  EXPECT_EQ(Number(start, "day"), 2);   // one step after 1 January 00:00
  EXPECT_EQ(Number(s["ahead"], "yearOffset"), 100);
  EXPECT_EQ(Number(s["ahead"], "day"), 2);
  EXPECT_DOUBLE_EQ(JulianDayOf(s["ahead"]), JulianDayOf(start) + 36525);
  // Turned at a midnight: the reversal keeps the instant, the pass after it goes one day back.
  EXPECT_DOUBLE_EQ(JulianDayOf(s["turned"]), JulianDayOf(s["ahead"]) - 1);
  // As many steps back as forwards: the line, the day number and the bodies are where they began.
  EXPECT_EQ(Number(back, "yearOffset"), 0);
  EXPECT_EQ(Number(back, "month"), 1);
  EXPECT_EQ(Number(back, "day"), 2);
  EXPECT_DOUBLE_EQ(JulianDayOf(back), JulianDayOf(start));
  // The bodies retrace their steps (10^6 km; the Earth moves 2.6 a day).
  EXPECT_NEAR(Number(back, "planetX[3]"), Number(start, "planetX[3]"), 1e-2);
  EXPECT_NEAR(Number(back, "planetY[3]"), Number(start, "planetY[3]"), 1e-2);
}

}  // namespace
