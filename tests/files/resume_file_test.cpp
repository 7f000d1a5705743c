/*
 * Exercises the saving, loading, checking and converting of resume files by comparing raw bytes
 * and the global state before and after. The file tests first point the file functions at a
 * scratch data directory, then build a state with StartAt or BusyState, and either save and load
 * it or patch the encoded bytes at known offsets. State, error text, screen settings and trail
 * live in globals that outlast a single test, so a test sets up the state it needs. The offsets
 * follow one layout: a 48-byte header, three count bytes, the state vectors, and a 140-byte tail
 * whose start moves with the counts.
 */
#include "files/resume_file.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <fstream>
#include <vector>

#include "core/main_loop.h"
#include "files/files_fixture.h"
#include "screen/date_line.h"
#include "screen/projection.h"
#include "screen/screen_layer.h"
#include "spaceview/space_view.h"
#include "spaceview/trails.h"

namespace {

using filestest::AddLine;
using filestest::ShippedLine;
using filestest::StartAt;

// A file that cannot be opened gives an empty vector, not an error, so callers compare the size or
// the contents with something known.
std::vector<uint8_t> FileBytes(const filestest::fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The temporary stream closes at the end of the statement, so the bytes can be read back as soon
// as this returns. An existing file is truncated, which lets one name serve many cases.
void WriteBytes(const filestest::fs::path& p, const std::vector<uint8_t>& b) {
  std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}

// A state with comets and asteroids, a site and a pace that differ from the defaults.
void BusyState() {
  // StartAt comes first because it empties the list of added bodies; the three lines after it then
  // fill slots 1 to 3.
  StartAt(1994, 7, 10, 9);
  AddLine(ShippedLine("COMETS.CMT", "Halley"), true);
  AddLine(ShippedLine("COMETS.CMT", "SL9-G"), true);
  AddLine(ShippedLine("ASTEROID.AST", "Vesta"), false);
  state.minorOn[2] = false;
  // The site is kept in tenths of a degree: 450 is 45.0 and -1200 is -120.0.
  state.siteLatitude = 450;
  state.siteLongitude = -1200;
  // Moves the clock off the full hour. The date text is derived from the state, so it is rebuilt
  // after the last change to the time.
  state.timeTicks += 77;
  BuildDateText();
}

// The smallest size adds up as 48 header bytes, 3 counts, 432 for nine planets of six doubles, 48
// for one more body and 140 for the tail: 671. With no planet selected, each comet or asteroid
// adds another 48.
TEST(ResumeFile, LengthFollowsTheCounts) {
  filestest::ScratchDataDir("resume_length");
  struct Case {
    int n, planet, attached;
    size_t bytes;
  } cases[] = {{0, 0, 0, 671}, {20, 6, 1, 3703}, {3, 5, 0, 623 + 48 * 17 + 318}, {1, 3, 1, 623 + 48 * 3 + 106}};
  for (const Case& c : cases) {
    EXPECT_EQ(ResumeFileLength(c.n, c.planet, c.attached != 0), c.bytes);
    StartAt(1991, 1, 1);
    // The same asteroid can be added repeatedly, since only the number of bodies matters to the
    // length.
    for (int i = 0; i < c.n; ++i) AddLine(ShippedLine("ASTEROID.AST", "Ceres"), false);
    // The two counts are set directly in the state; the encoder must derive the same length from
    // them as ResumeFileLength does, and its own checker must accept the result.
    state.selectedPlanet = static_cast<uint8_t>(c.planet);
    state.attachedBody = static_cast<uint8_t>(c.attached);
    const std::vector<uint8_t> bytes = EncodeResume("short");
    EXPECT_EQ(bytes.size(), c.bytes) << c.n << " " << c.planet;
    // The description is stored in its full 41 bytes, the counts at 48..50.
    EXPECT_EQ(bytes[7], 5);
    EXPECT_EQ(bytes[48], c.n);
    EXPECT_EQ(bytes[49], c.planet);
    EXPECT_EQ(bytes[50], c.attached);
    std::string error;
    EXPECT_TRUE(CheckResumeImage(bytes.data(), bytes.size(), error)) << error;
  }
}

// The same description is used for both saves, because it is part of the bytes compared. StartAt
// in between replaces the state, so whatever the load failed to restore would show up as a
// difference in the second file.
TEST(ResumeFile, SaveLoadSaveIsByteIdentical) {
  const auto dir = filestest::ScratchDataDir("resume_roundtrip");
  BusyState();
  ASSERT_TRUE(SaveResumeFile("first.txt", "a busy state"));  // the extension becomes .RSM
  const std::vector<uint8_t> first = FileBytes(dir / "first.RSM");
  ASSERT_EQ(first.size(), ResumeFileLength(3, 0, false));
  StartAt(1991, 1, 1);
  // The file on disk is first.RSM: the lookup has to find it whatever the case of the letters.
  ASSERT_EQ(LoadResumeFile("FIRST.RSM"), ResumeResult::kLoaded) << resumeFile.resumeError;
  EXPECT_EQ(state.minorCount, 3);
  EXPECT_FALSE(state.minorOn[2]);
  EXPECT_EQ(state.siteLongitude, -1200);
  EXPECT_EQ(dateLine.dateText, "07/10/1994");
  ASSERT_TRUE(SaveResumeFile("second", "a busy state"));
  EXPECT_EQ(FileBytes(dir / "second.RSM"), first);
  std::string description;
  ASSERT_TRUE(ReadResumeDescription("second.RSM", description));
  EXPECT_EQ(description, "a busy state");
  EXPECT_EQ(ReadResumeHeader("second.RSM"), " a busy state");
}

TEST(ResumeFile, TheEgaScreenStoresTheTallScreensCentre) {
  filestest::ScratchDataDir("resume_ega");
  StartAt(1991, 1, 1);
  // The screen settings are global, so the old values are kept here and put back at the end for
  // the tests that follow.
  const uint8_t oldMode = screenLayer.displayMode;
  const float oldAspect = screenLayer.pixelAspect;
  screenLayer.displayMode = 1;
  screenLayer.pixelAspect = 1.366f;
  projection.projCentreX = 300;
  projection.projCentreY = 150;
  std::vector<uint8_t> bytes = EncodeResume("");
  // The centre is the first thing in the tail, two 16-bit numbers, x before y.
  const size_t tail = bytes.size() - 140;
  int16_t x = 0, y = 0;
  std::memcpy(&x, &bytes[tail], 2);
  std::memcpy(&y, &bytes[tail + 2], 2);
  EXPECT_EQ(x, 300);
  EXPECT_EQ(y, 205);  // Round(150 x 1.366)
  projection.projCentreX = projection.projCentreY = 0;
  // Under the same mode the stored 205 is scaled back: 205 / 1.366 is 150.07, which rounds to 150.
  // With mode 2 and an aspect of 1.0 below, the same bytes give 205 unchanged.
  ApplyResumeImage(bytes.data(), bytes.size());
  EXPECT_EQ(projection.projCentreX, 300);
  EXPECT_EQ(projection.projCentreY, 150);
  screenLayer.displayMode = 2;
  screenLayer.pixelAspect = 1.0f;
  ApplyResumeImage(bytes.data(), bytes.size());
  EXPECT_EQ(projection.projCentreX, 300);
  EXPECT_EQ(projection.projCentreY, 205);
  screenLayer.displayMode = oldMode;
  screenLayer.pixelAspect = oldAspect;
}

// The state arrays that the integration carries.
struct Snapshot {
  // Filled by the constructor from the global state, so the place where a Snapshot is declared is
  // the moment it records. It holds 188 doubles: 6 x 10 for the planets, 6 x 21 for the minor
  // bodies and 2 for the time.
  std::vector<double> values;
  Snapshot() {
    const SimulationState& s = state;
    // Whole arrays are copied, slot 0 and unused slots included, so a stray write to a slot that
    // is not in use is noticed too.
    for (const double* a : {s.planetX, s.planetY, s.planetZ, s.planetVX, s.planetVY, s.planetVZ})
      values.insert(values.end(), a, a + 10);
    for (const double* a : {s.minorX, s.minorY, s.minorZ, s.minorVX, s.minorVY, s.minorVZ})
      values.insert(values.end(), a, a + 21);
    // Re-entering a view rebases the step counter on whole days; the time of day carries.
    values.push_back(s.timeTicks % s.ticksPerDay);
    values.push_back(s.dayOfYear);
  }
};

// Compares bits, not values: a difference in the last place counts, 0.0 and -0.0 differ, and a NaN
// equals the same NaN. The sizes are compared first so that memcmp stays within both vectors.
bool BitIdentical(const Snapshot& a, const Snapshot& b) {
  return a.values.size() == b.values.size() &&
         std::memcmp(a.values.data(), b.values.data(), a.values.size() * sizeof(double)) == 0;
}

// One step moves the bodies and then the clock. Both runs of a comparison must go through here, so
// that they use the same order.
void RunSteps(int steps) {
  for (int k = 0; k < steps; ++k) {
    StepBodies(false);
    AdvanceTicks();
  }
}

// Saves after 500 steps, runs on for 3000 and records the end; then loads the save and runs the
// same 3000 steps again. Any value rounded or left out by the file would let the two runs drift
// apart.
TEST(ResumeFile, AResumedRunGoesOnBitIdentical) {
  filestest::ScratchDataDir("resume_continue");
  BusyState();
  RunSteps(500);
  ASSERT_TRUE(SaveResumeFile("MIDWAY", "halfway"));
  RunSteps(3000);
  const Snapshot wentOn;
  StartAt(2001, 3, 3, 4);  // a quite different state in between
  ASSERT_EQ(LoadResumeFile("MIDWAY.RSM"), ResumeResult::kLoaded) << resumeFile.resumeError;
  SetPace(state.intervalIndex);  // what re-entering the view does
  RunSteps(3000);
  const Snapshot resumed;
  EXPECT_TRUE(BitIdentical(wentOn, resumed));
  // The comparison itself sees a difference of one step.
  RunSteps(1);
  EXPECT_FALSE(BitIdentical(wentOn, Snapshot()));
}

TEST(ResumeFile, DamagedFilesAreRefusedAndChangeNothing) {
  const auto dir = filestest::ScratchDataDir("resume_damaged");
  BusyState();
  const std::vector<uint8_t> good = EncodeResume("good");
  const size_t tail = good.size() - 140;
  const double nan = std::nan("");
  // Returns a copy of the good image with n bytes overwritten at one offset, so that each case
  // differs from a loadable file in one place only.
  auto with = [&good](size_t at, const void* p, size_t n) {
    std::vector<uint8_t> b = good;
    std::memcpy(&b[at], p, n);
    return b;
  };
  const uint8_t n21 = 21, planet10 = 10, attached4 = 4, two = 2, three = 3, mode9 = 9;
  const int16_t lat950 = 950, pace40 = 40, minusOne = -1;
  const int32_t lowestYear = INT32_MIN;
  const float zeroStep = 0.0f, tinyStep = 1e-30f, offLadder = 0.0001234f;
  // 10 July 1994 forwards at the start of a day: dayOfYear 190, the counters of the days
  // either side up to two away belong to it (a reversal moves it by two).
  const uint8_t tracked12 = 12, sky3 = 3;
  // The widths of these constants matter as much as their values: each is copied byte for byte
  // over a field of the same size, so a wider type would spill into the next field.
  const uint16_t month0 = 0, month13 = 13, february = 2, day0 = 0, day31 = 31, day32 = 32;
  const int32_t doy193 = 193, doy187 = 187, doy369 = 369;
  const double huge = 1e308, tiny = 5e-324, far = 20001, fast = 0.1;
  // Planet k's position (a = 0..2) or velocity (a = 3..5) in the file; a comet's (n = 3).
  auto planet = [](int a, int k) { return static_cast<size_t>(51 + 72 * a + 8 * (k - 1)); };
  // Skips the 48 bytes at 483, which the satellite cases overwrite. With three bodies each array
  // takes 24 bytes, so minor(2, 1), the z of the first, lies at 531 + 48 = 579.
  auto minor = [](int a, int k) { return static_cast<size_t>(483 + 48 + 24 * a + 8 * (k - 1)); };
  // Sets x, y and z of one body to v. The file holds all x, then all y, then all z, so the stride
  // is the size of one array: 72 for planets, 24 for the three comets, 8 for the single satellite.
  // The tiny case needs all three, since one ordinary coordinate would keep the body away from the
  // centre; 20001 / sqrt(3) on each axis gives a distance of 20001.
  auto all3 = [&good](size_t at0, size_t stride, double v) {
    std::vector<uint8_t> b = good;
    for (int a = 0; a < 3; ++a) std::memcpy(&b[at0 + stride * a], &v, 8);
    return b;
  };
  // Each case names the exact message, which also fixes the order of the checks. A count of 21
  // must be reported as too many bodies, not as a wrong length, though the file no longer has the
  // length that 21 bodies call for.
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    const char* message;
  } cases[] = {
      {"empty", {}, "empty file"},
      {"short", std::vector<uint8_t>(good.begin(), good.begin() + 300), "file too short"},
      {"cut", std::vector<uint8_t>(good.begin(), good.end() - 1), "file too short"},
      {"long", [&] { auto b = good; b.push_back(0); return b; }(), "file too long"},
      {"signature", [&] { auto b = good; b[3] = 'X'; return b; }(), "not a Lum2.0 resume file"},
      {"old format", std::vector<uint8_t>(good.begin() + 48, good.end()), "not a Lum2.0 resume file"},
      {"n > 20", with(48, &n21, 1), "too many comets and asteroids"},
      {"planet > 9", with(49, &planet10, 1), "bad planet number"},
      {"attached > n", with(50, &attached4, 1), "bad attached body"},
      {"NaN planet", with(51 + 8 * 4, &nan, 8), "bad number in the state vectors"},
      {"NaN comet", with(483 + 48 + 8, &nan, 8), "bad number in the state vectors"},
      {"flag", with(tail + 4 + 1, &two, 1), "bad flag"},
      {"view mode", with(tail + 134, &mode9, 1), "bad view mode"},
      {"a planet's view without a planet", with(tail + 134, &three, 1), "bad planet number"},
      {"site", with(tail + 136, &lat950, 2), "bad site"},
      {"year", with(tail + 38, &lowestYear, 4), "bad year"},
      {"year overflowing", [&] { auto b = with(tail + 38, &lowestYear, 4); std::memcpy(&b[tail + 54], &minusOne, 2); return b; }(),
       "bad year"},
      {"pace", with(tail + 127, &pace40, 2), "bad pace"},
      {"step", with(tail + 56, &zeroStep, 4), "bad pace"},
      {"tiny step", with(tail + 56, &tinyStep, 4), "bad pace"},  // no steps per day could be counted
      {"step off the ladder", with(tail + 56, &offLadder, 4), "bad pace"},
      {"tracked object 12", with(tail + 133, &tracked12, 1), "bad tracked object"},
      {"sky colour 3", with(tail + 131, &sky3, 1), "bad sky colour"},
      {"month 0", with(tail + 42, &month0, 2), "bad date"},
      {"month 13", with(tail + 42, &month13, 2), "bad date"},
      {"day 0", with(tail + 44, &day0, 2), "bad date"},
      {"day 32", with(tail + 44, &day32, 2), "bad date"},
      {"31 February", [&] { auto b = with(tail + 42, &february, 2); std::memcpy(&b[tail + 44], &day31, 2); return b; }(),
       "bad date"},
      {"day of year 3 days on", with(tail + 50, &doy193, 4), "bad day of the year"},
      {"day of year 3 days back", with(tail + 50, &doy187, 4), "bad day of the year"},
      {"day of year 369", with(tail + 50, &doy369, 4), "bad day of the year"},
      {"a day of another month", with(tail + 44, &day31, 2), "bad day of the year"},  // 31 July, counter of the 10th
      {"planet at 1e308", with(planet(0, 3), &huge, 8), "state vectors out of range"},
      {"planet at 5e-324", all3(planet(0, 1), 72, tiny), "state vectors out of range"},
      {"planet beyond Pluto's range", all3(planet(0, 9), 72, far / std::sqrt(3.0)), "state vectors out of range"},
      {"planet speed 1e308", with(planet(4, 5), &huge, 8), "state vectors out of range"},
      {"planet far too fast", with(planet(3, 9), &fast, 8), "state vectors out of range"},
      {"comet at 1e308", with(minor(2, 1), &huge, 8), "state vectors out of range"},
      {"comet at 5e-324", all3(minor(0, 2), 24, tiny), "state vectors out of range"},
      {"comet speed 1e308", with(minor(5, 3), &huge, 8), "state vectors out of range"},
      {"satellite at 1e308", with(483, &huge, 8), "state vectors out of range"},
      {"satellite at 5e-324", all3(483, 8, tiny), "state vectors out of range"},
  };
  // Taken before the first load, since every refused file must leave exactly this state behind.
  // The copy of the whole struct covers what Snapshot leaves out, such as the site and the on/off
  // flags.
  const Snapshot before;
  const SimulationState copy = state;
  const std::string dateBefore = dateLine.dateText;
  for (const Case& c : cases) {
    WriteBytes(dir / "BAD.RSM", c.bytes);
    EXPECT_EQ(LoadResumeFile("BAD.RSM"), ResumeResult::kRefused) << c.name;
    EXPECT_EQ(resumeFile.resumeError, c.message) << c.name;
    EXPECT_TRUE(BitIdentical(before, Snapshot())) << c.name;
    EXPECT_EQ(std::memcmp(&copy, &state, sizeof state), 0) << c.name;
    EXPECT_EQ(dateLine.dateText, dateBefore) << c.name;
  }
  EXPECT_EQ(LoadResumeFile("NOSUCH.RSM"), ResumeResult::kNotFound);
  // BAD.RSM does exist in the scratch directory, but a name with a path in it is answered as not
  // found, without a look at its contents.
  EXPECT_EQ(LoadResumeFile("../BAD.RSM"), ResumeResult::kNotFound);
}

// One flipped bit of a shipped file: the top of the comet's z coordinate gives 1.4e156.
TEST(ResumeFile, AFlippedExponentBitIsRefused) {
  // The file holds one comet, so its z lies at 483 + 48 + 2 x 8 = 547 and its top byte at 554. Bit
  // 0x20 there is worth 512 in the exponent, so setting it multiplies z by 2^512, about 1.3e154.
  // The number stays finite, which means only the range check can catch it.
  const auto dir = filestest::ScratchDataDir("resume_flipped");
  StartAt(1991, 1, 1);
  std::vector<uint8_t> bytes = FileBytes(filestest::fs::path(LUMEN_SOURCE_DIR) / "share" / "HALEBOPP.RSM");
  ASSERT_EQ(bytes.size(), ResumeFileLength(1, 0, false));
  WriteBytes(dir / "GOOD.RSM", bytes);
  // The unchanged copy must load first; that ties the later refusal to the flipped bit alone.
  ASSERT_EQ(LoadResumeFile("GOOD.RSM"), ResumeResult::kLoaded) << resumeFile.resumeError;
  bytes[554] ^= 0x20;
  double z = 0;
  std::memcpy(&z, &bytes[547], 8);
  EXPECT_GT(std::fabs(z), 1e150);
  WriteBytes(dir / "FLIPPED.RSM", bytes);
  EXPECT_EQ(LoadResumeFile("FLIPPED.RSM"), ResumeResult::kRefused);
  EXPECT_EQ(resumeFile.resumeError, "state vectors out of range");
}

// A state that could not be resumed is never written: the save says why, the old file stays.
TEST(ResumeFile, AnUnsoundStateIsNotSaved) {
  const auto dir = filestest::ScratchDataDir("resume_unsound");
  BusyState();
  ASSERT_TRUE(SaveResumeFile("KEEP", "old"));
  const std::vector<uint8_t> old = FileBytes(dir / "KEEP.RSM");
  const double keep = state.minorX[1];
  // NaN and infinity fail the test for finite numbers, while 1e300 passes it and fails the range
  // test, hence the two messages expected below.
  for (double bad : {std::nan(""), HUGE_VAL, 1e300}) {
    state.minorX[1] = bad;
    EXPECT_FALSE(SaveResumeFile("KEEP", "new")) << bad;
    EXPECT_EQ(resumeFile.resumeError, std::string("state unsound: ") +
                                          (std::isfinite(bad) ? "state vectors out of range" : "bad number in the state vectors"));
    EXPECT_EQ(FileBytes(dir / "KEEP.RSM"), old);
  }
  // With the one value put back the same save succeeds, so nothing else in the state caused the
  // refusals.
  state.minorX[1] = keep;
  EXPECT_TRUE(SaveResumeFile("KEEP", "new")) << resumeFile.resumeError;
}

// Loading over a drawn trail empties it: the old run's path is not drawn again.
TEST(ResumeFile, LoadingClearsTheTrail) {
  filestest::ScratchDataDir("resume_trail");
  BusyState();
  ASSERT_TRUE(SaveResumeFile("TRAIL", ""));
  for (int k = 0; k < 30; ++k) TrailPoint(100 + k, 200);
  // The count runs one ahead of the points drawn: 30 points give 31, and an empty trail has 1.
  ASSERT_EQ(trails.trailCount, 31);
  trails.keepTrail = true;
  ASSERT_EQ(LoadResumeFile("TRAIL.RSM"), ResumeResult::kLoaded) << resumeFile.resumeError;
  EXPECT_EQ(trails.trailCount, 1);
  EXPECT_FALSE(trails.keepTrail);
}

TEST(ResumeFile, FailedSaveKeepsTheOldFile) {
  const auto dir = filestest::ScratchDataDir("resume_failed_save");
  BusyState();
  ASSERT_TRUE(SaveResumeFile("KEEP", "old"));
  const std::vector<uint8_t> old = FileBytes(dir / "KEEP.RSM");
  for (const char* bad : {"../KEEP", "a/b", ""}) {
    EXPECT_FALSE(SaveResumeFile(bad, "x")) << bad;
    EXPECT_FALSE(resumeFile.resumeError.empty()) << bad;
  }
  // A data directory that cannot be written: the save says so and the file stays.
  filestest::fs::permissions(dir, filestest::fs::perms::owner_read | filestest::fs::perms::owner_exec);
  // Some users, root among them, can write in spite of the permissions. The probe finds that out,
  // and the failing save is then left untested.
  const bool writable = std::ofstream(dir / "probe").good();
  if (!writable) {
    EXPECT_FALSE(SaveResumeFile("KEEP", "new"));
    EXPECT_FALSE(resumeFile.resumeError.empty());
  }
  // The permissions are restored before the directory is read again, and so that a later run can
  // clear it.
  filestest::fs::permissions(dir, filestest::fs::perms::owner_all);
  EXPECT_EQ(FileBytes(dir / "KEEP.RSM"), old);
  // No temporary file is left behind.
  for (const auto& entry : filestest::fs::directory_iterator(dir)) {
    const std::string name = entry.path().filename().string();
    // The probe file is allowed because it exists when the directory turned out to be writable.
    EXPECT_TRUE(name == "KEEP.RSM" || name == "probe") << entry.path();
  }
}

TEST(ResumeFile, OldFilesAreConvertedAndHeadersEdited) {
  const auto dir = filestest::ScratchDataDir("resume_convert");
  BusyState();
  const std::vector<uint8_t> good = EncodeResume("");
  // An old file is the same image without its 48-byte header, so it starts directly with the
  // counts.
  WriteBytes(dir / "OLD.RSM", std::vector<uint8_t>(good.begin() + 48, good.end()));
  EXPECT_EQ(ReadResumeHeader("OLD.RSM"), " Old Resume. [C]onvert, then add header.");
  EXPECT_EQ(LoadResumeFile("OLD.RSM"), ResumeResult::kRefused);
  ASSERT_TRUE(ConvertOldResumeFile("OLD.RSM", "converted"));
  EXPECT_EQ(ReadResumeHeader("OLD.RSM"), " converted");
  EXPECT_EQ(LoadResumeFile("OLD.RSM"), ResumeResult::kLoaded) << resumeFile.resumeError;
  // The file has its header by now, so a second conversion must fail instead of putting another
  // header in front.
  EXPECT_FALSE(ConvertOldResumeFile("OLD.RSM", "twice"));
  // The description field has 41 bytes, a length byte and 40 characters, so 50 are cut to 40. The
  // load afterwards shows that the edit left the rest of the file intact.
  ASSERT_TRUE(EditResumeDescription("OLD.RSM", std::string(50, 'x')));
  EXPECT_EQ(ReadResumeHeader("OLD.RSM"), " " + std::string(40, 'x'));
  EXPECT_EQ(LoadResumeFile("OLD.RSM"), ResumeResult::kLoaded) << resumeFile.resumeError;
  // Garbage is not "converted" into a file that cannot be loaded.
  WriteBytes(dir / "JUNK.RSM", std::vector<uint8_t>(100, 7));
  EXPECT_FALSE(ConvertOldResumeFile("JUNK.RSM", "junk"));
  EXPECT_EQ(FileBytes(dir / "JUNK.RSM").size(), 100u);
}

// Everything from the first dot on is replaced, so a.b.c becomes a.RSM. The name itself is not
// judged here: an empty one simply gives .RSM.
TEST(ResumeFile, ForceRsmExtension) {
  const struct {
    const char* in;
    const char* out;
  } cases[] = {{"RESUME", "RESUME.RSM"}, {"a.b.c", "a.RSM"}, {"X.RSM", "X.RSM"}, {"", ".RSM"}, {"n.", "n.RSM"}};
  for (const auto& c : cases) EXPECT_EQ(ForceRsmExtension(c.in), c.out) << c.in;
}

// The one rule for a name to save under: 1 to 8 letters or digits, ".RSM" or nothing after.
TEST(ResumeFile, NamesToSaveUnder) {
  // An empty result means the name is refused. Blanks around a name are dropped but not those
  // inside it, the letters of the name keep their case, and the extension is always written in
  // capitals. HALLEY86 has exactly 8 characters and passes; NINECHARS has 9 and does not.
  const struct {
    const char* in;
    const char* out;
  } cases[] = {{"RUN3", "RUN3.RSM"},     {" myrun ", "myrun.RSM"}, {"HALLEY86", "HALLEY86.RSM"},
               {"x.rsm", "x.RSM"},       {"X.RSM", "X.RSM"},       {"sp ace", ""},
               {"a.b.c", ""},            {"a.txt", ""},            {"NINECHARS", ""},
               {"", ""},                 {".RSM", ""},             {"a-b", ""},
               {"../EVIL", ""},          {"\xC3\x84", ""},        {"a.rsm.rsm", ""}};
  for (const auto& c : cases) EXPECT_EQ(ResumeNameOf(c.in), c.out) << c.in;
}

}  // namespace
