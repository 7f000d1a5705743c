// The script reader and the command line's fields: the limits of a script, the value of each
// field, and that a bad field leaves its part of the state as it was.
#include "files/script_player.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "core/headless_fixture.h"
#include "files/files_fixture.h"
#include "state/state.h"

namespace {

// One index is roughly a doubling of the pace: 1K is close to 2^10 and gives 10, 240K is close to
// 2^18 and gives 18. A minus sign passes to the index.
TEST(ScriptFields, PaceOfTheField) {
  struct Case { const char* field; bool ok; int index; };
  const Case cases[] = {
      {"1K", true, 10}, {"-1K", true, -10}, {"1", true, 1}, {"0", true, 0}, {"100", true, 7},
      {"240K", true, 18}, {"-240K", true, -18}, {"20", true, 5}, {"1.6", true, 2},
      // log2(1000003) rounds to 20: beyond the ladder
      {"1000K", false, 0}, {"FAST", false, 0}, {"", false, 0}, {"1E400", false, 0},
  };
  for (const Case& c : cases) {
    // No case expects 99, so a parser that reports success without setting the index is noticed.
    int16_t index = 99;
    EXPECT_EQ(ParsePaceField(c.field, index), c.ok) << c.field;
    if (c.ok) {
      EXPECT_EQ(index, c.index) << c.field;
    }
  }
}

// The numeric cases fit 24 divided by the field, rounded to the nearest power of two: 3 gives 8, 2
// gives 12 and so 16, and 1K gives 0.024 and so 1/32. MIN stands for a fixed 96.
TEST(ScriptFields, ZoomOfTheField) {
  struct Case { const char* field; bool ok; float scale; bool inverted; };
  const Case cases[] = {
      {"3", true, 8.0f, false}, {"0.3", true, 64.0f, false}, {"MIN", true, 96.0f, false},
      {"-2", true, 16.0f, true}, {"1K", true, 0.03125f, false}, {"-MIN", true, 96.0f, true},
      {"WIDE", false, 0, false}, {"-", false, 0, true}, {"-X", false, 0, true},
  };
  for (const Case& c : cases) {
    float scale = -1.0f;
    // Starts as the opposite of what is expected, so the parser has to write it in every case,
    // refused ones included: for "-X" the sign is still reported although the rest is no number.
    bool inverted = !c.inverted;
    EXPECT_EQ(ParseZoomField(c.field, scale, inverted), c.ok) << c.field;
    EXPECT_EQ(inverted, c.inverted) << c.field;
    if (c.ok) {
      EXPECT_FLOAT_EQ(scale, c.scale) << c.field;
    }
  }
}

TEST(ScriptFields, DateHoursAndObjects) {
  // Hour and minute start at -1 to prove that a date without them sets both to 0 and does not
  // leave them alone.
  int32_t m = 0, d = 0, y = 0, h = -1, mm = -1;
  ASSERT_TRUE(ParseDateField("12/25/1990", m, d, y, h, mm));
  // Packs the three numbers into one for a single comparison: 12, 25 and 1990 become 12251990.
  EXPECT_EQ(m * 1000000 + d * 10000 + y, 12251990);
  EXPECT_EQ(h, 0);
  EXPECT_EQ(mm, 0);
  ASSERT_TRUE(ParseDateField("12/25/1990/18", m, d, y, h, mm));
  EXPECT_EQ(h, 18);
  EXPECT_EQ(mm, 0);
  // The minutes after an H, as in the right ascension of field 8.
  ASSERT_TRUE(ParseDateField("7/11/1991/7H27", m, d, y, h, mm));
  EXPECT_EQ(h * 100 + mm, 727);
  EXPECT_FALSE(ParseDateField("12/25", m, d, y, h, mm));
  EXPECT_FALSE(ParseDateField("12/X/1990", m, d, y, h, mm));
  EXPECT_FALSE(ParseDateField("12//1990", m, d, y, h, mm));
  // An H needs minutes from 0 to 59 after it, and it is accepted only in the fourth part, not in
  // the day.
  for (const char* bad : {"7/11/1991/7H", "7/11/1991/7H60", "7/11/1991/7H-1", "7/11/1991/7HX", "7/11H5/1991/7"})
    EXPECT_FALSE(ParseDateField(bad, m, d, y, h, mm)) << bad;

  double hours = 0;
  // Minutes become a fraction of the hour, 5 + 30 / 60 = 5.5; a decimal number is taken as it is.
  ASSERT_TRUE(ParseHoursField("5H30", hours));
  EXPECT_DOUBLE_EQ(hours, 5.5);
  ASSERT_TRUE(ParseHoursField("17.25", hours));
  EXPECT_DOUBLE_EQ(hours, 17.25);
  EXPECT_FALSE(ParseHoursField("5H75", hours));
  EXPECT_FALSE(ParseHoursField("H30", hours));

  struct Code { const char* field; int code; };
  // "ERV" and "RVE" straddle two codes: only whole codes count.
  const Code codes[] = {{"MER", 1}, {"EARTH", 3}, {"PLU", 9}, {"MOON", 10}, {"SUN", 11},
                        {"TEX", 12}, {"ERV", 0}, {"RVE", 0}, {"MO", 0}, {"", 0}};
  for (const Code& c : codes) EXPECT_EQ(ObjectCode(c.field), c.code) << c.field;
}

// A field ends at its >, so text after the last one is dropped and a line without any is refused.
// Fields are trimmed, raised to capitals and cut to 20 characters.
TEST(ScriptFields, CommandLineSplit) {
  std::vector<std::string> f;
  ASSERT_TRUE(SplitCommandLine("ev> sun >1>  7/11/1991/7 >ignored", f));
  EXPECT_EQ(f, (std::vector<std::string>{"EV", "SUN", "1", "7/11/1991/7"}));
  ASSERT_TRUE(SplitCommandLine("ABCDEFGHIJKLMNOPQRSTUVWXYZ>", f));
  EXPECT_EQ(f[0], "ABCDEFGHIJKLMNOPQRST");
  EXPECT_FALSE(SplitCommandLine("just text", f));
}

// The title line counts towards linesPerPage, which is why the inner loop starts at 1. With the
// two header lines the result has 2 + pages x linesPerPage lines.
std::vector<std::string> ScriptOf(int pages, int linesPerPage) {
  std::vector<std::string> lines = {"header one", "header two"};
  for (int p = 1; p <= pages; ++p) {
    lines.push_back(">>Page " + std::to_string(p));
    for (int k = 1; k < linesPerPage; ++k) lines.push_back("line " + std::to_string(k) + " of " + std::to_string(p));
  }
  return lines;
}

TEST(ScriptReader, LimitsKeepWhatFits) {
  ReadScriptLines(ScriptOf(3, 4));
  EXPECT_TRUE(state.scriptLoaded);
  EXPECT_EQ(scriptPlayer.pageCount, 3);
  EXPECT_TRUE(scriptPlayer.scriptLoadMessage.empty());
  EXPECT_EQ(PageTitle(2), "Page 2");
  // The last line of the last page belongs to it.
  EXPECT_EQ(PageLine(3, 3), "line 3 of 3");
  EXPECT_EQ(PageLine(3, 4), "");
  EXPECT_EQ(PageLine(0, 0), "");
  EXPECT_EQ(PageLine(4, 0), "");

  ReadScriptLines(ScriptOf(45, 2));
  EXPECT_EQ(scriptPlayer.pageCount, kScriptMaxPages);
  EXPECT_EQ(PageLine(40, 1), "line 1 of 40");
  EXPECT_NE(scriptPlayer.scriptLoadMessage.find("40 pages"), std::string::npos);

  ReadScriptLines(ScriptOf(30, 40));  // 1200 lines
  // The vector has one entry more than the lines it counts, hence the -1. At 40 lines a page, 800
  // lines reach into page 20 and no further.
  EXPECT_EQ(static_cast<int>(scriptPlayer.scriptLines.size()) - 1, kScriptMaxLines);
  EXPECT_EQ(scriptPlayer.pageCount, 20);
  EXPECT_NE(scriptPlayer.scriptLoadMessage.find("800 lines"), std::string::npos);

  std::vector<std::string> wide = {"h", "h", ">>" + std::string(100, 'x')};
  ReadScriptLines(wide);
  EXPECT_EQ(PageLine(1, 0).size(), 80u);

  // Two header lines without a page after them do not count as a script.
  ReadScriptLines({"only", "headers"});
  EXPECT_FALSE(state.scriptLoaded);
}

// The file itself: what is past 80 characters of a line is dropped as it is read, and no more
// than 1 MiB of the file is read (a newline-free file of many megabytes costs nothing).
TEST(ScriptReader, TheFileIsReadWithinItsLimits) {
  const auto dir = filestest::ScratchDataDir("script_limits");
  const std::string saved = scriptPlayer.scriptName;
  scriptPlayer.scriptName = "samples.scp";
  // The second text has its page at the very start, so it is kept although the file is cut. In the
  // third, 2 MiB of header push the page past the limit and none is found.
  const struct {
    std::string text;
    int pages;
    size_t longest;
    bool cut;
  } cases[] = {
      {"h\nh\n>>Page\n" + std::string(5000, 'x') + "\nend\r\n", 1, 80, false},
      {"h\nh\n>>Page\n" + std::string(30 << 20, 'x'), 1, 80, true},
      {"h\nh\n" + std::string(2 << 20, 'x') + "\n>>Late page\n", 0, 80, true},  // past the first MiB
  };
  for (const auto& c : cases) {
    std::ofstream(dir / "samples.scp", std::ios::binary) << c.text;
    LoadScript();
    // Only the start of the text goes into a failure message, since one case is 30 MiB long.
    EXPECT_EQ(scriptPlayer.pageCount, c.pages) << c.text.substr(0, 20);
    size_t longest = 0;
    for (const std::string& line : scriptPlayer.scriptLines) longest = std::max(longest, line.size());
    EXPECT_EQ(longest, c.longest) << c.text.substr(0, 20);
    EXPECT_EQ(scriptPlayer.scriptLoadMessage.find("larger than 1 MiB") != std::string::npos, c.cut) << scriptPlayer.scriptLoadMessage;
  }
  // The script name and lines are global, so both are put back for the tests that follow.
  scriptPlayer.scriptName = saved;
  ReadScriptLines({});
}

// Gives each test a freshly reset state and a two-page script with page 1 current. The reset comes
// before the script is read, because reading sets scriptLoaded in that same state.
class ScriptLine : public ::testing::Test {
 protected:
  void SetUp() override {
    coretest::StartHeadlessPlatform();
    ResetSimulationState();
    ReadScriptLines(ScriptOf(2, 3));
    scriptPlayer.currentPage = 1;
  }
};

TEST_F(ScriptLine, BadFieldsLeaveTheirPartAsItWas) {
  SimulationState& s = state;
  // Values that the script line does not contain, so a field that was wrongly applied cannot go
  // unnoticed.
  s.intervalIndex = 7;
  s.month = 3;
  s.day = 4;
  s.baseYear = 1999;
  ExecuteScriptLine("EV>SUN>1>2/30/1991>1000K>16>95>-200>");
  EXPECT_EQ(s.intervalIndex, 7);
  EXPECT_EQ(s.month * 100 + s.day, 304);
  EXPECT_EQ(s.baseYear, 1999);
  // 510 and 0 are what the reset left: latitude 95 and longitude -200 are both out of range.
  EXPECT_EQ(s.siteLatitude, 510);
  EXPECT_EQ(s.siteLongitude, 0);
  // The good object field still takes effect; a bad field does not stop the ones around it.
  EXPECT_EQ(s.trackedObject, kTrackedSun);
  EXPECT_NE(scriptPlayer.pageFieldError.find("date 2/30/1991"), std::string::npos) << scriptPlayer.pageFieldError;

  ExecuteScriptLine("EV>SUN>1>7/11/1991/7>1>16>19.8>-155.5>");
  // A clean line also clears the error left by the one before.
  EXPECT_TRUE(scriptPlayer.pageFieldError.empty()) << scriptPlayer.pageFieldError;
  // The site is stored in tenths of a degree, so 19.8 becomes 198 and -155.5 becomes -1555.
  EXPECT_EQ(s.siteLatitude, 198);
  EXPECT_EQ(s.siteLongitude, -1555);
  EXPECT_EQ(s.month * 100 + s.day, 711);
  EXPECT_EQ(s.intervalIndex, 1);
  EXPECT_DOUBLE_EQ(scriptPlayer.pageDayFraction, 7.0 / 24.0);
  EXPECT_FLOAT_EQ(s.fieldScale, 2.0f);
}

TEST_F(ScriptLine, ZoomStaysOnTheViewsLadder) {
  // The Earth View cannot be narrower than 4: a huge zoom is held there.
  ExecuteScriptLine("EV> >1> > >1000K>");
  EXPECT_FLOAT_EQ(state.fieldScale, 4.0f);
  // The zoom is held at the limit and reported as well, unlike a bad date, which is not applied at
  // all.
  EXPECT_NE(scriptPlayer.pageFieldError.find("zoom"), std::string::npos);
  ExecuteScriptLine("SV> >1> > >1000K>");
  EXPECT_FLOAT_EQ(state.fieldScale, 1.0f / 256.0f);
}

TEST_F(ScriptLine, BodyFlagsNeverLoadBodies) {
  SimulationState& s = state;
  s.minorCount = 2;
  // The first flag field has one digit for each planet, starting with planet 1. The second names
  // five bodies while two are loaded, which is reported and leaves the count at 2.
  ExecuteScriptLine("SV> >1> > > > > >010101010>11110>");
  EXPECT_EQ(s.minorCount, 2);
  EXPECT_FALSE(s.planetOn[1]);
  EXPECT_TRUE(s.planetOn[2]);
  EXPECT_NE(scriptPlayer.pageFieldError.find("2 loaded"), std::string::npos) << scriptPlayer.pageFieldError;
  ExecuteScriptLine("SV> >1> > > > > >10>");
  EXPECT_EQ(s.minorCount, 2);
  EXPECT_TRUE(s.minorOn[1]);
  EXPECT_FALSE(s.minorOn[2]);
  // With SAT as the object, the digits after the S switch satellites, and the comets and asteroids
  // are gone.
  ExecuteScriptLine("SV>SAT>1> > > > > >S0101>");
  EXPECT_EQ(s.minorCount, 0);
  EXPECT_FALSE(s.satOn[1]);
  EXPECT_TRUE(s.satOn[2]);
}

TEST_F(ScriptLine, ResumeNamesStayInTheDataDirectory) {
  // A missing file, a path upwards and an absolute path must all give the same message.
  for (const char* name : {"NOSUCH.RSM", "../SHARE/X.RSM", "/TMP/X.RSM"}) {
    ExecuteScriptLine(std::string(name) + ">MAR>1>8/27/2003>");
    EXPECT_EQ(scriptPlayer.pageFileError, std::string("Error: File ") + name + " not found.");
    // The page stops at its first field: the date is not applied.
    EXPECT_NE(state.month, 8u) << name;
  }
}

}  // namespace
