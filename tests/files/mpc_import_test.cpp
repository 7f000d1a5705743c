/*
 * Checks the conversion of Minor Planet Center orbit lines into the program's own element lines,
 * first by direct calls and then by running the program with --import. A converted line is fed to
 * ParseElementLine, so the test proves that the importer's output is readable by the loader and
 * not just that it looks right. The second test looks at what a user would see: exit status,
 * messages with file name and line number, and the files written to the data directory.
 */
#include "files/mpc_import.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "files/element_lists.h"
#include "files/files_fixture.h"
#include "platform/run_lumen.h"

namespace {

namespace fs = std::filesystem;

TEST(MpcImport, LinesOfBothLayoutsBecomeElementLines) {
  // Both layouts go by column position, so the runs of blanks in these strings are part of the
  // data.
  const std::string ceres =
      "00001    3.35  0.15 K25BL 231.53975   73.29974   80.24963   10.58789  0.0795763  0.21429712   2.7656157  0 "
      "MPO950947  7369 126 1801-2025 0.69 M-v 30k MPC        0000              (1) Ceres";
  const std::string halley =
      "0001P         2061 07 31.8911  0.570855  0.968035  112.1488   59.2481  162.1934  20261103   5.5  3.2  "
      "1P/Halley                                                MPC191592";
  std::string ours, error;
  ASSERT_EQ(ConvertMpcLine(ceres, ours, error), MpcLineKind::kAsteroid) << error;
  ElementLine line;
  ASSERT_EQ(ParseElementLine(ours, line, error), LineKind::kBody) << ours;
  // The number and name swap places: "(1) Ceres" gives the name Ceres and the alternative name 1,
  // just as 1P/Halley below gives Halley and 1P.
  EXPECT_EQ(line.name, "Ceres");
  EXPECT_EQ(line.altName, "1");
  EXPECT_FLOAT_EQ(line.record.qOrA, 2.765616f);
  // The expected angles are the source columns rounded to four decimals: 80.24963 becomes 80.2496
  // and 73.29974 becomes 73.2997.
  EXPECT_FLOAT_EQ(line.record.node, 80.2496f);
  EXPECT_FLOAT_EQ(line.record.peri, 73.2997f);
  // Epoch K25BL = 2025 Nov 21.0 TT = JD 2461000.5; M = 231.53975 is -128.46 degrees: the
  // perihelion nearest the epoch comes 128.46 / 0.21429712 days after it.
  EXPECT_NEAR(static_cast<double>(line.record.perihelionA) + line.record.perihelionB,
              2461000.5 + (360 - 231.53975) / 0.21429712, 0.01);
  ASSERT_EQ(ConvertMpcLine(halley, ours, error), MpcLineKind::kComet) << error;
  ASSERT_EQ(ParseElementLine(ours, line, error), LineKind::kBody) << ours;
  EXPECT_EQ(line.name, "Halley");
  EXPECT_EQ(line.altName, "1P");
  EXPECT_FLOAT_EQ(line.record.qOrA, 0.570855f);
  EXPECT_FLOAT_EQ(line.record.i, 162.1934f);
  EXPECT_NEAR(static_cast<double>(line.record.perihelionA) + line.record.perihelionB,
              CalendarJulianDay(2061, 7, 31.8911), 1e-3);
  // The comet's expected date comes from CalendarJulianDay itself, so that function is checked
  // here against known days. Julian days begin at noon, which is why 0h on 9 February ends in .5.
  EXPECT_DOUBLE_EQ(CalendarJulianDay(2000, 1, 1.5), 2451545.0);
  EXPECT_DOUBLE_EQ(CalendarJulianDay(1986, 2, 9.0), 2446470.5);

  // The bad rows are made from the two good lines. Replacements have the width of the text they
  // replace, so the later columns stay in place and one field is at fault. The cut at 80
  // characters ends just after the eccentricity, before the daily motion and semi-major axis. In
  // K25BZ the last letter is the day: L is 21, so Z would be 35. An empty line is skipped, not an
  // error.
  const struct {
    std::string text;
    MpcLineKind kind;
    const char* error;
  } cases[] = {
      {"", MpcLineKind::kSkip, ""},
      {"short", MpcLineKind::kError, "line too short for a minor-planet orbit"},
      {ceres.substr(0, 80), MpcLineKind::kError, "line too short for a minor-planet orbit"},
      {std::string(ceres).replace(20, 5, "K25BZ"), MpcLineKind::kError, "bad packed epoch"},
      {std::string(ceres).replace(70, 9, "1.0795763"), MpcLineKind::kError, "e >= 1: open orbit not supported"},
      {std::string(ceres).replace(26, 9, "231.5x975"), MpcLineKind::kError, "not a number in the minor planet's elements"},
      {std::string(halley).replace(19, 2, "13"), MpcLineKind::kError, "bad perihelion date"},
      {std::string(halley).replace(14, 4, "2e24"), MpcLineKind::kError, "bad perihelion date"},
      {std::string(halley).replace(41, 8, "1.000182"), MpcLineKind::kError, "e >= 1: open orbit not supported"},
      {std::string(halley).replace(30, 9, "      nan"), MpcLineKind::kError, "not a number in the comet's elements"},
  };
  for (const auto& c : cases) {
    // Cleared so that the skipped row's empty message is not compared with text from an earlier
    // call.
    error.clear();
    EXPECT_EQ(ConvertMpcLine(c.text, ours, error), c.kind) << c.text;
    EXPECT_EQ(error, c.error) << c.text;
  }
}

TEST(MpcImport, TheProgramWritesTheFileAndNamesRefusedLines) {
  const fs::path dir = fs::path(LUMEN_TEST_OUTPUT_DIR) / "files" / "mpc_import";
  // Files of an earlier run are removed first, or they could satisfy the checks on written files.
  fs::remove_all(dir);
  fs::create_directories(dir);
  const fs::path share = fs::path(LUMEN_SOURCE_DIR) / "share";
  LumenRun run = RunLumen("--data '" + dir.string() + "' --import '" + (share / "MPCCOMET.TXT").string() + "'", "mpc_comets");
  // Refused lines do not make the import fail: the status is 0 as long as something was written.
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.err.find("MPCCOMET.TXT:2: e >= 1: open orbit not supported"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("MPCCOMET.CMT: 4 comets written, 2 lines refused"), std::string::npos) << run.err;
  const std::string written = ReadWhole(dir / "MPCCOMET.CMT");
  // rfind from position 0 tests that the file begins with this text: a title naming the source, a
  // CR LF line end, then the first body.
  EXPECT_EQ(written.rfind("Comets: MPC orbits from MPCCOMET.TXT\r\nHalley ", 0), 0u) << written;
  run = RunLumen("--data '" + dir.string() + "' --import '" + (share / "MPCORB.TXT").string() + "'", "mpc_orb");
  EXPECT_EQ(run.status, 0) << run.err;
  // The line end before the name makes sure that Vesta starts a line. Asteroids go to an .AST
  // file, comets to .CMT.
  EXPECT_NE(ReadWhole(dir / "MPCORB.AST").find("\r\nVesta "), std::string::npos);
  // Bad lines are named with their numbers; the good one is still written.
  run = RunLumen("--data '" + dir.string() + "' --import '" +
                     (fs::path(LUMEN_SOURCE_DIR) / "tests" / "fixtures" / "files" / "MPCBAD.TXT").string() + "'",
                 "mpc_bad");
  EXPECT_EQ(run.status, 0) << run.err;
  for (const char* expected : {"MPCBAD.TXT:1: line too short", "MPCBAD.TXT:3: bad perihelion date",
                               "MPCBAD.TXT:5: not a number", "1 comets written, 3 lines refused"})
    EXPECT_NE(run.err.find(expected), std::string::npos) << expected << "\n" << run.err;
  // Nothing usable, or a missing file: status 2 and nothing written.
  run = RunLumen("--data '" + dir.string() + "' --import /nonexistent/file.txt", "mpc_missing");
  EXPECT_EQ(run.status, 2);
  // Imports take the source's base name in capitals, so file.txt would have become FILE.CMT.
  EXPECT_FALSE(fs::exists(dir / "FILE.CMT"));
}

}  // namespace
