// "Tonight's sky": the present instant on a fixed clock, a time in the Date dialog, a city's
// civil time with daylight saving, the hold key and the ground, through the whole program.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "platform/run_lumen.h"
#include "support/golden.h"
#include "support/replay_files.h"

namespace {

using StateLines = std::map<std::string, std::string>;

constexpr long long kJan3At2100 = 1799010000;  // 2027-01-03 21:00:00 UT

long long Int(const StateLines& s, const std::string& name) {
  const auto it = s.find(name);
  if (it == s.end()) {
    ADD_FAILURE() << "no state line " << name;
    return -999999;
  }
  return std::stoll(it->second);
}

std::string Dir() {
  const std::string dir = std::string(LUMEN_TEST_OUTPUT_DIR) + "/tonight";
  std::filesystem::create_directories(dir);
  return dir;
}

// Runs the keys after the title with the options; answers the state after them.
StateLines RunTonight(const std::string& tag, const std::string& options, const std::string& keys,
               long long now = kJan3At2100, LumenRun* run = nullptr) {
  const std::string state = Dir() + "/" + tag + ".state";
  std::filesystem::remove(state);
  const std::string replay =
      WriteReplay("tonight_" + tag + ".replay", "wait 5100\nsteps 1\n" + keys + "state " + state + "\nquit\n");
  const LumenRun r = RunLumen("--data '" + std::string(LUMEN_SOURCE_DIR) + "/share' --headless " + options +
                                  " --replay '" + replay + "'",
                              "tonight_" + tag, "SDL_VIDEODRIVER=dummy LUMEN_FIXED_NOW=" + std::to_string(now));
  EXPECT_EQ(r.status, 0) << options << "\n" << r.err;
  if (run != nullptr) *run = r;
  return ReadState(state);
}

// The date line's local date and time as seconds since 1970 read as UT (the line's civil
// time), to compare with a clock.
long long LineSeconds(const StateLines& s) {
  const long long y = Int(s, "baseYear") + Int(s, "yearOffset");
  const int m = static_cast<int>(Int(s, "month")), d = static_cast<int>(Int(s, "day"));
  const long long yy = y - (m <= 2 ? 1 : 0);
  const long long era = (yy >= 0 ? yy : yy - 399) / 400, yoe = yy - era * 400;
  const long long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const long long days = era * 146097 + yoe * 365 + yoe / 4 - yoe / 100 + doy - 719468;
  return days * 86400 + Int(s, "secondsOfDay");
}

TEST(Tonight, NowOverLondonIsTheClocksMinuteAndPlace) {
  // A clock off the minute, so that the start is not a round step by chance.
  for (long long now : {kJan3At2100, kJan3At2100 + 15 * 86400 + 4321, kJan3At2100 + 190 * 86400 + 1111}) {
    LumenRun run;
    const StateLines s = RunTonight("now_london", "--now --site London", "", now, &run);
    EXPECT_EQ(s.at("siteZone"), "Europe/London");
    EXPECT_EQ(s.at("paceText"), "true");  // and on from there as the clock goes
    const long long offset = Int(s, "zoneOffset");
    EXPECT_EQ(offset, now > kJan3At2100 + 100 * 86400 ? 3600 : 0) << now;  // summer time in July
    EXPECT_LE(std::llabs(LineSeconds(s) - offset - now), 60) << now;
    EXPECT_NEAR(Int(s, "siteLatitude") / 10.0, 51.5, 0.1);
    EXPECT_NEAR(Int(s, "siteLongitude") / 10.0, -0.1, 0.1);
    // London of Ontario is named as the other choice.
    EXPECT_NE(run.err.find("London, Ontario, Canada"), std::string::npos) << run.err;
  }
}

TEST(Tonight, SydneysLineIsUtPlusElevenInJanuaryAndTenInJuly) {
  struct Case {
    const char* date;
    long long offset;
    int month, day;
  } cases[] = {{"2027-01-03T21:00Z", 11 * 3600, 1, 4}, {"2027-07-03T21:00Z", 10 * 3600, 7, 4}};
  for (const Case& c : cases) {
    const StateLines s = RunTonight("sydney", std::string("--site Sydney --date ") + c.date, "");
    EXPECT_EQ(s.at("siteZone"), "Australia/Sydney");
    EXPECT_EQ(Int(s, "zoneOffset"), c.offset) << c.date;
    EXPECT_EQ(Int(s, "month"), c.month);
    EXPECT_EQ(Int(s, "day"), c.day);
    EXPECT_NEAR(Int(s, "secondsOfDay"), 21 * 3600 + c.offset - 86400, 40) << c.date;
  }
  // Without "Z" the date is Sydney's own civil time.
  const StateLines local = RunTonight("sydney_local", "--site Sydney --date 2027-01-03T21:00", "");
  EXPECT_EQ(Int(local, "day"), 3);
  EXPECT_NEAR(Int(local, "secondsOfDay"), 21 * 3600, 40);
}

TEST(Tonight, TheDateDialogTakesATimeOfDay) {
  // Without a zone (the default site at 0 degrees) the time is UT; in Sydney it is Sydney's.
  const struct {
    const char* options;
    long long offset;  // of the date line from UT at that instant
  } cases[] = {{"", 0}, {"--site Sydney", 11 * 3600}, {"--tz America/New_York", -5 * 3600}};
  for (const auto& [options, offset] : cases) {
    const StateLines s = RunTonight("dialog", options, "key D\ntype 01/03/2027 21:00\nkey Enter\nsteps 1\n");
    EXPECT_EQ(Int(s, "zoneOffset"), offset) << options;
    EXPECT_EQ(Int(s, "month"), 1) << options;
    EXPECT_EQ(Int(s, "day"), 3) << options;
    EXPECT_EQ(Int(s, "baseYear"), 2027) << options;
    EXPECT_EQ(s.at("dateText"), "01/03/2027") << options;
    // 21:00, and the few steps of 36 s the loop made after it.
    EXPECT_GE(Int(s, "secondsOfDay"), 21 * 3600) << options;
    EXPECT_LE(Int(s, "secondsOfDay"), 21 * 3600 + 120) << options;
  }
  // The entry without a time keeps its meaning: midnight.
  const StateLines midnight = RunTonight("dialog_date", "", "key D\ntype 01032027\nkey Enter\n");
  EXPECT_LE(Int(midnight, "secondsOfDay"), 120);
  EXPECT_EQ(Int(midnight, "day"), 3);
  // A time out of range asks again; Esc then keeps the date before the dialog.
  const StateLines bad = RunTonight("dialog_bad", "", "key D\ntype 01032027 2500\nkey Enter\nkey Esc\nsteps 1\n");
  EXPECT_EQ(Int(bad, "baseYear"), 1991);
}

// The Earth View at one instant (05:40 UT, 3 January 2027): London's western horizon and
// Sydney's eastern one, nothing of the sky drawn below either.
constexpr long long kJan3At0540 = 1798954800;
constexpr const char* kEarthView = "key M\nkey E\nsteps 3\n";

std::string Shot(const std::string& tag, const std::string& options, const std::string& keys) {
  const std::string shot = Dir() + "/" + tag + ".png";
  std::filesystem::remove(shot);
  RunTonight(tag, options, keys + "shot " + shot + "\n", kJan3At0540);
  return shot;
}

TEST(Tonight, TheGroundHidesTheSkyBelowEachSitesHorizon) {
  const std::string london = Shot("ground_london", "--now --site London --ground", kEarthView);
  const std::string sydney = Shot("ground_sydney", "--now --site Sydney --ground", kEarthView);
  EXPECT_MATCHES_GOLDEN(london, golden::GoldenPath("tonight_ground_london.png"));
  EXPECT_MATCHES_GOLDEN(sydney, golden::GoldenPath("tonight_ground_sydney.png"));
  platform::IndexedImage a, b, plain;
  std::string error;
  ASSERT_TRUE(platform::ReadIndexedPng(london, a, &error)) << error;
  ASSERT_TRUE(platform::ReadIndexedPng(sydney, b, &error)) << error;
  EXPECT_NE(a.indices, b.indices);
  // The O key is the same switch as --ground; without it the star chart has no horizon.
  const std::string keyed = Shot("ground_key", "--now --site London", std::string(kEarthView) + "key O\nsteps 3\n");
  const std::string chart = Shot("ground_off", "--now --site London", kEarthView);
  platform::IndexedImage k;
  ASSERT_TRUE(platform::ReadIndexedPng(keyed, k, &error)) << error;
  ASSERT_TRUE(platform::ReadIndexedPng(chart, plain, &error)) << error;
  EXPECT_EQ(k.indices, a.indices);
  EXPECT_NE(plain.indices, a.indices);
  const StateLines off = RunTonight("ground_toggle", "--now --site London --ground", std::string(kEarthView) + "key O\n",
                                    kJan3At0540);
  EXPECT_EQ(Int(off, "groundOn"), 0);
}

// London's clock through the whole program at an hour a step across 01:00 UT on 28 March 2027,
// forwards and back: the line jumps from 01:00 GMT to 02:00 BST and back again, and the instant
// it names moves an hour a step throughout.
TEST(Tonight, AnHourlyRunAcrossSummerTimeJumpsTheLinesHour) {
  std::string keys = "key P\nkey Up 6\nkey Enter\n";  // 36 s -> an hour a step
  for (int k = 0; k < 10; ++k) {
    // Four hours forwards, then the pace turned (through the true pace to minus an hour) and back.
    if (k == 5) keys += "key P\nkey Down 26\nkey Enter\n";
    keys += "steps 1\nstate " + Dir() + "/summer_" + std::to_string(k) + ".state\n";
  }
  RunTonight("summer", "--site London --date 2027-03-27T22:00", keys);
  std::vector<long long> ut, offset, hour;
  for (int k = 0; k < 10; ++k) {
    const StateLines s = ReadState(Dir() + "/summer_" + std::to_string(k) + ".state");
    offset.push_back(Int(s, "zoneOffset"));
    ut.push_back(LineSeconds(s) - offset.back());
    hour.push_back(Int(s, "secondsOfDay") / 3600);
  }
  constexpr long long kChange = 1806195600;  // 2027-03-28 01:00:00 UT
  for (int k = 0; k < 10; ++k) {
    SCOPED_TRACE("state " + std::to_string(k));
    EXPECT_EQ(offset[k], ut[k] >= kChange ? 3600 : 0);
    EXPECT_EQ(hour[k], ((ut[k] + offset[k]) % 86400) / 3600);
    if (k > 0 && k != 5) { EXPECT_EQ(ut[k] - ut[k - 1], k < 5 ? 3600 : -3600); }
  }
  // Both ways across the change, the hour 01 of the line skipped each time.
  EXPECT_LT(ut.front(), kChange);
  EXPECT_GE(ut[4], kChange);
  EXPECT_LT(ut.back(), kChange);
  for (long long h : hour) EXPECT_NE(h, 1);
}

TEST(Tonight, BadStartsAreRefusedWithAReason) {
  struct Case {
    const char* options;
    const char* env;
    const char* words;
  } cases[] = {
      {"--date 2027-02-30", "", "--date needs"},
      {"--date 2027-01-03T25:00", "", "--date needs"},
      {"--date 2027-1-3", "", "--date needs"},
      {"--date 10000-01-01", "", "--date needs"},
      {"--now --date 2027-01-03", "", "two instants"},
      {"--tz Mars/Olympus", "", "--tz"},
      {"--tz ../../etc/passwd", "", "not a time-zone name"},
      {"--site Atlantis", "", "no place named"},
      {"--site Springfield", "", "places are named"},
      {"--site 91,0", "", "within 90,180"},
      {"--now", "LUMEN_FIXED_NOW=soon", "LUMEN_FIXED_NOW"},
  };
  for (const Case& c : cases) {
    const LumenRun r = RunLumen("--data '" + std::string(LUMEN_SOURCE_DIR) + "/share' --headless " + c.options,
                                "tonight_bad", std::string("SDL_VIDEODRIVER=dummy ") + c.env);
    EXPECT_EQ(r.status, 2) << c.options;
    EXPECT_NE(r.err.find(c.words), std::string::npos) << c.options << ": " << r.err;
  }
}

}  // namespace
