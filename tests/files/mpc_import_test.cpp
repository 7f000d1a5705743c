/*
 * Checks the import of Minor Planet Center orbits, first in the converter and then through the
 * whole program. ConvertMpcLine turns a comet or minor-planet record into an element line, which
 * ParseElementLine reads back, so the two must agree on the format. The program runs cover what
 * surrounds this: output names and titles, refused lines, exit status, files that exist already
 * and inputs that are no regular file. Each test that runs the program first empties a directory
 * of its own and uses it as the data directory.
 */
#include "files/mpc_import.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "files/element_lists.h"
#include "files/files_fixture.h"
#include "platform/run_lumen.h"

namespace {

namespace fs = std::filesystem;

TEST(MpcImport, LinesOfBothLayoutsBecomeElementLines) {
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
  EXPECT_EQ(line.name, "Ceres");
  EXPECT_EQ(line.altName, "1");
  EXPECT_FLOAT_EQ(line.record.qOrA, 2.765616f);
  // The MPC record gives the perihelion angle before the node, the element line the node first, so
  // a swap would show here. The angles arrive rounded to four decimals: 73.29974 becomes 73.2997.
  EXPECT_FLOAT_EQ(line.record.node, 80.2496f);
  EXPECT_FLOAT_EQ(line.record.peri, 73.2997f);
  // Epoch K25BL = 2025 Nov 21.0 TT = JD 2461000.5; M = 231.53975 is -128.46 degrees: the
  // perihelion nearest the epoch comes 128.46 / 0.21429712 days after it.
  EXPECT_NEAR(static_cast<double>(line.record.perihelionA) + line.record.perihelionB,
              2461000.5 + (360 - 231.53975) / 0.21429712, 0.01);
  EXPECT_EQ(line.orbit.epoch, 2461000.5);  // kept for the carry from the epoch
  ASSERT_EQ(ConvertMpcLine(halley, ours, error), MpcLineKind::kComet) << error;
  ASSERT_EQ(ParseElementLine(ours, line, error), LineKind::kBody) << ours;
  // 1P/Halley is split at the slash: the part after it is the name, the part before it the
  // alternative name.
  EXPECT_EQ(line.name, "Halley");
  EXPECT_EQ(line.altName, "1P");
  EXPECT_FLOAT_EQ(line.record.qOrA, 0.570855f);
  EXPECT_FLOAT_EQ(line.record.i, 162.1934f);
  EXPECT_NEAR(static_cast<double>(line.record.perihelionA) + line.record.perihelionB,
              CalendarJulianDay(2061, 7, 31.8911), 1e-3);
  EXPECT_EQ(line.orbit.epoch, CalendarJulianDay(2026, 11, 3));  // columns 82-89
  // Columns 82-89 that are a number but not eight digits give no epoch (a huge one once
  // overflowed the year).
  ASSERT_EQ(ConvertMpcLine(std::string(halley).replace(81, 8, "2.03e100"), ours, error), MpcLineKind::kComet);
  ASSERT_EQ(ParseElementLine(ours, line, error), LineKind::kBody) << ours;
  // The ElementLine is the one used before, so 0 also shows that the epoch of 2026 is gone. The
  // replacement text is eight characters, as wide as the field, and leaves the other columns in
  // place.
  EXPECT_EQ(line.orbit.epoch, 0.0);
  // Julian days begin at noon: January 1.5 gives a whole number, while a date at 0h ends in .5.
  EXPECT_DOUBLE_EQ(CalendarJulianDay(2000, 1, 1.5), 2451545.0);
  EXPECT_DOUBLE_EQ(CalendarJulianDay(1986, 2, 9.0), 2446470.5);

  // The rows made with replace change one field of a good record to text of the same width,
  // because the layout goes by column. As the day letter of the packed epoch Z would be 35, where
  // L is 21, and 13 is no month. 2e24 and nan would pass an ordinary number reader, yet both must
  // be refused.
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
      {std::string(ceres).replace(20, 1, "\x01"), MpcLineKind::kError, "unprintable character"},
  };
  for (const auto& c : cases) {
    error.clear();
    EXPECT_EQ(ConvertMpcLine(c.text, ours, error), c.kind) << c.text;
    EXPECT_EQ(error, c.error) << c.text;
  }
}

