#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/clock.h"
#include "platform/governor.h"
#include "platform/headless.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "platform/replay.h"

using namespace platform;

namespace {

TEST(ReplayParse, ReadsEveryCommand) {
  const char* text =
      "# a comment\n"
      "\n"
      "key Shift+Up\r\n"
      "key A\n"
      "key Ctrl++\n"
      "type  go 1\n"
      "click 10 20 right\n"
      "click 5 6 shift\n"
      "move 639 479\n"
      "idle 3\n"
      "steps 100\n"
      "wait 250\n"
      "shot out.png\n"
      "text out.txt\n"
      "state out.state\n"
      "quit\n";
  std::vector<ReplayCommand> c;
  std::string error;
  ASSERT_TRUE(ParseReplay(text, c, error)) << error;
  ASSERT_EQ(c.size(), 14u);
  EXPECT_EQ(c[0].line, 3);
  EXPECT_EQ(c[0].keys[0].key, kKeyUp);
  EXPECT_EQ(c[0].keys[0].held, kShiftLeft);
  EXPECT_EQ(c[1].keys[0].key, 'a');
  EXPECT_EQ(c[1].keys[0].held, kShiftLeft);
  EXPECT_EQ(c[2].keys[0].key, '=');   // '+' is on the '=' key; with Ctrl, Shift adds nothing
  EXPECT_EQ(c[2].keys[0].held, kCtrl);
  // The text after the one blank, blanks included.
  ASSERT_EQ(c[3].keys.size(), 5u);
  EXPECT_EQ(c[3].keys[0].key, ' ');
  EXPECT_EQ(c[3].keys[4].key, '1');
  EXPECT_EQ(c[4].kind, ReplayKind::kClick);
  EXPECT_EQ(c[4].button, 1);
  EXPECT_EQ(c[4].y, 20);
  EXPECT_TRUE(c[5].shift);
  EXPECT_EQ(c[5].button, 0);
  EXPECT_EQ(c[6].kind, ReplayKind::kMove);
  EXPECT_EQ(c[7].count, 3);
  EXPECT_EQ(c[8].kind, ReplayKind::kSteps);
  EXPECT_EQ(c[9].count, 250);
  EXPECT_EQ(c[10].path, "out.png");
  EXPECT_EQ(c[11].kind, ReplayKind::kText);
  EXPECT_EQ(c[12].kind, ReplayKind::kState);
  EXPECT_EQ(c[13].kind, ReplayKind::kQuit);
}

TEST(ReplayParse, AKeyWithACountIsThatManyPresses) {
  std::vector<ReplayCommand> c;
  std::string error;
  ASSERT_TRUE(ParseReplay("key Shift+Down 40\nkey x 1\n", c, error)) << error;
  ASSERT_EQ(c.size(), 2u);
  EXPECT_EQ(c[0].kind, ReplayKind::kKey);
  ASSERT_EQ(c[0].keys.size(), 40u);
  for (const ReplayKey& k : c[0].keys) {
    EXPECT_EQ(k.key, kKeyDown);
    EXPECT_EQ(k.held, kShiftLeft);
  }
  ASSERT_EQ(c[1].keys.size(), 1u);
}

TEST(ReplayParse, NamesKeysAsTheFormatSays) {
  struct Case {
    const char* name;
    uint16_t key;
    uint8_t held;
  } cases[] = {
      {"Enter", kKeyEnter, 0},   {"esc", kKeyEsc, 0},          {"F10", kKeyF10, 0},
      {"Space", ' ', 0},         {"ScrollLock", kKeyScrollLock, 0},
      {"Alt+x", 'x', kAlt},      {"Ctrl+Left", kKeyLeft, kCtrl}, {"/", '/', 0},
      {"?", '/', kShiftLeft},    {"Shift+Ctrl+End", kKeyEnd, kShiftLeft | kCtrl},
  };
  for (const Case& c : cases) {
    ReplayKey k;
    ASSERT_TRUE(ParseKeyName(c.name, k)) << c.name;
    EXPECT_EQ(k.key, c.key) << c.name;
    EXPECT_EQ(k.held, c.held) << c.name;
  }
  ReplayKey k;
  EXPECT_FALSE(ParseKeyName("F11", k));
  EXPECT_FALSE(ParseKeyName("Shift+", k));
  EXPECT_FALSE(ParseKeyName("Enterr", k));
}

TEST(ReplayParse, AByteOrderMarkIsSkippedAndAHugeBadLineIsQuotedShort) {
  std::vector<ReplayCommand> commands;
  std::string error;
  ASSERT_TRUE(ParseReplay("\xEF\xBB\xBFkey a\nquit\n", commands, error)) << error;
  ASSERT_EQ(commands.size(), 2u);
  EXPECT_EQ(commands[0].kind, ReplayKind::kKey);
  // Only at the start of the file.
  EXPECT_FALSE(ParseReplay("key a\n\xEF\xBB\xBFquit\n", commands, error));
  EXPECT_FALSE(ParseReplay(std::string(1 << 20, 'z') + "\n", commands, error));
  EXPECT_LT(error.size(), 120u) << error.substr(0, 200);
}

TEST(ReplayParse, ABadLineGivesItsNumberAndTheReason) {
  struct Case {
    const char* text;
    const char* error;
  } cases[] = {
      {"key a\nkee b\n", "line 2: unknown command 'kee'"},
      {"# c\n\nkey Foo\n", "line 3: key: unknown key name 'Foo'"},
      {"key\n", "line 1: key: expected a key name and an optional count"},
      {"key a 2 3\n", "line 1: key: expected a key name and an optional count"},
      {"key a b\n", "line 1: key: the count must be a whole number 1..10000"},
      {"key Up 0\n", "line 1: key: the count must be a whole number 1..10000"},
      {"key Up 10001\n", "line 1: key: the count must be a whole number 1..10000"},
      {"ahead a\n", "line 1: ahead: not after a key line"},
      {"key a\nidle 1\nahead b\n", "line 3: ahead: not after a key line"},
      {"key a\nahead Foo\n", "line 2: ahead: unknown key name 'Foo'"},
      {"click 640 10\n", "line 1: click: X must be 0..639"},
      {"click 1 -1\n", "line 1: click: Y must be 0..479"},
      {"click 1 480\n", "line 1: click: Y must be 0..479"},
      {"click 1 1 middle\n", "line 1: click: unknown word 'middle'"},
      {"move 1\n", "line 1: move: expected X Y"},
      {"idle x\n", "line 1: idle: expected a whole number 0..1000000000"},
      {"steps -4\n", "line 1: steps: expected a whole number 0..1000000000"},
      {"wait 1.5\n", "line 1: wait: expected a whole number 0..1000000000"},
      {"shot\n", "line 1: shot: expected 1 argument"},
      {"quit now\n", "line 1: quit: expected 0 arguments"},
      {"type\n", "line 1: type: no text"},
      {"type caf\xc3\xa9\n", "line 1: type: character 195 cannot be typed"},
      // Bad input is quoted short, its control characters escaped.
      {"key \x1b]0;x\x07\n", "line 1: key: unknown key name '\\x1B]0;x\\x07'"},
      {"\x1b[2Jquit\n", "line 1: unknown command '\\x1B[2Jquit'"},
  };
  for (const Case& c : cases) {
    std::vector<ReplayCommand> commands;
    std::string error;
    EXPECT_FALSE(ParseReplay(c.text, commands, error)) << c.text;
    EXPECT_EQ(error, c.error) << c.text;
  }
}

class Headless : public testing::Test {
 protected:
  // The platform is one per process: put back what the tests before had, so that later
  // tests do not meet this harness (whose end of input ends the process).
  void SetUp() override { saved = Options(); }
  void TearDown() override {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    InitPlatform(saved);
  }
  PlatformOptions saved;
  void Start(const char* commands) {
    PlatformOptions o;
    o.headless = true;
    o.dataDir = ".";
    ASSERT_EQ(InitPlatform(o), 0);
    HeadlessLoadCommands(commands);
    MouseReset();
  }
};

TEST_F(Headless, DelaysPassesAndEmptyPollsMoveTheVirtualClock) {
  Start("idle 2\nwait 100\nkey a\n");
  EXPECT_EQ(GetTime().hours, 12);
  EXPECT_EQ(TimeOfDayHundredths(), 12 * 360000);
  Delay(250);
  EXPECT_EQ(NowMs(), 250u);
  for (int i = 0; i < 2400; ++i) NoteLoopPass();
  EXPECT_EQ(NowMs(), 1250u);
  EXPECT_EQ(TimeOfDayHundredths(), 12 * 360000 + 125);
  // Two idle polls, then 100 ms of empty polls, then the key; an empty poll is 1 ms.
  int empty = 0;
  while (!KeyPressed()) ++empty;
  EXPECT_EQ(empty, 2 + 100);
  EXPECT_EQ(NowMs(), 1250u + 102u);
  EXPECT_EQ(ReadKey().ch, 'a');
}

TEST_F(Headless, StepsWaitForMainLoopPasses) {
  Start("steps 3\nkey b\n");
  for (int pass = 0; pass < 3; ++pass) {
    EXPECT_FALSE(KeyPressed()) << pass;
    NoteLoopPass();
  }
  EXPECT_TRUE(KeyPressed());
  EXPECT_EQ(ReadKey().ch, 'b');
}

TEST_F(Headless, AnyStepsCountRunsWhileTheLoopMakesPasses) {
  // Three million passes with a poll each are more than an hour of virtual time: only a loop
  // that makes no pass at all is stalled.
  Start("steps 3000000\nkey b\n");
  for (int pass = 0; pass < 3000000; ++pass) {
    if (KeyPressed()) FAIL() << "key before pass " << pass;
    NoteLoopPass();
  }
  EXPECT_TRUE(KeyPressed());
  EXPECT_EQ(ReadKey().ch, 'b');
}

TEST_F(Headless, EachPollTakesOneKeyAndTheTypeAheadTestIsNoPoll) {
  Start("type Ab\nkey Shift+Up\n");
  ASSERT_TRUE(KeyPressed());
  BiosKey k = ReadKey();
  EXPECT_EQ(k.ch, 'A');
  EXPECT_EQ(ShiftState() & kShiftLeft, kShiftLeft);
  const uint64_t before = NowMs();
  EXPECT_FALSE(KeyPressed());   // the reader's test for keys typed ahead
  EXPECT_EQ(NowMs(), before);   // ... is not a poll
  ASSERT_TRUE(KeyPressed());
  EXPECT_EQ(ReadKey().ch, 'b');
  EXPECT_EQ(ShiftState() & kShiftLeft, 0);
  k = ReadKey();   // a blocking read polls until it has a key
  EXPECT_EQ(k.ch, 0);
  EXPECT_EQ(k.scan, 72);
}

// Keys typed ahead wait in the buffer behind the key they followed: the type-ahead test
// finds them there without a poll.
TEST_F(Headless, AheadKeysWaitInTheBufferBehindTheirKey) {
  Start("key m\nahead e\nahead Down\nkey x\n");
  ASSERT_TRUE(KeyPressed());
  EXPECT_EQ(ReadKey().ch, 'm');
  const uint64_t before = NowMs();
  ASSERT_TRUE(KeyPressed());
  EXPECT_EQ(ReadKey().ch, 'e');
  EXPECT_EQ(ReadKey().scan, 80);
  EXPECT_EQ(NowMs(), before);   // no poll was made for them
  EXPECT_FALSE(KeyPressed());   // the test right after a read
  EXPECT_EQ(ReadKey().ch, 'x');
}

// A minute line holds the input until the real-time pace's wait ends by the clock; in a
// recorded session the waits end at its minute lines only, whatever the virtual clock says.
TEST_F(Headless, AMinuteLineWaitsForTheClockWaitToEnd) {
  Start("minute\nkey x\n");
  for (int i = 0; i < 100; ++i) EXPECT_FALSE(KeyPressed());
  EXPECT_TRUE(ClockWaitOver(true));
  EXPECT_TRUE(KeyPressed());
  EXPECT_EQ(ReadKey().ch, 'x');

  Start("realtime recorded\nkey y\nminute\nkey z\n");
  EXPECT_FALSE(ClockWaitOver(true));   // the recording's wait went on past the clock's minute
  ASSERT_TRUE(KeyPressed());
  EXPECT_EQ(ReadKey().ch, 'y');
  EXPECT_FALSE(KeyPressed());
  EXPECT_TRUE(ClockWaitOver(false));   // ended here in the window
  EXPECT_TRUE(KeyPressed());
  EXPECT_EQ(ReadKey().ch, 'z');
}

TEST_F(Headless, AClickIsOnePressAndOneReleaseAtItsPlace) {
  Start("move 100 100\nclick 200 50 right\nidle 1\nclick 10 10 shift\n");
  EXPECT_FALSE(KeyPressed());                   // takes the right click
  EXPECT_EQ(MouseButtonPresses(kRightButton), 1);   // no poll: the keyboard was just tested
  EXPECT_EQ(MouseButtonReleases(kRightButton), 1);
  EXPECT_EQ(MouseButtonPresses(kLeftButton), 0);
  int x, y, b;
  MouseGetPosition(x, y, b);
  EXPECT_EQ(x, 200);
  EXPECT_EQ(y, 50);
  EXPECT_EQ(b, 0);
  int h, v;
  MouseReadMotion(h, v);
  // From the centre (320, 240) to (100, 100) to (200, 50), at 8 and 16 mickeys per 8 pixels.
  EXPECT_EQ(h, -220 + 100);
  EXPECT_EQ(v, 2 * (-140 - 50));
  // A loop that asks only the mouse still polls: the idle, then the shifted click.
  EXPECT_EQ(MouseButtonPresses(kLeftButton), 0);
  EXPECT_EQ(MouseButtonPresses(kLeftButton), 1);
  EXPECT_EQ(ShiftState() & kShiftLeft, kShiftLeft);
}

TEST_F(Headless, TheEndOfTheFileEndsTheProgramWithStatusZero) {
  EXPECT_EXIT(
      {
        Start("key a\n");
        KeyPressed();
        ReadKey();
        KeyPressed();   // type-ahead test
        KeyPressed();   // the next poll meets the end
      },
      testing::ExitedWithCode(0), "");
}

TEST_F(Headless, AStepsLineTheLoopNeverReachesStopsTheRun) {
  EXPECT_EXIT(
      {
        Start("steps 1\n");
        for (;;) KeyPressed();
      },
      testing::ExitedWithCode(3), "replay line 1: steps: not reached");
}

}  // namespace

namespace {

// The example replays the README names stay valid.
TEST(ReplayParse, TheExampleReplaysParse) {
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(LUMEN_SOURCE_DIR) / "tests" / "fixtures")) {
    if (entry.path().extension() != ".replay") continue;
    std::ifstream in(entry.path());
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<ReplayCommand> commands;
    std::string error;
    EXPECT_TRUE(ParseReplay(text, commands, error)) << entry.path() << ": " << error;
    EXPECT_FALSE(commands.empty()) << entry.path();
    ++files;
  }
  EXPECT_GE(files, 1);
}

}  // namespace
