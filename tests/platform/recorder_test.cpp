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
  platform::RecordPoll();                               // the passes count from here
  for (int i = 0; i < 3; ++i) platform::NoteLoopPass();
  platform::RecordRead({0, 0x48});                      // Up
  platform::RecordPoll();
  platform::RecordRead({0, 0x73});                      // Ctrl+Left
  platform::RecordClick(100, 200, 1, true);
  platform::RecordKey(platform::kKeyF12, 0);
  platform::RecordPoll();
  platform::NoteLoopPass();
  ASSERT_TRUE(platform::FinishRecording(error)) << error;
  EXPECT_FALSE(platform::Recording());

  const std::vector<std::string> lines = Lines(path);
  const std::vector<std::string> expected = {"# seed 42", "seed 42", "steps 5", "move 300 465", "key A",
                                             "steps 3", "key Up", "key Ctrl+Left", "click 100 200 right shift",
                                             "move 300 465", "key F12", "steps 1", "quit"};
  ASSERT_EQ(lines.size(), expected.size() + 1);
  EXPECT_EQ(lines[0].rfind("# A session recorded by lumen --record", 0), 0u) << lines[0];
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(lines[i + 1], expected[i]);

  // Read back by the harness: the same keys, the seed, the click.
  std::vector<platform::ReplayCommand> commands;
  ASSERT_TRUE(platform::ParseReplay(ReadWhole(path), commands, error)) << error;
  ASSERT_EQ(commands.size(), 12u);
  EXPECT_EQ(commands[0].kind, platform::ReplayKind::kSeed);
  EXPECT_EQ(commands[0].count, 42);
  EXPECT_EQ(commands[3].keys[0].key, 'a');
  EXPECT_EQ(commands[3].keys[0].held, platform::kShiftLeft);
  platform::BiosKey code;
  ASSERT_TRUE(platform::TranslateKey(commands[6].keys[0].key, commands[6].keys[0].held, code));
  EXPECT_EQ(code.scan, 0x73);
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