// A name beyond ASCII is kept: its code page 437 letters where they exist, else the letter
// without its accent; a code page 437 byte stays as it is.
TEST(MpcImport, NamesBeyondAsciiBecomeCodePage437) {
  // The record stops just before the name, so a name of any length can be added without shifting a
  // column.
  const std::string ceres =
      "00001    3.35  0.15 K25BL 231.53975   73.29974   80.24963   10.58789  0.0795763  0.21429712   2.7656157  0 "
      "MPO950947  7369 126 1801-2025 0.69 M-v 30k MPC        0000              (1) ";
  // Some literals are in two pieces because a hex escape takes in all the hex digits that follow:
  // without the break, the d after \xB3 would belong to the escape.
  const struct {
    const char* name;
    const char* shown;
  } cases[] = {
      {"C\xC3\xA9r\xC3\xA8s", "C\x82r\x8As"},             // UTF-8 é, è: both in code page 437
      {"Dvo\xC5\x99\xC3\xA1k", "Dvor\xA0k"},               // ř has none: r
      {"\xC5\x81\xC3\xB3" "d\xC5\xBA", "L\xA2" "dz"},       // Łódź
      {"Tsuru\xE2\x98\x83", "Tsuru?"},                      // no letter at all
      {"M\x81ller", "M\x81ller"},                            // code page 437 already
  };
  for (const auto& c : cases) {
    std::string ours, error;
    ASSERT_EQ(ConvertMpcLine(ceres + c.name, ours, error), MpcLineKind::kAsteroid) << c.name << ": " << error;
    ElementLine line;
    ASSERT_EQ(ParseElementLine(ours, line, error), LineKind::kBody) << ours << ": " << error;
    EXPECT_EQ(line.name, c.shown) << ours;
    EXPECT_EQ(ours.find(c.shown), 0u) << ours;  // written in code page 437, one byte a letter
  }
}

TEST(MpcImport, TheProgramWritesTheFileAndNamesRefusedLines) {
  const fs::path dir = fs::path(LUMEN_TEST_OUTPUT_DIR) / "files" / "mpc_import";
  fs::remove_all(dir);
  fs::create_directories(dir);
  const fs::path share = fs::path(LUMEN_SOURCE_DIR) / "share";
  // No output name is given: it comes from the input's stem, with .CMT for comets and .AST for
  // minor planets.
  LumenRun run = RunLumen("--data '" + dir.string() + "' --import '" + (share / "MPCCOMET.TXT").string() + "'", "mpc_comets");
  // Refused lines alone do not fail a run: four comets were written, so the status is 0.
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.err.find("MPCCOMET.TXT:2: e >= 1: open orbit not supported"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("MPCCOMET.CMT: 4 comets written, 2 lines refused"), std::string::npos) << run.err;
  const std::string written = ReadWhole(dir / "MPCCOMET.CMT");
  // rfind with position 0 asks whether the text begins this way: the title, then at once the first
  // body, with CR LF between them.
  EXPECT_EQ(written.rfind("Comets: MPC orbits from MPCCOMET.TXT\r\nHalley ", 0), 0u) << written;
  run = RunLumen("--data '" + dir.string() + "' --import '" + (share / "MPCORB.TXT").string() + "'", "mpc_orb");
  EXPECT_EQ(run.status, 0) << run.err;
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
  EXPECT_FALSE(fs::exists(dir / "FILE.CMT"));
}

// An element file that exists is never replaced: refused and named, unless --append adds to
// it or --as names another file.
TEST(MpcImport, AnExistingFileIsKeptUnlessAppendOrAsIsGiven) {
  const fs::path dir = fs::path(LUMEN_TEST_OUTPUT_DIR) / "files" / "mpc_existing";
  fs::remove_all(dir);
  fs::create_directories(dir);
  const std::string input = (fs::path(LUMEN_SOURCE_DIR) / "share" / "MPCORB.TXT").string();
  const std::string mine = "My asteroids\r\nMine             2.5 0.1 5 10 20 2451545 12 \r\n";
  // The unnamed stream closes at the end of this statement, so the file is complete before the
  // program starts.
  std::ofstream(dir / "mpcorb.ast", std::ios::binary) << mine;  // any spelling counts
  const std::string data = "--data '" + dir.string() + "' --import '" + input + "'";
  LumenRun run = RunLumen(data, "mpc_exists");
  EXPECT_EQ(run.status, 2);
  // The message gives the name in capitals that the import would have used, though the file found
  // is mpcorb.ast.
  EXPECT_NE(run.err.find("MPCORB.AST exists already; nothing written"), std::string::npos) << run.err;
  EXPECT_EQ(ReadWhole(dir / "mpcorb.ast"), mine);
  // Eight characters, so the length is allowed; the blank is what breaks the rule.
  run = RunLumen(data + " --as 'bad name'", "mpc_as_bad");
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.err.find("--as needs a name of 1 to 8 letters and digits"), std::string::npos) << run.err;

  run = RunLumen(data + " --as ROCKS", "mpc_as");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.err.find("ROCKS.AST: 3 minor planets written"), std::string::npos) << run.err;
  // --as changes the name of the output only; the title still names the input.
  EXPECT_EQ(ReadWhole(dir / "ROCKS.AST").rfind("Asteroids: MPC orbits from MPCORB.TXT\r\nCeres ", 0), 0u);
  run = RunLumen(data + " --as ROCKS", "mpc_as_again");
  EXPECT_EQ(run.status, 2);

  run = RunLumen(data + " --append", "mpc_append");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.err.find("MPCORB.AST: 3 minor planets appended"), std::string::npos) << run.err;
  const std::string appended = ReadWhole(dir / "mpcorb.ast");
  // The old bytes stay in front unchanged and the first new body follows directly, without a
  // second title.
  EXPECT_EQ(appended.rfind(mine + "Ceres ", 0), 0u) << appended;
  // The bodies must go into the file under its own spelling; a second one in capitals would split
  // the list.
  EXPECT_FALSE(fs::exists(dir / "MPCORB.AST"));
  run = RunLumen("--append", "mpc_append_alone");
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.err.find("--append and --as go with --import"), std::string::npos) << run.err;
}

