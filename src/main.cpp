// Lumen: command line, then the program body.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "core/command_line.h"
#include "core/startup.h"
#include "files/mpc_import.h"
#include "platform/backend.h"
#include "platform/files.h"
#include "platform/quote.h"
#include "platform/recorder.h"

namespace {

// The error_code overloads turn a missing or unreadable directory into false instead of an
// exception. Both spellings are tried because file names can be case-sensitive.
bool HoldsCatalogue(const std::filesystem::path& dir) {
  std::error_code ec;
  return std::filesystem::is_regular_file(dir / "STARBASE.I", ec) ||
         std::filesystem::is_regular_file(dir / "starbase.i", ec);
}

// ./share of a source tree, else the installed data beside the program (<prefix>/bin/lumen ->
// <prefix>/share/lumen, so a moved prefix still works), else where the build installs it,
// else the current directory.
std::string DefaultDataDirectory(const char* argv0) {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (fs::is_directory("share", ec) && HoldsCatalogue("share")) return "share";
  // The link names the running binary even when argv[0] is a bare name found through PATH; argv[0]
  // made absolute is the fallback when the link cannot be read.
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec) exe = fs::absolute(argv0, ec);
  const fs::path beside = exe.parent_path().parent_path() / "share" / "lumen";
  if (HoldsCatalogue(beside)) return beside.string();
#ifdef LUMEN_INSTALLED_DATA_DIR
  if (HoldsCatalogue(LUMEN_INSTALLED_DATA_DIR)) return LUMEN_INSTALLED_DATA_DIR;
#endif
  // Here no candidate holds the catalogue. A bare share directory is still preferred to the
  // current one, so the result is a path to try, not proof that the data is there.
  return fs::is_directory("share", ec) ? "share" : ".";
}

}  // namespace

// Exit status 2 answers a wrong command line or a recording that cannot start, 1 a missing data
// directory; the other stages hand back their own status.
int main(int argc, char** argv) {
  platform::PlatformOptions options;
  bool dataGiven = false;
  std::string recordFile;
  // "--import FILE [--append] [--as NAME]" converts an orbit file and ends; the other options
  // go to the parser.
  std::string importFile;
  ImportOptions importOptions;
  // Notes that --append or --as was seen. They may stand before --import, so the check waits until
  // the whole command line is read.
  bool importModifier = false;
  // The parser gets its own argument list without the import options; argv[0] stays in front, as
  // in an ordinary argv.
  std::vector<char*> args{argv[0]};
  for (int i = 1; i < argc; ++i) {
    const bool import = std::strcmp(argv[i], "--import") == 0, as = std::strcmp(argv[i], "--as") == 0;
    if (import || as) {
      // The next argument is taken as the value whatever it looks like: "--import --append" makes
      // "--append" the file name.
      if (i + 1 >= argc) {
        std::fprintf(stderr, "lumen: %s needs a value (see lumen --help)\n", argv[i]);
        return 2;
      }
      (import ? importFile : importOptions.as) = argv[++i];
      importModifier = importModifier || as;
    } else if (std::strcmp(argv[i], "--append") == 0) {
      importOptions.append = importModifier = true;
    } else {
      args.push_back(argv[i]);
    }
  }
  StartRequest start;
  if (const int status = ParseCommandLine(static_cast<int>(args.size()), args.data(), options, dataGiven,
                                          recordFile, start, stdout, stderr);
      status != kCommandLineGoOn)
    return status;
  if (!dataGiven) options.dataDir = DefaultDataDirectory(argv[0]);
  std::error_code ec;
  if (!std::filesystem::is_directory(options.dataDir, ec)) {
    std::fprintf(stderr, "lumen: data directory not found: %s\n", platform::Escape(options.dataDir, 200).c_str());
    return 1;
  }
  if (importModifier && importFile.empty()) {
    std::fprintf(stderr, "lumen: --append and --as go with --import (see lumen --help)\n");
    return 2;
  }
  if (!importFile.empty()) {
    platform::SetDataDirectory(options.dataDir);
    return ImportMpcFile(importFile, stderr, importOptions);
  }

  platform::SetDataDirectory(options.dataDir);
  if (const int status = ResolveStartSite(start, stderr)) return status;
  if (!recordFile.empty()) {
    if (options.headless) {
      std::fprintf(stderr, "lumen: --record records a session in the window, not --headless (see lumen --help)\n");
      return 2;
    }
    // The recording must name its seed: one from the clock unless --seed gave it.
    if (!options.seedGiven) options.seed = static_cast<uint32_t>(std::time(nullptr));
    // Settled before InitPlatform is given the options, so that it and StartRecording get the same
    // seed.
    options.seedGiven = true;
  }
  if (const int status = platform::InitPlatform(options)) return status;
  if (!recordFile.empty()) {
    std::string error;
    if (!platform::StartRecording(recordFile, options.seed, error)) {
      std::fprintf(stderr, "lumen: %s\n", error.c_str());
      return 2;
    }
  }
  StartProgram(start);
  platform::EndProgram(0);
}
