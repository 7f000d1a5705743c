/*
 * Runs the whole program with chosen command lines and replay scripts and checks what a caller
 * sees: the exit status, the output and the error text. Scripts are written with WriteReplay and
 * run with --headless, and state files they leave are read back with ReadWhole. Status 0 stands
 * for a normal end, 1 for a failed start, 2 for a bad command line or replay and 3 for an output
 * that cannot be written. Output paths are the same in every run, so old files are removed where
 * their existence matters.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "platform/run_lumen.h"

namespace {

// The shipped data directory: start-up loads its star and deep-sky catalogs.
const std::string kData = std::string(" --data '") + LUMEN_SOURCE_DIR + "/share' ";

TEST(CommandLine, BadOptionsAndValuesExitWithStatusTwoAndOneLine) {
  // Some values lie just outside their range: 0 for the scale 1..8, -1 for the speed, and
  // 4294967296, one more than an unsigned 32-bit number holds.
  struct Case {
    std::string args, message;
  } cases[] = {
      {"--frobnicate", "unknown option '--frobnicate'"},
      {"--scale 0", "--scale needs a whole number 1..8, not '0'"},
      {"--scale two", "--scale needs a whole number 1..8"},
      {"--speed -1", "--speed needs a whole number 0..10000000"},
      {"--seed 4294967296", "--seed needs a whole number 0..4294967295"},
      {"--data", "--data needs a value"},
      {"--replay x.txt", "--replay needs --headless"},
      {"--\x1b[2Jx", "unknown option '--\\x1B[2Jx'"},
      {"--scale 99999999999999999999999999999999999999999999999999999999999999999999999",
       "not '" + std::string(60, '9') + "...'"},
  };
  int n = 0;
  for (const Case& c : cases) {
    // Each ends at once: one wrongly taken starts the program, which is stopped in seconds.
    const LumenRun r = RunLumen(kData + c.args, "bad" + std::to_string(n++), "SDL_VIDEODRIVER=dummy", 10);
    EXPECT_EQ(r.status, 2) << c.args;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << c.args << ": " << r.err;
    // One line even for awkward input: the escape byte in an option comes back as the four
    // characters \x1B, and the overlong number is cut to 60 digits and three dots.
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  }
}

TEST(CommandLine, AMissingDataDirectoryIsNamedAndExitsWithStatusOne) {
  const LumenRun r = RunLumen("--headless --data /nonexistent/lumen-data", "nodata");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "lumen: data directory not found: /nonexistent/lumen-data\n");
}

TEST(CommandLine, AVideoFailureIsAGraphicsStartErrorWithStatusOne) {
  // The data directory is good, so the start gets as far as the video driver. The message is
  // expected in the output, not in the error text.
  const LumenRun r = RunLumen(kData, "novideo", "SDL_VIDEODRIVER=bogus");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "Error: video system failed: bogus not available\nCorrective action required.\n");
}

TEST(CommandLine, EphemerisHandsTheRestOfTheLineToTheTool) {
  const LumenRun r = RunLumen("--ephemeris 2451545.0", "ephemeris");
  EXPECT_EQ(r.status, 0) << r.err;
  // rfind from position 0 can match only at the very start, so this checks how the output begins.
  EXPECT_EQ(r.out.rfind("jd 2451545", 0), 0u) << r.out;
  EXPECT_EQ(RunLumen("--ephemeris", "ephemeris_bad").status, 2);
}

TEST(CommandLine, VersionAndHelp) {
  LumenRun r = RunLumen("--version", "version");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, std::string("lumen ") + LUMEN_VERSION + "\n");
  r = RunLumen("--help", "help");
  EXPECT_EQ(r.status, 0);
  for (const char* option : {"--data", "--ega", "--no-mouse", "--scale", "--fullscreen", "--speed",
                             "--seed", "--headless", "--replay", "--ephemeris", "--legible", "--version"})
    EXPECT_NE(r.out.find(option), std::string::npos) << option;
}

TEST(CommandLine, ABadReplayLineStopsBeforeTheStartWithItsNumber) {
  const std::string file = WriteReplay("bad_line.txt", "key a\n# fine\nclick 1\n");
  const LumenRun r = RunLumen(kData + "--headless --replay '" + file + "'", "badreplay");
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("bad_line.txt: line 3: click: expected X Y [right] [shift]"), std::string::npos)
      << r.err;
  const LumenRun missing = RunLumen(kData + "--headless --replay /nonexistent/r.txt", "noreplay");
  EXPECT_EQ(missing.status, 2);
  EXPECT_NE(missing.err.find("cannot read the replay file /nonexistent/r.txt"), std::string::npos);
}

TEST(CommandLine, OnlyARegularReplayFileOfSensibleSizeIsRead) {
  const std::filesystem::path dir = std::filesystem::path(LUMEN_TEST_OUTPUT_DIR) / "replay_kinds";
  std::filesystem::create_directories(dir);
  const std::filesystem::path fifo = dir / "fifo";
  // mkfifo fails when the name exists, so a pipe left by an earlier run goes first.
  std::filesystem::remove(fifo);
  // Opening a pipe for reading waits for a writer, and none comes: the program has to look at the
  // kind of file before it opens it, or the run would hang.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // 2 << 20 is 2097152 bytes, twice the limit. The text is one long comment, so only its size is
  // wrong.
  const std::string big = WriteReplay("big.txt", std::string(2 << 20, '#'));
  struct Case {
    std::string args, message;
  } cases[] = {
      {"--replay ''", "--replay needs a file name"},
      {"--replay '" + dir.string() + "'", "is not a regular file"},
      {"--replay /dev/zero", "the replay file /dev/zero is not a regular file"},
      {"--replay '" + fifo.string() + "'", "is not a regular file"},
      {"--replay '" + big + "'", "is larger than 1 MiB"},
  };
  int n = 0;
  for (const Case& c : cases) {
    const LumenRun r = RunLumen(kData + "--headless " + c.args, "kind" + std::to_string(n++));
    EXPECT_EQ(r.status, 2) << c.args;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << c.args << ": " << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  }
  // A byte-order mark at the start is no command.
  const std::string bom = WriteReplay("bom.txt", "\xEF\xBB\xBFidle 1\nquit\n");
  EXPECT_EQ(RunLumen(kData + "--headless --replay '" + bom + "'", "bom").status, 0);
}

TEST(CommandLine, AnOutputThatCannotBeWrittenStopsWithStatusThree) {
  const std::filesystem::path dir = std::filesystem::path(LUMEN_TEST_OUTPUT_DIR) / "outputs";
  std::filesystem::create_directories(dir);
  const std::filesystem::path fifo = dir / "fifo";
  std::filesystem::remove(fifo);
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::string missing = (dir / "no" / "such").string();
  struct Case {
    std::string line, message;
  } cases[] = {
      {"state /dev/full", "replay line 2: state: cannot write /dev/full: not a regular file"},
      {"state " + fifo.string(), "state: cannot write " + fifo.string() + ": not a regular file"},
      {"shot " + missing + ".png", "shot: cannot write " + missing + ".png"},
      {"state " + missing, "state: cannot write " + missing + ": No such file or directory"},
  };
  int n = 0;
  for (const Case& c : cases) {
    const std::string file = WriteReplay("out" + std::to_string(n) + ".txt", "idle 1\n" + c.line + "\n");
    // n is raised only here, after the script was named, so a script and its run share one number.
    const LumenRun r = RunLumen(kData + "--headless --replay '" + file + "'", "out" + std::to_string(n++));
    EXPECT_EQ(r.status, 3) << c.line;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << c.line << ": " << r.err;
  }
  // A text screen written in full, and nothing else beside it.
  const std::filesystem::path text = dir / "screen.txt";
  std::filesystem::remove(text);
  const std::string file = WriteReplay("outtext.txt", "idle 1\nkey D\nidle 1\ntext " + text.string() + "\n");
  RunLumen(kData + "--headless --replay '" + file + "'", "outtext");
  for (const auto& e : std::filesystem::directory_iterator(dir))
    EXPECT_EQ(e.path().string().find(".tmp"), std::string::npos) << e.path();
}

TEST(CommandLine, QuitAndTheEndOfTheReplayExitWithStatusZero) {
  // A script may end at quit with lines still left, or by running out; the one that holds only a
  // comment runs out at once.
  const std::string quit = WriteReplay("quit.txt", "idle 5\nquit\nkey a\n");
  EXPECT_EQ(RunLumen(kData + "--headless --replay '" + quit + "'", "quit").status, 0);
  const std::string empty = WriteReplay("empty.txt", "# nothing\n");
  EXPECT_EQ(RunLumen(kData + "--headless --replay '" + empty + "'", "empty").status, 0);
}

TEST(CommandLine, StateWritesAFileEvenBeforeAWriterIsRegistered) {
  const std::filesystem::path out = std::filesystem::path(LUMEN_TEST_OUTPUT_DIR) / "runs" / "first.state";
  std::filesystem::remove(out);
  const std::string file = WriteReplay("state.txt", "idle 1\nstate " + out.string() + "\n");
  EXPECT_EQ(RunLumen(kData + "--headless --replay '" + file + "'", "state").status, 0);
  EXPECT_TRUE(std::filesystem::exists(out));
}

TEST(CommandLine, LegibleStartsInTheLegibleLookAndCtrlLSwitchesIt) {
  const std::filesystem::path dir = std::filesystem::path(LUMEN_TEST_OUTPUT_DIR) / "runs";
  // Both runs write these two files. The ASSERT on the status ends the test before a state left by
  // the first run could pass for one of the second.
  const std::string a = (dir / "legible_a.state").string(), b = (dir / "legible_b.state").string();
  // State a is taken before Ctrl+L and state b after it, so a plain start gives legible=0 and then
  // 1, and --legible gives 1 and then 0.
  const std::string file = WriteReplay("legible.txt", "wait 5100\nsteps 5\nstate " + a + "\nkey Ctrl+L\nidle 2\nstate " + b + "\n");
  for (const char* option : {"", "--legible "}) {
    const bool on = *option != 0;
    ASSERT_EQ(RunLumen(kData + option + "--headless --replay '" + file + "'", "legible").status, 0);
    // The line breaks on both sides make the match a whole line, so a longer key ending in legible
    // does not count.
    EXPECT_NE(ReadWhole(a).find(on ? "\nlegible=1\n" : "\nlegible=0\n"), std::string::npos) << option;
    EXPECT_NE(ReadWhole(b).find(on ? "\nlegible=0\n" : "\nlegible=1\n"), std::string::npos) << option;
  }
}

TEST(CommandLine, TextWhileGraphicsIsShownIsAnError) {
  // The command runs at once, while graphics is still shown. It counts as a mistake in the script,
  // status 2, not as a failed write, status 3.
  const std::string file = WriteReplay("text_in_graphics.txt", "text out.txt\n");
  const LumenRun r = RunLumen(kData + "--headless --replay '" + file + "'", "textgraphics");
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("replay line 1: text:"), std::string::npos) << r.err;
}

}  // namespace
