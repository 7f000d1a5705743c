/*
 * Exercises the one-line text editor, the text helpers, the range-checked number parser and the
 * layout of prompt boxes. The editor tests share no state: StartEditor fills a local EditorState,
 * then EditorKey is fed one key at a time and changes its text and cursor. Fixed cases pin the
 * exact results, and a seeded random run checks only the bounds. The layout test works in pixels,
 * cutting a text to the room available first and then asking for the left edge that fits the
 * result.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "platform/graphics.h"
#include "screen/input.h"
#include "screen/prompt.h"
#include "screen/text_output.h"

namespace {

// A key as EditorKey takes it: the cursor keys and Del have code 0 and are told apart by scan,
// while characters and Backspace carry their own code with scan 0.
struct Key {
  uint8_t code;
  uint8_t scan = 0;
};
constexpr Key kRight{0, kScanRight}, kLeft{0, kScanLeft}, kDel{0, kScanDel};
constexpr Key kCtrlLeft{0, kScanCtrlLeft}, kCtrlRight{0, kScanCtrlRight}, kCtrlEnd{0, kScanCtrlEnd};
constexpr Key kBackspace{8};

// The expected text and pos hold after the last key. pos counts from 1 and names the place of the
// next character, so "Mars" with the cursor at its end has pos 5.
struct EditCase {
  const char* name;
  const char* start;
  int maxChars;
  std::vector<Key> keys;
  const char* text;
  int pos;
};

TEST(EditorKey, KeysChangeTextAndCursorAsTheEditorDefines) {
  const std::vector<EditCase> cases = {
      {"a fresh text is replaced by the first character", "Mars", 13, {{'V'}}, "V", 2},
      {"Right first keeps the text and appends at the end", "Mars", 13, {kRight, {'V'}}, "MarsV", 6},
      {"Left then a character inserts before the last", "Mars", 13, {kLeft, {'x'}}, "Marxs", 5},
      {"Backspace at position 1 deletes nothing", "Mars", 13, {kCtrlLeft, kBackspace}, "Mars", 1},
      {"Backspace deletes the character before the cursor", "Mars", 13, {kBackspace}, "Mar", 4},
      {"Del at the end deletes nothing", "Mars", 13, {kDel}, "Mars", 5},
      {"Del deletes the character under the cursor", "Mars", 13, {kCtrlLeft, kDel}, "ars", 1},
      {"Ctrl+End cuts from the cursor", "Mars", 13, {kCtrlLeft, kRight, kCtrlEnd}, "M", 2},
      {"Ctrl+Right goes to the end", "Mars", 13, {kCtrlLeft, kCtrlRight, {'!'}}, "Mars!", 6},
      {"Right in an empty field stops at maxChars + 1",
       "", 13, std::vector<Key>(20, kRight), "", 14},
      {"a character typed there becomes the first of the text",
       "", 13, [] { std::vector<Key> k(20, kRight); k.push_back({'x'}); return k; }(), "x", 2},
      {"a full field ignores further characters", "abc", 3, {kRight, {'d'}}, "abc", 4},
      {"a start text longer than the field is cut", "abcdef", 3, {}, "abc", 4},
  };
  for (const EditCase& c : cases) {
    EditorState e;
    StartEditor(e, c.start, c.maxChars);
    // Keys that change nothing, such as Del at the end, must also report kGoOn, so the caller
    // keeps the editor open.
    for (const Key& k : c.keys) EXPECT_EQ(EditorKey(e, k.code, k.scan), EditorResult::kGoOn) << c.name;
    EXPECT_EQ(e.text, c.text) << c.name;
    EXPECT_EQ(e.pos, c.pos) << c.name;
  }
}

// Both keys go to the same editor in turn; neither may alter the text.
TEST(EditorKey, EnterAcceptsAndEscCancels) {
  EditorState e;
  StartEditor(e, "Mars", 13);
  EXPECT_EQ(EditorKey(e, kInputEnter, 0), EditorResult::kDone);
  EXPECT_EQ(EditorKey(e, kInputEsc, 0), EditorResult::kCancelled);
  EXPECT_EQ(e.text, "Mars");
}

// Any sequence of codes keeps the text within the field and the cursor within its range.
TEST(EditorKey, RandomInputStaysWithinTheField) {
  std::mt19937 rng(7);
  for (int run = 0; run < 200; ++run) {
    EditorState e;
    // Lengths run from 0 to 19, which takes in a field with no room at all and fields too short
    // for the seven letters of "Jupiter".
    const int maxChars = static_cast<int>(rng() % 20);
    StartEditor(e, "Jupiter", maxChars);
    for (int i = 0; i < 300; ++i) {
      const uint8_t code = static_cast<uint8_t>(rng() % 256);
      // At least a quarter of the scan codes are Right, to press the cursor against its upper
      // limit. The results of EditorKey are ignored, so input goes on even after an Enter or Esc
      // code.
      const uint8_t scan = static_cast<uint8_t>(rng() % 4 == 0 ? kScanRight : rng() % 256);
      EditorKey(e, code, scan);
      ASSERT_LE(static_cast<int>(e.text.size()), maxChars);
      ASSERT_GE(e.pos, 1);
      ASSERT_LE(e.pos, maxChars + 1);
    }
  }
}

TEST(TextConversions, EdgeCases) {
  EXPECT_EQ(TrimSpaces("   "), "");
  EXPECT_EQ(TrimSpaces("  Mars "), "Mars");
  EXPECT_EQ(RemoveSpaces("Venus  "), "Venus");
  EXPECT_EQ(UpperText("ngc 224"), "NGC 224");
  EXPECT_EQ(RepeatText("ab", 0), "");
  EXPECT_EQ(RepeatText("ab", -3), "");
  // The result stops at 255 characters, although 200 copies of "ab" would make 400.
  EXPECT_EQ(RepeatText("ab", 200).size(), 255u);
  EXPECT_EQ(FormatReal(3.14159, 8, 2), "    3.14");
  EXPECT_DOUBLE_EQ(FieldValue("1,2.5,3", ',', 2), 2.5);
  // Fields count from 1, and a number past the last field gives the last one: field 4 of three is
  // 3.0.
  EXPECT_DOUBLE_EQ(FieldValue("1,2.5,3", ',', 4), 3.0);
  EXPECT_DOUBLE_EQ(FieldValue("1,2.5,3", ',', 1), 1.0);
  EXPECT_DOUBLE_EQ(FieldValue("x,y", ',', 1), 0.0);
}

TEST(ParseNumberInRange, StoresOnlyWholeNumbersInRange) {
  int32_t v = 42;
  EXPECT_TRUE(ParseNumberInRange(" 12 ", 0, 12, v));
  EXPECT_EQ(v, 12);
  EXPECT_TRUE(ParseNumberInRange("-4680", -4680, 9999, v));
  EXPECT_EQ(v, -4680);
  // 42 lies outside 0 to 12, so a rejected text that still wrote its value would show in the check
  // after the loop.
  v = 42;
  for (const char* bad : {"13", "-1", "", "  ", "1x", "x", "3.5", "99999999999999999999", "300"})
    EXPECT_FALSE(ParseNumberInRange(bad, 0, 12, v)) << bad;
  EXPECT_EQ(v, 42);
}

// A message box ending at x 620 holds its whole text: the box grows to the left, down to the
// screen's edge, and a text wider than the screen keeps its start and its end (a file's name).
TEST(PromptBox, MessagesFitTheScreen) {
  const std::string path(90, 'd');
  const struct {
    std::string text;
    bool whole;
  } cases[] = {
      {"NOSUCH NOT FOUND", true},
      {"BNAN: bad number in the state vectors", true},
      {"BADFILE1.RSM: too many comets and asteroids", true},
      {std::string(76, 'x'), true},
      {"Screenshot: /" + path + "/lumen-20270103-101500.png", false},
  };
  for (const auto& c : cases) {
    // The text starts 6 pixels inside the left edge and must end 5 before the right one, hence 11.
    // That leaves 609 pixels: at 8 per character, 76 characters take 608 and still show whole.
    const std::string shown = FittedText(c.text, 620 - 11);
    const int left = PromptBoxLeft(432, 620, shown);
    // TextWidth measures in the current style, so the style is set before the checks use it.
    platform::SetTextStyle(platform::kDefaultFont, platform::kHorizontalText, 1);
    EXPECT_GE(left, 0) << c.text;
    EXPECT_LE(left + 6 + platform::TextWidth(shown), 620 - 5) << c.text;
    if (c.whole) {
      EXPECT_EQ(shown, c.text);
    } else {
      EXPECT_EQ(shown.substr(0, 12), "Screenshot: ");
      EXPECT_EQ(shown.substr(shown.size() - 26), "/lumen-20270103-101500.png");
    }
  }
  // A field of 40 characters after "Description:" shows whole, and its cursor too.
  const int left = PromptFieldLeft(194, 620, "Description:", 40);
  // The 41 cells are 40 characters and one for the cursor. With the label's 96 pixels the row
  // needs 432, so the left edge must move from 194 to 183 or less; from 10 it already fits and
  // stays.
  EXPECT_LE(left + platform::TextWidth("Description:") + 5 + 3 + 8 * 41, 620 - 5);
  EXPECT_EQ(PromptFieldLeft(10, 620, "Description:", 40), 10);
}

}  // namespace
