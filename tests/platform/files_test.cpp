/*
 * Checks the file layer on real directories below the test output directory. The first fixture
 * fills a fresh data directory and hands it to SetDataDirectory, after which files there are
 * found, listed, opened and read by bare name. The second is for WriteWholeFile, which takes a
 * full path, a writer callback and a string for the error, and must leave either the finished file
 * or the old state. Each test has a directory named after itself.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/files.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {

// Declared ahead because the link test uses it; the definition further down is in the same unnamed
// namespace.
std::string Contents(const fs::path& p);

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
    // Comes last, when the directory is filled. The lookups take no directory argument, so each
    // test has to set its own here first.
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
  // The file holds 10 bytes and 16 are asked for: the call returns false, but got still tells how
  // many arrived.
  EXPECT_FALSE(ReadBlock(f, buf, 16, &got));   // short read reported
  EXPECT_EQ(got, 10u);
  std::fclose(f);
}

TEST_F(DataDirectory, RefusesEverythingButBareNames) {
  for (const char* name : {"../etc/passwd", "sub/HIDDEN.CMT", "..", ".", "", "/etc/passwd",
                           "a\\b", "C:X.RSM", "x..y", "bad\nname"}) {
    EXPECT_FALSE(IsBareFileName(name)) << name;
    EXPECT_EQ(FindDataFile(name), "") << name;
    // Tried for writing, since that mode could create a missing file: the name has to be refused
    // before anything is opened.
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
  // The order ignores case: by byte values the capital C of Comet1.CMT would come before the small
  // b.
  EXPECT_EQ(names[0], "b.cmt");
  EXPECT_EQ(names[1], "Comet1.CMT");
  EXPECT_TRUE(ListDataFiles("RSM").empty());
}

// A link in the data directory is a file only when it leads to a regular file inside it: the
// picker does not list the others, and nothing reads or writes through them.
TEST_F(DataDirectory, FollowsOnlyLinksThatStayInside) {
  Write("../outside.txt", "secret");
  struct Case {
    const char* link;
    fs::path target;
    bool usable;
  } cases[] = {
      {"LINK.CMT", dir.parent_path() / "outside.txt", false},
      {"REL.CMT", "../outside.txt", false},
      {"ETC.CMT", "/etc/passwd", false},
      {"INSIDE.CMT", "b.cmt", true},
      {"DEEP.CMT", "sub/HIDDEN.CMT", true},
      {"DANGLING.CMT", "nothing.cmt", false},
      {"DIR.CMT", "sub", false},
  };
  // A relative target counts from the link's own directory, so REL.CMT leads to the same
  // outside.txt as LINK.CMT. A link can be made without its target, as DANGLING.CMT is.
  for (const Case& c : cases) fs::create_symlink(c.target, dir / c.link);
  const std::vector<std::string> listed = ListDataFiles("CMT");
  for (const Case& c : cases) {
    EXPECT_EQ(DataFileExists(c.link), c.usable) << c.link;
    EXPECT_EQ(std::count(listed.begin(), listed.end(), c.link), c.usable ? 1 : 0) << c.link;
    std::FILE* f = OpenDataFile(c.link, "rb");
    EXPECT_EQ(f != nullptr, c.usable) << c.link;
    if (f) std::fclose(f);
    std::vector<unsigned char> bytes;
    EXPECT_EQ(ReadDataFile(c.link, bytes), c.usable) << c.link;
    // Only the refused links are tried for writing: wb would empty the target of a usable one,
    // such as b.cmt.
    if (!c.usable) {
      EXPECT_EQ(OpenDataFile(c.link, "wb"), nullptr) << c.link;
    }
  }
  EXPECT_EQ(Contents(dir.parent_path() / "outside.txt"), "secret");
  // A lower-case spelling is found through the same rule.
  EXPECT_FALSE(DataFileExists("link.cmt"));
  EXPECT_TRUE(DataFileExists("inside.cmt"));
}

TEST_F(DataDirectory, ReadsTextLinesWithEitherLineEnd) {
  Write("lines.txt", "one\r\ntwo\nthree");
  std::FILE* f = OpenDataFile("LINES.TXT", "rb");
  std::string line;
  ASSERT_TRUE(ReadTextLine(f, line));
  EXPECT_EQ(line, "one");
  ASSERT_TRUE(ReadTextLine(f, line));
  EXPECT_EQ(line, "two");
  // The last line has no line end and still counts as a line; only the call after it returns
  // false.
  ASSERT_TRUE(ReadTextLine(f, line));
  EXPECT_EQ(line, "three");
  EXPECT_FALSE(ReadTextLine(f, line));
  std::fclose(f);
  // With a limit, the rest of a long line is read and dropped, not kept.
  Write("long.txt", std::string(100000, 'x') + "\r\nab\r\n");
  f = OpenDataFile("LONG.TXT", "rb");
  // Of 100000 characters 80 are kept, and the next call must start at ab, not at the 81st x.
  ASSERT_TRUE(ReadTextLine(f, line, 80));
  EXPECT_EQ(line, std::string(80, 'x'));
  ASSERT_TRUE(ReadTextLine(f, line, 80));
  EXPECT_EQ(line, "ab");
  std::fclose(f);
}

}  // namespace

namespace {

std::string Contents(const fs::path& p) {
  std::string text;
  if (std::FILE* f = std::fopen(p.c_str(), "rb")) {
    char buf[256];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
    std::fclose(f);
  }
  return text;
}

// Nothing but the named files: no temporary file is left beside them.
size_t FilesIn(const fs::path& dir) {
  size_t n = 0;
  for (const auto& e : fs::directory_iterator(dir)) n += e.is_regular_file() ? 1 : 0;
  return n;
}

class WholeFile : public testing::Test {
 protected:
  void SetUp() override {
    dir = fs::path(LUMEN_TEST_OUTPUT_DIR) / "whole_file" /
          testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  fs::path dir;
};

TEST_F(WholeFile, ReplacesTheFileOnlyWhenEverythingWasWritten) {
  const fs::path p = dir / "out.state";
  std::string error;
  // The callback reports success by its return value; fputs gives a negative number on failure.
  ASSERT_TRUE(WriteWholeFile(p, [](std::FILE* f) { return std::fputs("first\n", f) >= 0; }, error)) << error;
  EXPECT_EQ(Contents(p), "first\n");
  // A writer that fails half-way leaves the old file as it was.
  EXPECT_FALSE(WriteWholeFile(p, [](std::FILE* f) {
    std::fputs("half", f);
    return false;
  }, error));
  EXPECT_EQ(Contents(p), "first\n");
  EXPECT_NE(error.find("cannot write"), std::string::npos) << error;
  EXPECT_EQ(FilesIn(dir), 1u);
}

TEST_F(WholeFile, RefusesWhatIsNoRegularFileAndReportsMissingDirectories) {
  const fs::path fifo = dir / "pipe";
  // Opening a pipe for writing waits for a reader, so the kind of file has to be checked first or
  // the test would hang. FilesIn counts regular files only, which is why the pipe does not disturb
  // the count of 0 at the end.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  struct Case {
    std::string path, reason;
  } cases[] = {
      {fifo.string(), "not a regular file"},
      {"/dev/full", "not a regular file"},
      {dir.string(), "not a regular file"},
      {(dir / "missing" / "x.png").string(), "No such file or directory"},
      {"", "no file name"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(WriteWholeFile(c.path, [](std::FILE* f) { return std::fputs("x", f) >= 0; }, error)) << c.path;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.path << ": " << error;
  }
  EXPECT_EQ(FilesIn(dir), 0u);
}

// A run killed while it wrote leaves its temporary file behind; the next write in the
// directory removes it, and keeps those of processes still alive.
TEST_F(WholeFile, TemporaryFilesOfDeadProcessesAreRemoved) {
  // A child that has ended supplies the number of a real process that is gone.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    std::FILE* f = std::fopen((dir / ("X.RSM.tmp" + std::to_string(::getpid()) + "-1")).c_str(), "wb");
    if (f) std::fputs("half", f);
    ::_exit(0);  // as if killed: the temporary file stays
  }
  int status = 0;
  // Until it is waited for, an ended child stays in the process table and its number would still
  // look alive.
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  const std::string dead = "X.RSM.tmp" + std::to_string(child) + "-1";
  ASSERT_TRUE(fs::exists(dir / dead));
  const char* kept[] = {"Y.RSM.tmp1-4", "notes.tmp", "Z.tmp12x-1"};  // a live process, names not ours
  for (const char* name : kept) std::fclose(std::fopen((dir / name).c_str(), "wb"));
  std::string error;
  ASSERT_TRUE(WriteWholeFile(dir / "Y.RSM", [](std::FILE* f) { return std::fputs("y", f) >= 0; }, error)) << error;
  EXPECT_FALSE(fs::exists(dir / dead));
  for (const char* name : kept) EXPECT_TRUE(fs::exists(dir / name)) << name;
  // The three kept names and Y.RSM itself.
  EXPECT_EQ(FilesIn(dir), 4u);
}

TEST_F(WholeFile, AFullDiskIsAFailure) {
  // The size limit stands in for a full disk: the writes past it fail with EFBIG.
  struct rlimit saved;
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  // By default this signal ends the process; ignored, it lets the write return an error instead.
  void (*oldHandler)(int) = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = saved;
  // Only the soft limit is lowered, to 1024 bytes against the 65536 written. The hard limit stays,
  // so that the process may raise the soft one again.
  small.rlim_cur = 1024;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  std::string error;
  const std::string big(1 << 16, 'x');
  // The result is kept and checked only after the limit and the signal handler are put back: an
  // ASSERT here would leave the test with both still changed.
  const bool ok = WriteWholeFile(dir / "big.txt", [&](std::FILE* f) {
    return std::fwrite(big.data(), 1, big.size(), f) == big.size();
  }, error);
  ::setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, oldHandler);
  EXPECT_FALSE(ok);
  EXPECT_NE(error.find("too large"), std::string::npos) << error;
  // Neither the target nor a partly written temporary file may remain.
  EXPECT_EQ(FilesIn(dir), 0u);
}

}  // namespace
