/*
 * Checks the text screens by calling the line editor, the drawing functions, the table texts and
 * the viewer directly, then reading results or the text page in memory. The drawing tests begin
 * with TextModeReset, because the page, its window and colours are shared. The viewer works from a
 * file in the test's own directory: its name goes into textScreens.resumeName, then LoadViewerFile
 * reads it, then ViewerKey gets the keys.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "core/headless_fixture.h"
#include "platform/files.h"
#include "platform/text_console.h"
#include "screen/input.h"
#include "state/state.h"
#include "textscreens/table_text.h"
#include "textscreens/text_screen.h"
#include "textscreens/text_viewer.h"

namespace {

namespace fs = std::filesystem;

// Columns and rows count from 1, and a cell is two bytes with the character first, so row 25
// starts at byte 24 * 80 * 2 = 3840. On a blank row find_last_not_of gives npos, and npos + 1
// wraps to 0, which makes the result an empty string.
std::string Row(int row) {
  std::string s;
  for (int c = 1; c <= 80; ++c) s += static_cast<char>(platform::TextPage()[((row - 1) * 80 + c - 1) * 2]);
  return s.substr(0, s.find_last_not_of(' ') + 1);
}
// The attribute follows the character in its cell: background in the upper four bits, foreground
// in the lower, so 0x17 is 7 on 1.
uint8_t AttrAt(int column, int row) { return platform::TextPage()[((row - 1) * 80 + column - 1) * 2 + 1]; }

struct EditCase {
  const char* start;
  int cursor;
  int maxLength;
  uint8_t code, scan;
  const char* text;
  int cursorAfter;
};

TEST(LineEditor, EachKeyEditsTextAndCursorWithinTheField) {
  // Right may carry the cursor past the text, but a character typed there joins the end without
  // blanks: "Mars" with the cursor on 7 becomes "MarsX", and the cursor still moves to 8.
  const EditCase cases[] = {
      {"Mars", 4, 9, 'X', 0, "MarsX", 5},                      // appended at the end
      {"Mars", 0, 9, 'X', 0, "XMars", 1},                      // inserted at the cursor
      {"123456789", 3, 9, 'X', 0, "123X56789", 4},             // full: overwrites
      {"12345678", 8, 9, 'X', 0, "12345678X", 8},              // the last cell: cursor stays
      {"123456789", 8, 9, 'X', 0, "12345678X", 8},             // full, last cell overwritten
      {"Mars", 0, 9, 8, 0, "Mars", 0},                         // Backspace at the start
      {"Mars", 2, 9, 8, 0, "Mrs", 1},
      {"Mars", 4, 9, 0, kScanDel, "Mars", 4},                  // Del at the end
      {"Mars", 1, 9, 0, kScanDel, "Mrs", 1},
      {"Mars", 9, 9, 0, kScanRight, "Mars", 9},                // Right stops at the field's end
      {"Mars", 4, 9, 0, kScanRight, "Mars", 5},
      {"Mars", 0, 9, 0, kScanLeft, "Mars", 0},
      {"Mars", 2, 9, 0, kScanCtrlEnd, "Ma", 2},
      {"Mars", 3, 9, 0, kScanCtrlLeft, "Mars", 0},
      {"Mars", 1, 9, 0, kScanCtrlRight, "Mars", 4},
      {"Mars", 7, 9, 'X', 0, "MarsX", 8},                      // beyond the end: appended
      {"Mars", 2, 9, 200, 0, "Mars", 2},                       // not a 32..127 character
  };
  for (const EditCase& c : cases) {
    LineEditor e{c.start, c.cursor, c.maxLength};
    EXPECT_EQ(LineEditKey(e, c.code, c.scan), LineEditResult::kGoOn);
    EXPECT_EQ(e.text, c.text) << c.start << " key " << int(c.code) << "/" << int(c.scan);
    EXPECT_EQ(e.cursor, c.cursorAfter) << c.start << " key " << int(c.code) << "/" << int(c.scan);
  }
  LineEditor e{"Mars", 4, 9};
  EXPECT_EQ(LineEditKey(e, 13, 0), LineEditResult::kEnter);
  EXPECT_EQ(LineEditKey(e, 27, 0), LineEditResult::kEsc);
}

// An offered default ("RESUME") is replaced by the first typed character, as in the graphics
// prompts; any other key first keeps it for editing.
TEST(LineEditor, AnOfferedTextIsReplacedByTyping) {
  struct Case {
    std::initializer_list<uint8_t> codes;
    const char* text;
  } cases[] = {
      {{'R', 'U', 'N', '3'}, "RUN3"},
      {{8, '3'}, "RESUM3"},               // Backspace keeps the rest
      {{0, 'X'}, "RESUMEX"},              // an arrow (Right) keeps it too
      {{' '}, " "},
  };
  for (const Case& c : cases) {
    // The last member marks the text as offered, and the first key settles it. In the third case
    // Right moves the cursor from 6 to 7 and ends the offer, so X is appended to RESUME instead of
    // replacing it.
    LineEditor e{"RESUME", 6, 8, true};
    for (uint8_t code : c.codes) LineEditKey(e, code, code == 0 ? kScanRight : 0);
    EXPECT_EQ(e.text, c.text);
  }
}

TEST(TextScreen, DataMenuBoxHasItsFrameFooterAndHotKeys) {
  platform::TextModeReset();
  // The box spans columns 3 to 19, which leaves 15 cells inside, and the footer fills them
  // exactly. Each \xB1 switches the hot colour on or off and takes no cell. The literal is split
  // where E or e follows \xB1, since the hex escape would take that letter as one more digit.
  DrawBox(3, 15, 19, 25, 7, 9, 4, "\xB1" "Esc\xB1\x1ALumen\xC4\xC4\xB1H\xB1" "elp");
  EXPECT_EQ(Row(15), "  \xDA" + std::string(15, '\xC4') + "\xBF");
  for (int r = 16; r <= 24; ++r) EXPECT_EQ(Row(r), "  \xB3" + std::string(15, ' ') + "\xB3") << r;
  EXPECT_EQ(Row(25), "  \xC0" "Esc\x1ALumen\xC4\xC4Help\xD9");
  // "Esc" and "H" on the hot colour (9 shows as background 1), the rest on black.
  EXPECT_EQ(AttrAt(4, 25), 0x17);
  EXPECT_EQ(AttrAt(7, 25), 0x07);
  EXPECT_EQ(AttrAt(15, 25), 0x17);
  EXPECT_EQ(AttrAt(16, 25), 0x07);
  // The window is the inside of the box: (1, 1) is column 4 of row 16.
  PutTextAt(1, 1, "x");
  EXPECT_EQ(Row(16), "  \xB3x" + std::string(14, ' ') + "\xB3");
}

TEST(TextScreen, KeyLineAndTextAtTheLastCellNeverScroll) {
  platform::TextModeReset();
  PutTextAt(1, 1, "top");
  // The 85 characters are cut at column 80. If the cursor moved on after the last cell of row 25,
  // the page would scroll and "top" would leave row 1.
  ShowKeyLine(1, 9, 7, 7, 0, std::string(85, 'k'));
  EXPECT_EQ(Row(1), "top");
  EXPECT_EQ(Row(25), std::string(80, 'k'));
  EXPECT_EQ(AttrAt(80, 25), 0x79);
  WriteAt("F10", 78, 25, 14);
  EXPECT_EQ(Row(25), std::string(77, 'k') + "F10");
  EXPECT_EQ(AttrAt(78, 25), 0x67);   // the foreground of the moment, background 14 as 6
  // This call takes the row before the column, while WriteAt above takes the column first.
  WriteColoured("ab", 3, 5, 10);
  EXPECT_EQ(Row(3), "    ab");
  EXPECT_EQ(AttrAt(5, 3), 0x0A);
}

TEST(TextScreen, SavedScreenComesBack) {
  platform::TextModeReset();
  PutTextAt(10, 10, "menu");
  SaveTextScreen();
  platform::TextClearScreen();
  RestoreTextScreen();
  EXPECT_EQ(Row(10), "         menu");
}

struct AngleCase {
  double x;
  const char* angle;
  const char* hours;
};

TEST(TableText, AnglesAndHours) {
  // Hours are the angle without its sign divided by 15: 5.25 degrees are 0.35 hours, or 21.0
  // minutes. For 29.995 the 59.7 minutes of arc round to 60 and become one more degree, while
  // 59.98 minutes of time are printed as 60.0 beside the hour 1.
  const AngleCase cases[] = {
      {12.5, " 12\xF8" "30", " 0h50.0"},
      {-5.25, "- 5\xF8" "15", " 0h21.0"},
      {245.0, "245\xF8 0", "16h20.0"},
      {82.5, " 82\xF8" "30", " 5h30.0"},
      {29.995, " 30\xF8 0", " 1h60.0"},    // minutes of 60 carry into the degree, not the hour
      {-0.999, "- 1\xF8 0", " 0h 4.0"},
      {359.9999, "360\xF8 0", "23h60.0"},
  };
  for (const AngleCase& c : cases) {
    EXPECT_EQ(AngleText(c.x), c.angle) << c.x;
    EXPECT_EQ(HoursText(c.x), c.hours) << c.x;
  }
}

struct LineCase {
  const char* raw;
  const char* shown;   // without the padding to 80
};

TEST(Viewer, LinesAreShownReadably) {
  // Tab stops lie 8 columns apart: after "a" a tab gives 7 blanks, but after 8 characters it gives
  // a full 8 to reach the next stop.
  const LineCase cases[] = {
      {"a\tb", "a       b"},
      {"12345678\tx", "12345678        x"},
      {"dos\r", "dos"},
      {"deg \xC2\xB0 and \xE2\x94\x82", "deg \xF8 and \xB3"},   // UTF-8 to code page 437
      {"cp437 \xF8", "cp437 \xF8"},                          // a byte that is no UTF-8 stays
      {"no glyph \xE2\x82\xAC", "no glyph ?"},                // the euro sign
      {"bell\a", "bell"},
  };
  for (const LineCase& c : cases) {
    const std::string line = ScreenLine(c.raw);
    EXPECT_EQ(line.size(), 80u) << c.raw;
    EXPECT_EQ(line.substr(0, line.find_last_not_of(' ') + 1), c.shown) << c.raw;
  }
  EXPECT_EQ(ScreenLine(std::string(200, 'x')), std::string(kLineChars, 'x'));
  EXPECT_EQ(ScreenLine("\t" + std::string(100, 'y')).size(), static_cast<size_t>(kLineChars));
}

// Gives a test a data directory of its own, where the viewer looks for its files, and puts the
// former one back afterwards. keptDir_ has to be read before the directory is changed, or TearDown
// would restore the test's own.
class ViewerFile : public ::testing::Test {
 protected:
  void SetUp() override {
    coretest::StartHeadlessPlatform();
    // One directory a test: ctest runs them side by side.
    dir_ = fs::path(LUMEN_TEST_OUTPUT_DIR) / "viewer" /
           testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::create_directories(dir_);
    keptDir_ = platform::DataDirectory();
    platform::SetDataDirectory(dir_.string());
  }
  void TearDown() override { platform::SetDataDirectory(keptDir_); }
  // Writes a file of the given number of lines, title included. Line i carries its own number, so
  // a row on the screen tells which line is shown; binary mode keeps the line ends as written.
  void Write(const std::string& name, int lines) {
    std::ofstream out(dir_ / name, std::ios::binary);
    out << "Title line\r\n";
    for (int i = 2; i <= lines; ++i) out << "line " << i << "\r\n";
  }
  fs::path dir_;
  std::string keptDir_;
};

TEST_F(ViewerFile, ScrollsPagesAndKeepsTheTitle) {
  Write("LONG.DSO", 60);
  textScreens.resumeName = "LONG.DSO";
  textScreens.viewerMode = 3;
  ASSERT_TRUE(LoadViewerFile());
  EXPECT_EQ(textViewer.lineCount, 60);
  EXPECT_EQ(Row(1), "Title line");
  EXPECT_EQ(AttrAt(1, 1), 112);
  EXPECT_EQ(Row(24), "line 24");
  EXPECT_EQ(Row(25), "  Esc to return");
  ViewerKey(0, kScanPgDn);
  // Row 1 holds the title and rows 2 to 24 show 23 lines, with row r showing line topLine + r. A
  // page therefore moves topLine by 23, and End puts the last line in row 24: 60 - 24 = 36.
  EXPECT_EQ(textViewer.topLine, 23);
  EXPECT_EQ(Row(2), "line 25");
  ViewerKey(0, kScanEnd);
  EXPECT_EQ(textViewer.topLine, 36);
  EXPECT_EQ(Row(1), "Title line");
  EXPECT_EQ(Row(24), "line 60");
  ViewerKey(0, kScanPgDn);
  EXPECT_EQ(textViewer.topLine, 36);
  ViewerKey(0, kScanPgUp);
  EXPECT_EQ(textViewer.topLine, 13);
  ViewerKey(0, kScanHome);
  EXPECT_EQ(textViewer.topLine, 0);
  // The cursor walks down to row 24, then the text scrolls under the title.
  for (int i = 0; i < 22; ++i) ViewerKey(0, kScanDown);
  EXPECT_EQ(textViewer.cursorRow, 24);
  EXPECT_EQ(textViewer.topLine, 0);
  ViewerKey(0, kScanDown);
  EXPECT_EQ(textViewer.topLine, 1);
  EXPECT_EQ(Row(2), "line 3");
  EXPECT_EQ(Row(24), "line 25");
  EXPECT_EQ(Row(1), "Title line");
  for (int i = 0; i < 22; ++i) ViewerKey(0, kScanUp);
  EXPECT_EQ(textViewer.cursorRow, 2);
  ViewerKey(0, kScanUp);
  EXPECT_EQ(textViewer.topLine, 0);
  EXPECT_EQ(Row(2), "line 2");
  EXPECT_EQ(Row(3), "line 3");
  EXPECT_FALSE(ViewerKey(27, 0));
}

TEST_F(ViewerFile, ShortFileNeitherScrollsNorLetsTheCursorPastItsEnd) {
  Write("SHORT.DSO", 5);
  textScreens.resumeName = "SHORT.DSO";
  textScreens.viewerMode = 3;
  ASSERT_TRUE(LoadViewerFile());
  // For 5 lines End would give 5 - 24 = -19, so topLine has to stop at 0.
  for (uint8_t scan : {kScanEnd, kScanPgDn}) {
    ViewerKey(0, scan);
    EXPECT_EQ(textViewer.topLine, 0);
  }
  for (int i = 0; i < 10; ++i) ViewerKey(0, kScanDown);
  EXPECT_EQ(textViewer.cursorRow, 5);
  EXPECT_EQ(Row(6), "");
}

// A deep-sky, comet or asteroid file of more lines than are kept: the key line says so.
TEST_F(ViewerFile, FileLongerThanTheBufferShowsWhatFitsAndSaysSo) {
  struct Case {
    const char* name;
    uint8_t mode;
    const char* keyLine;
  } cases[] = {
      {"HUGE.DSO", 3, "  Esc to return   first 254 lines shown"},
      {"HUGE.CMT", 1, "  \x18\x19 & \x11\xD9 to select\x04  Period:               254 lines, red=error   F10\x1A" "Accept"},
      {"HUGE.AST", 2, "  \x18\x19 & \x11\xD9 to select\x04  Period:               254 lines, red=error   F10\x1A" "Accept"},
  };
  for (const Case& c : cases) {
    Write(c.name, 301);
    textScreens.resumeName = c.name;
    textScreens.viewerMode = c.mode;
    ASSERT_TRUE(LoadViewerFile());
    EXPECT_EQ(textViewer.lineCount, kDataFileLines);
    EXPECT_TRUE(textViewer.viewerCut);
    EXPECT_EQ(Row(25), c.keyLine) << c.name;
    ViewerKey(0, kScanEnd);
    EXPECT_EQ(Row(24), "line 254");
  }
  // A file that fits keeps the legend whole.
  Write("SMALL.CMT", 254);
  textScreens.resumeName = "SMALL.CMT";
  textScreens.viewerMode = 1;
  ASSERT_TRUE(LoadViewerFile());
  EXPECT_FALSE(textViewer.viewerCut);
  EXPECT_NE(Row(25).find("red=user entry error"), std::string::npos);
}

TEST_F(ViewerFile, HelpKeyLineAndTheLoadedBodiesInGreen) {
  Write("HELP.LUM", 3);
  textScreens.resumeName = "HELP.LUM";
  textScreens.viewerMode = 5;
  ASSERT_TRUE(LoadViewerFile());
  EXPECT_EQ(Row(25), "  Esc to return. Use PageUp/Down  Home/End");
  EXPECT_EQ(AttrAt(3, 25), 0x79);

  {
    std::ofstream out(dir_ / "TWO.CMT", std::ios::binary);
    out << "Comets\nHalley        1P  0.587\nEncke  2P\n";
  }
  state.minorCount = 1;
  state.minorName[1].length = 6;
  std::copy_n("Halley", 6, state.minorName[1].chars.begin());
  textScreens.resumeName = "TWO.CMT";
  textScreens.viewerMode = 1;
  ASSERT_TRUE(LoadViewerFile());
  EXPECT_EQ(textViewer.lineMark[2], 1);
  EXPECT_EQ(textViewer.lineMark[3], 0);
  EXPECT_EQ(AttrAt(1, 2), 10);
  EXPECT_EQ(AttrAt(1, 3), 7);
  EXPECT_EQ(Row(25).size(), 77u);   // 75 characters from column 3
  EXPECT_EQ(Row(25).substr(67, 3), "F10");
  EXPECT_EQ(AttrAt(68, 25) >> 4, 6);
  state.minorCount = 0;
}

TEST_F(ViewerFile, HelpArrowsScrollAtOnce) {
  // The help shows no cursor: a Down that only moved it would change nothing on the screen.
  Write("HELP.LUM", 60);
  textScreens.resumeName = "HELP.LUM";
  textScreens.viewerMode = 5;
  ASSERT_TRUE(LoadViewerFile());
  ViewerKey(0, kScanDown);
  EXPECT_EQ(textViewer.topLine, 1);
  EXPECT_EQ(Row(2), "line 3");
  ViewerKey(0, kScanUp);
  EXPECT_EQ(textViewer.topLine, 0);
  EXPECT_EQ(Row(2), "line 2");
  Write("HELP.LUM", 10);
  ASSERT_TRUE(LoadViewerFile());
  ViewerKey(0, kScanDown);
  EXPECT_EQ(textViewer.topLine, 0);
}

TEST_F(ViewerFile, MissingHelpSaysSoAndKeepsTheResumeName) {
  fs::remove(dir_ / "HELP.LUM");
  platform::TextModeReset();
  PutTextAt(1, 1, "table");
  textScreens.resumeName = "MY.RSM";
  ShowHelp(HelpMessageTop());
  EXPECT_EQ(Row(16), std::string(21, ' ') + "HELP.LUM FILE NOT FOUND");
  EXPECT_EQ(Row(1), "table");
  // The viewer takes the name of its file from resumeName, so showing the help must not leave
  // HELP.LUM there.
  EXPECT_EQ(textScreens.resumeName, "MY.RSM");
}

TEST_F(ViewerFile, MissingFileSaysSo) {
  textScreens.resumeName = "NONE.DSO";
  textScreens.viewerMode = 3;
  EXPECT_FALSE(LoadViewerFile());
  EXPECT_EQ(Row(1), "NONE.DSO FILE NOT FOUND");
  EXPECT_EQ(textViewer.lineCount, 0);
  // With no lines loaded, no key may move the text or the cursor.
  for (uint8_t scan : {kScanDown, kScanEnd, kScanPgDn, kScanUp}) ViewerKey(0, scan);
  EXPECT_EQ(textViewer.topLine, 0);
  EXPECT_EQ(textViewer.cursorRow, 2);
}

}  // namespace
