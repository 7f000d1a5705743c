#include "textscreens/help_search.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const std::vector<std::string> kManual = {
    "",                        // entry 0 unused
    "   TITLE find",           // 1: the title is never a hit
    "CONTENTS  1 Intro  12 Last",
    "==========================",
    "1  INTRO",
    "==========================",
    "press F to Find a body",
    "12 is not a heading here",
    "==========================",
    "12  LAST",
    "==========================",
    "find it again",
};

TEST(HelpSearch, NextLineWrapsAndIgnoresCaseAndTheTitle) {
  struct Case { const char* word; int from, line; };
  const Case cases[] = {
      {"find", 2, 6}, {"FIND", 7, 11}, {"find", 12, 6},  // past the end back to line 2
      {"Find", 0, 6},                                   // out of range starts at line 2
      {"TITLE", 2, 0}, {"nowhere", 2, 0}, {"", 2, 0},
      {"12  last", 2, 9},
  };
  for (const Case& c : cases) EXPECT_EQ(FindWordLine(kManual, c.word, c.from), c.line) << c.word << " from " << c.from;
  EXPECT_EQ(WordColumn("press F to Find a body", "find"), 12);
  EXPECT_EQ(WordColumn("fin", "find"), 0);
}

TEST(HelpSearch, SectionsAreTheNumberedHeadingsUnderARule) {
  EXPECT_EQ(SectionLine(kManual, 1), 4);
  EXPECT_EQ(SectionLine(kManual, 12), 9);  // not line 7, which has no rule above it
  EXPECT_EQ(SectionLine(kManual, 2), 0);
  EXPECT_EQ(SectionLine(kManual, 0), 0);
  EXPECT_EQ(SectionLine({""}, 1), 0);
}

}  // namespace
