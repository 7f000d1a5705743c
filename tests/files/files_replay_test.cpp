// Whole user paths through the resume files, the option commands, the file picker and the
// object status table, played by the headless harness in a scratch copy of share/. Each
// tests/replay/files/NAME.replay has a NAME.expected beside it in the words of
// support/expected_file.h (the setup lines prepare the scratch data directory); its golden
// pictures are files_NAME_SHOT.png. "@OUT@" in a replay stands for the run's output
// directory, "@DATA@" for its data directory.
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
#include "support/expected_file.h"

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

  const expected::File want = expected::Read(source / (name + ".expected"));
  expected::Setup(want, data);
  const std::string replay = WriteReplay(
      "files_" + name + ".replay",
      Replace(Replace(ReadWhole(source / (name + ".replay")), "@OUT@", out.string()), "@DATA@", data.string()));
  const LumenRun run = RunLumen("--data '" + data.string() + "' --headless --replay '" + replay + "'", "files_" + name);

  expected::Run r;
  r.out = out;
  r.data = data;
  r.goldenPrefix = "files_" + name + "_";
  r.result = run;
  expected::Check(want, r);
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
