// Whole user paths through the resume files, the option commands, the file picker and the
// object status table, played by the headless harness in a scratch copy of share/. Each
// tests/replay/files/NAME.replay has a NAME.expected beside it:
//   STATE name=value    the line must be in the state file STATE written by the replay
//   absent STATE        the replay ended before it wrote STATE
//   exit N              the program's exit status (0 when not given)
//   golden SHOT         SHOT.png written by the replay matches files_NAME_SHOT.png
//   text TEXT line      the text dump TEXT.txt holds the line (trailing blanks removed)
//   textlacks TEXT line the text dump TEXT.txt does not hold it
//   datafile NAME       after the run the data directory holds NAME
//   setup-copy SRC DST  before the run: tests/fixtures/files/SRC copied to DST (a glob-free
//                       name; "DST*N" makes N copies DST01 ... DSTnn with SRC's extension)
//   setup-remove NAME   before the run: NAME removed from the scratch data directory
//   setup-link NAME TO  before the run: NAME a symbolic link to TO (as written: relative to
//                       the data directory, or absolute)
// "@OUT@" in a replay stands for the run's output directory, "@DATA@" for its data directory.
#include <gtest/gtest.h>

#include <cctype>

#include <cstdio>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/run_lumen.h"
#include "support/golden.h"
#include "support/replay_files.h"

namespace {

namespace fs = std::filesystem;


std::string Replace(std::string text, const std::string& from, const std::string& to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

class FilesReplay : public ::testing::TestWithParam<std::string> {};

TEST_P(FilesReplay, AsExpected) {
  const std::string name = GetParam();
  const fs::path source = fs::path(LUMEN_SOURCE_DIR) / "tests" / "replay" / "files";
  const fs::path fixtures = fs::path(LUMEN_SOURCE_DIR) / "tests" / "fixtures" / "files";
  const fs::path out = fs::path(LUMEN_TEST_OUTPUT_DIR) / "files_replay" / name;
  const fs::path data = out / "data";
  fs::remove_all(out);
  fs::create_directories(data);
  // The demonstration's resume files stay out: the pickers here list only the run's own.
  for (const auto& entry : fs::directory_iterator(fs::path(LUMEN_SOURCE_DIR) / "share")) {
    std::string ext = entry.path().extension().string();
    for (char& c : ext) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (ext != ".RSM") fs::copy_file(entry.path(), data / entry.path().filename());
  }

  std::vector<std::string> checks;
  {
    std::istringstream expected(ReadWhole(source / (name + ".expected")));
    std::string line;
    while (std::getline(expected, line)) {
      if (line.empty() || line[0] == '#') continue;
      std::istringstream words(line);
      std::string word, a, b;
      words >> word >> a >> b;
      if (word == "setup-copy") {
        const size_t star = b.find('*');
        if (star == std::string::npos) {
          fs::copy_file(fixtures / a, data / b, fs::copy_options::overwrite_existing);
        } else {
          const int count = std::stoi(b.substr(star + 1));
          for (int k = 1; k <= count; ++k) {
            char n[16];
            std::snprintf(n, sizeof n, "%02d", k);
            fs::copy_file(fixtures / a, data / (b.substr(0, star) + n + fs::path(a).extension().string()));
          }
        }
      } else if (word == "setup-remove") {
        fs::remove(data / a);
      } else if (word == "setup-link") {
        fs::create_symlink(b, data / a);
      } else {
        checks.push_back(line);
      }
    }
  }
  const std::string replay = WriteReplay(
      "files_" + name + ".replay",
      Replace(Replace(ReadWhole(source / (name + ".replay")), "@OUT@", out.string()), "@DATA@", data.string()));
  const LumenRun run = RunLumen("--data '" + data.string() + "' --headless --replay '" + replay + "'", "files_" + name);

  StateFiles states;
  int expectedStatus = 0;
  for (const std::string& line : checks) {
    std::istringstream words(line);
    std::string file, rest;
    words >> file;
    std::getline(words >> std::ws, rest);
    if (file == "exit") {
      expectedStatus = std::stoi(rest);
    } else if (file == "golden") {
      EXPECT_MATCHES_GOLDEN((out / (rest + ".png")).string(), golden::GoldenPath("files_" + name + "_" + rest + ".png"));
    } else if (file == "absent") {
      EXPECT_FALSE(fs::exists(out / (rest + ".state"))) << rest;
    } else if (file == "datafile") {
      EXPECT_TRUE(fs::exists(data / rest)) << rest;
    } else if (file == "textlacks") {
      const size_t space = rest.find(' ');
      const std::string dump = rest.substr(0, space), unwanted = rest.substr(space + 1);
      EXPECT_EQ(ReadWhole(out / (dump + ".txt")).find(unwanted), std::string::npos) << dump << " holds: " << unwanted;
    } else if (file == "text") {
      const size_t space = rest.find(' ');
      const std::string dump = rest.substr(0, space), wanted = rest.substr(space + 1);
      const std::string text = ReadWhole(out / (dump + ".txt"));
      EXPECT_NE(text.find(wanted), std::string::npos) << dump << " lacks: " << wanted << "\n" << text;
    } else {
      ExpectStateLine(states, out, file, rest, run.err);
    }
  }
  EXPECT_EQ(run.status, expectedStatus) << run.err;
  EXPECT_FALSE(checks.empty());
}

// Every NAME.replay of tests/replay/files/, so that a new one cannot be left out.
std::vector<std::string> FilesReplays() {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(fs::path(LUMEN_SOURCE_DIR) / "tests" / "replay" / "files"))
    if (entry.path().extension() == ".replay") names.push_back(entry.path().stem().string());
  std::sort(names.begin(), names.end());
  return names;
}

INSTANTIATE_TEST_SUITE_P(Paths, FilesReplay, ::testing::ValuesIn(FilesReplays()),
                         [](const auto& info) { return info.param; });

}  // namespace
