#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/files.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {

class DataDirectory : public testing::Test {
 protected:
  void SetUp() override {
    // One directory a test: ctest runs them side by side.
    dir = fs::path(LUMEN_TEST_OUTPUT_DIR) / "files_test" /
          testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::remove_all(dir);
    fs::create_directories(dir / "sub");
    Write("starbase.i", "0123456789");
    Write("Comet1.CMT", "c");
    Write("b.cmt", "b");
    Write("readme.txt", "r");
    Write("sub/HIDDEN.CMT", "h");
    ASSERT_TRUE(SetDataDirectory(dir.string()));
  }
  void Write(const std::string& name, const std::string& text) {
    std::FILE* f = std::fopen((dir / name).c_str(), "wb");
    std::fputs(text.c_str(), f);
    std::fclose(f);
  }
  fs::path dir;
};

TEST_F(DataDirectory, FindsNamesWithoutRegardToCase) {
  EXPECT_EQ(FindDataFile("STARBASE.I"), (dir / "starbase.i").string());
  EXPECT_TRUE(DataFileExists("comet1.cmt"));
  EXPECT_FALSE(DataFileExists("DSBASE.I"));
  EXPECT_FALSE(DataFileExists("sub"));   // a directory is no file
  std::FILE* f = OpenDataFile("Starbase.I", "rb");
  ASSERT_NE(f, nullptr);
  char buf[16];
  std::size_t got = 0;
  EXPECT_FALSE(ReadBlock(f, buf, 16, &got));   // short read reported
  EXPECT_EQ(got, 10u);
  std::fclose(f);
}

TEST_F(DataDirectory, RefusesEverythingButBareNames) {
  for (const char* name : {"../etc/passwd", "sub/HIDDEN.CMT", "..", ".", "", "/etc/passwd",
                           "a\\b", "C:X.RSM", "x..y", "bad\nname"}) {
    EXPECT_FALSE(IsBareFileName(name)) << name;
    EXPECT_EQ(FindDataFile(name), "") << name;
    EXPECT_EQ(OpenDataFile(name, "wb"), nullptr) << name;
  }
  EXPECT_FALSE(fs::exists(dir.parent_path() / "etc"));
  EXPECT_TRUE(IsBareFileName("RESUME.RSM"));
}

TEST_F(DataDirectory, WritingReusesTheSpellingOnDiskOrCreatesTheName) {
  std::FILE* f = OpenDataFile("B.CMT", "wb");
  ASSERT_NE(f, nullptr);
  std::fputs("new", f);
  std::fclose(f);
  EXPECT_FALSE(fs::exists(dir / "B.CMT"));
  EXPECT_EQ(fs::file_size(dir / "b.cmt"), 3u);
  f = OpenDataFile("NEW.RSM", "wb");
  ASSERT_NE(f, nullptr);
  std::fclose(f);
  EXPECT_TRUE(fs::exists(dir / "NEW.RSM"));
}

TEST_F(DataDirectory, ListsByExtensionSorted) {
  const std::vector<std::string> names = ListDataFiles("CMT");
  ASSERT_EQ(names.size(), 2u);
  EXPECT_EQ(names[0], "b.cmt");
  EXPECT_EQ(names[1], "Comet1.CMT");
  EXPECT_TRUE(ListDataFiles("RSM").empty());
}

TEST_F(DataDirectory, ReadsTextLinesWithEitherLineEnd) {
  Write("lines.txt", "one\r\ntwo\nthree");
  std::FILE* f = OpenDataFile("LINES.TXT", "rb");
  std::string line;
  ASSERT_TRUE(ReadTextLine(f, line));
  EXPECT_EQ(line, "one");
  ASSERT_TRUE(ReadTextLine(f, line));
  EXPECT_EQ(line, "two");
  ASSERT_TRUE(ReadTextLine(f, line));
  EXPECT_EQ(line, "three");
  EXPECT_FALSE(ReadTextLine(f, line));
  std::fclose(f);
}

}  // namespace