// Inputs that are no orbit file, or that are read as the viewer reads them.
TEST(MpcImport, OnlyRegularFilesAreReadAndTheirNamesAreEscaped) {
  const fs::path dir = fs::path(LUMEN_TEST_OUTPUT_DIR) / "files" / "mpc_inputs";
  fs::remove_all(dir);
  fs::create_directories(dir / "in");
  std::string orb = ReadWhole(fs::path(LUMEN_SOURCE_DIR) / "share" / "MPCORB.TXT");
  std::string crOnly;
  // Drops each CR and turns each LF into a CR, so CR LF and LF ends both become a single CR.
  for (char c : orb)
    if (c != '\r') crOnly.push_back(c == '\n' ? '\r' : c);
  std::ofstream(dir / "in" / "CRONLY.TXT", std::ios::binary) << crOnly;
  std::ofstream(dir / "in" / "NEW\nLINE.TXT", std::ios::binary)
      << ReadWhole(fs::path(LUMEN_SOURCE_DIR) / "tests" / "fixtures" / "files" / "MPCBAD.TXT");
  // A first line of 100000 zeros stands ahead of good records: it is refused and the rest is still
  // converted.
  std::ofstream(dir / "in" / "LONG.TXT", std::ios::binary) << std::string(100000, '0') << "\n" << orb;
  // Nothing opens this pipe for writing, and an ordinary open for reading would wait for that.
  // Status 2 shows that it is refused without such a wait.
  ASSERT_EQ(::mkfifo((dir / "in" / "FIFO.TXT").c_str(), 0600), 0);
  const struct {
    std::string input;
    int status;
    const char* message;
    // Null marks the rows that must be refused, where only status and messages are checked. Among
    // them /dev/zero has no end, so reading it through would never finish.
    const char* output;
  } cases[] = {
      {(dir / "in" / "CRONLY.TXT").string(), 0, "CRONLY.AST: 3 minor planets written, 0 lines refused", "CRONLY.AST"},
      {(dir / "in" / "FIFO.TXT").string(), 2, "FIFO.TXT is not a regular file", nullptr},
      {"/dev/zero", 2, "/dev/zero is not a regular file", nullptr},
      {(dir / "in").string(), 2, "/in is not a regular file", nullptr},
      {(dir / "in" / "LONG.TXT").string(), 0, "LONG.TXT:1: line too long", "LONG.AST"},
      {(dir / "in" / "NEW\nLINE.TXT").string(), 0, "/NEW\\x0ALINE.TXT:1: line too short", "NEWLINE.CMT"},
  };
  int k = 0;
  for (const auto& c : cases) {
    const LumenRun run = RunLumen("--data '" + dir.string() + "' --import '" + c.input + "'", "mpc_input" + std::to_string(k++));
    EXPECT_EQ(run.status, c.status) << c.input << "\n" << run.err;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("NEW\nLINE"), std::string::npos) << "a name's line end is escaped: " << run.err;
    if (c.output) { EXPECT_TRUE(fs::exists(dir / c.output)) << c.output; }
  }
  // The name's line end is escaped in the title, so that it adds no line that reads as a body.
  const std::string written = ReadWhole(dir / "NEWLINE.CMT");
  EXPECT_EQ(written.rfind("Comets: MPC orbits from NEW\\x0ALINE.TXT\r\n", 0), 0u) << written;
  // Two line ends in all: the title's and that of the one comet MPCBAD.TXT yields. An unescaped
  // name would add a third.
  EXPECT_EQ(std::count(written.begin(), written.end(), '\n'), 2) << written;
}

}  // namespace
