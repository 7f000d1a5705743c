// libFuzzer target: any byte string as command-line arguments (split at NUL bytes), through
// the option parser and the ephemeris tool. Integration is held to a few thousand steps so
// that each run stays quick; every other path runs as it does for the user.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "core/command_line.h"
#include "core/ephemeris_tool.h"

namespace {
std::FILE* sink = nullptr;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (!sink) sink = std::fopen("/dev/null", "w");
  SetEphemerisStepLimit(5000);
  std::vector<std::string> words{"lumen"};
  std::string word;
  for (size_t i = 0; i < size; ++i) {
    if (data[i] == 0) {
      words.push_back(word);
      word.clear();
    } else {
      word.push_back(static_cast<char>(data[i]));
    }
  }
  words.push_back(word);
  if (words.size() > 64) return 0;
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  platform::PlatformOptions options;
  bool dataGiven = false;
  std::string recordFile;
  StartRequest start;
  const int status =
      ParseCommandLine(static_cast<int>(words.size()), argv.data(), options, dataGiven, recordFile, start, sink, sink);
  if (status != kCommandLineGoOn && status != 0 && status != 2) __builtin_trap();
  return 0;
}
