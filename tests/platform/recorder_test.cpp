// The session recorder writes the replay format: the seed, the passes between inputs, keys by
// their replay names as the program read them, clicks; and what it writes reads back as the
// same input.
#include "platform/recorder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/governor.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "platform/replay.h"
#include "platform/run_lumen.h"

namespace {

std::vector<std::string> Lines(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  return lines;
}

// A poll that finds nothing, as a blocking key read makes it.
void EmptyPoll(platform::PollSource source = platform::PollSource::kKeyboardWait) {
  platform::RecordPoll(source);
  platform::RecordPollEnd();
}

TEST(Recorder, WritesTheReplayFormatOfAScriptedSession) {
  platform::PlatformOptions o;
  o.headless = true;
  o.dataDir = std::string(LUMEN_SOURCE_DIR) + "/share";
  ASSERT_EQ(platform::InitPlatform(o), 0);
  platform::MouseReset();
  platform::MouseSetPosition(300, 465);
  const std::string path = (std::filesystem::path(LUMEN_TEST_OUTPUT_DIR) / "recorded.replay").string();
  std::filesystem::create_directories(LUMEN_TEST_OUTPUT_DIR);
  std::string error;
  ASSERT_TRUE(platform::StartRecording(path, 42, error)) << error;
  for (int i = 0; i < 5; ++i) platform::NoteLoopPass();
  platform::RecordRead({'A', 0x1E});                    // Shift+a
  EmptyPoll();                                          // the passes count from here
  for (int i = 0; i < 3; ++i) platform::NoteLoopPass();
  platform::RecordRead({0, 0x48});                      // Up
  EmptyPoll();                                          // no pass: an idle poll
  platform::RecordRead({0, 0x73});                      // Ctrl+Left
  platform::RecordClick(100, 200, 1, true);
  platform::RecordKey(platform::kKeyF12, 0);
  EmptyPoll();
  platform::NoteLoopPass();
  ASSERT_TRUE(platform::FinishRecording(error)) << error;
  EXPECT_FALSE(platform::Recording());

  const std::vector<std::string> lines = Lines(path);
  const std::vector<std::string> expected = {"# seed 42", "seed 42", "realtime recorded", "steps 5", "move 300 465", "key A",
                                             "steps 3", "key Up", "idle 1", "key Ctrl+Left", "click 100 200 right shift",
                                             "move 300 465", "key F12", "steps 1", "quit"};
  ASSERT_EQ(lines.size(), expected.size() + 1);
  EXPECT_EQ(lines[0].rfind("# A session recorded by lumen --record", 0), 0u) << lines[0];
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(lines[i + 1], expected[i]);

  // Read back by the harness: the same keys, the seed, the click.
  std::vector<platform::ReplayCommand> commands;
  ASSERT_TRUE(platform::ParseReplay(ReadWhole(path), commands, error)) << error;
  ASSERT_EQ(commands.size(), 14u);
  EXPECT_EQ(commands[0].kind, platform::ReplayKind::kSeed);
  EXPECT_EQ(commands[0].count, 42);
  EXPECT_EQ(commands[1].kind, platform::ReplayKind::kRealTimeRecorded);
  EXPECT_EQ(commands[4].keys[0].key, 'a');
  EXPECT_EQ(commands[4].keys[0].held, platform::kShiftLeft);
  platform::BiosKey code;
  EXPECT_EQ(commands[7].kind, platform::ReplayKind::kIdle);
  ASSERT_TRUE(platform::TranslateKey(commands[8].keys[0].key, commands[8].keys[0].held, code));
  EXPECT_EQ(code.scan, 0x73);
}

// A wait that ran out in the window (the title's five seconds, a message's) before the next
// input, with no pass of the main loop: its empty polls are written, counted by the harness's
// rule, so that the replay's wait runs out as well before the input comes.
TEST(Recorder, EmptyPollsBeforeAnInputAreIdleLines) {
  platform::PlatformOptions o;
  o.headless = true;
  o.dataDir = std::string(LUMEN_SOURCE_DIR) + "/share";
  ASSERT_EQ(platform::InitPlatform(o), 0);
  platform::MouseReset();
  platform::MouseSetPosition(200, 465);
  const std::string path = (std::filesystem::path(LUMEN_TEST_OUTPUT_DIR) / "recorded_idle.replay").string();
  std::filesystem::create_directories(LUMEN_TEST_OUTPUT_DIR);
  std::string error;
  ASSERT_TRUE(platform::StartRecording(path, 1, error)) << error;
  for (int i = 0; i < 500; ++i) {
    EmptyPoll(platform::PollSource::kKeyboard);
    platform::RecordWait();   // the wait's delay between two key tests
  }
  platform::RecordKey(platform::kKeyF12, 0);
  EmptyPoll();
  platform::RecordRead({'m', 0x32});
  platform::RecordKeyRead();
  // The key test right after a read is no poll; the mouse queries after it are none either.
  EmptyPoll(platform::PollSource::kKeyboard);
  EmptyPoll(platform::PollSource::kMouseRight);
  EmptyPoll(platform::PollSource::kKeyboard);
  platform::RecordRead({'e', 0x12});
  // Read with no key test between: it was waiting in the buffer, typed ahead.
  platform::RecordRead({'x', 0x2D});
  // The real-time pace's wait ran out by the clock, then a pass, then a key.
  EmptyPoll();
  platform::RecordClockWaitOver();
  platform::NoteLoopPass();
  platform::RecordRead({'d', 0x20});
  ASSERT_TRUE(platform::FinishRecording(error)) << error;
  const std::vector<std::string> lines = Lines(path);
  const std::vector<std::string> expected = {"idle 500", "move 200 465", "key F12", "idle 1", "key m",
                                             "idle 1", "key e", "ahead x", "idle 1", "minute",
                                             "steps 1", "key d", "quit"};
  ASSERT_EQ(lines.size(), expected.size() + 4);
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(lines[i + 4], expected[i]);
}

// A recording that cannot be written is refused at the start with the reason, not left to
// lose the session silently.
TEST(Recorder, AFileThatTakesNothingIsRefusedAtTheStart) {
  std::string error;
  EXPECT_FALSE(platform::StartRecording("/dev/full", 7, error));
  EXPECT_FALSE(platform::Recording());
  EXPECT_NE(error.find("No space left on device"), std::string::npos) << error;
  std::string none;
  EXPECT_TRUE(platform::FinishRecording(none));
}

}  // namespace
