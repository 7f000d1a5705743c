// Lumen: command line, then the program body.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>
#include <string_view>

#include "astro/precise_planets.h"
#include "core/ephemeris_tool.h"
#include "core/startup.h"
#include "files/mpc_import.h"
#include "platform/backend.h"
#include "platform/files.h"
#include "platform/recorder.h"

namespace {

constexpr const char* kUsage =
    "Usage: lumen [options]\n"
    "       lumen --ephemeris WHEN [--integrate DAYS] [--pace N] [--precise]\n"
    "\n"
    "An interactive solar-system simulator and planetarium.\n"
    "\n"
    "Options:\n"
    "  --data DIR      the data directory (default: ./share if it exists, else .)\n"
    "  --ega           the 640x350 screen with two pages instead of 640x480\n"
    "  --no-mouse      run as if no mouse were present\n"
    "  --scale N       window pixels per screen pixel, 1..8 (default 2)\n"
    "  --fullscreen    full screen instead of a window\n"
    "  --speed N       main-loop passes a second, 0 = unlimited (default 2400)\n"
    "  --seed N        seed of the random generator, 0..4294967295 (default: from the clock,\n"
    "                  fixed when headless)\n"
    "  --shots DIR     where F12 writes its screenshots (default: the current directory)\n"
    "  --record FILE   write the session's input as a replay file (it names the seed it used)\n"
    "  --headless      no window and no sound, on a virtual clock\n"
    "  --replay FILE   with --headless: the input, one command a line (see README.md)\n"
    "  --precise       the planets from a planetary theory (VSOP87) instead of the mean elements\n"
    "  --ephemeris ... the positions of the bodies for one instant, as text lines\n"
    "  --import FILE   a Minor Planet Center one-line orbit file (minor planets or comets)\n"
    "                  into NAME.AST or NAME.CMT in the data directory, then exit\n"
    "  --version       the version\n"
    "  --help          this text\n";

[[noreturn]] void UsageError(const std::string& message) {
  std::fprintf(stderr, "lumen: %s (see lumen --help)\n", message.c_str());
  std::exit(2);
}

long long NumberArgument(std::string_view option, const char* text, long long min, long long max) {
  errno = 0;
  char* end = nullptr;
  const long long v = std::strtoll(text, &end, 10);
  if (errno != 0 || end == text || *end != '\0' || v < min || v > max)
    UsageError(std::string(option) + " needs a whole number " + std::to_string(min) + ".." +
               std::to_string(max) + ", not '" + text + "'");
  return v;
}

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
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec) exe = fs::absolute(argv0, ec);
  const fs::path beside = exe.parent_path().parent_path() / "share" / "lumen";
  if (HoldsCatalogue(beside)) return beside.string();
#ifdef LUMEN_INSTALLED_DATA_DIR
  if (HoldsCatalogue(LUMEN_INSTALLED_DATA_DIR)) return LUMEN_INSTALLED_DATA_DIR;
#endif
  return fs::is_directory("share", ec) ? "share" : ".";
}

}  // namespace

int main(int argc, char** argv) {
  platform::PlatformOptions options;
  bool dataGiven = false;
  std::string importFile;
  std::string recordFile;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    auto value = [&]() -> const char* {
      if (i + 1 >= argc) UsageError(std::string(arg) + " needs a value");
      return argv[++i];
    };
    if (arg == "--help" || arg == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    } else if (arg == "--version") {
      std::printf("lumen %s\n", LUMEN_VERSION);
      return 0;
    } else if (arg == "--ephemeris") {
      return RunEphemerisTool(argc - i - 1, argv + i + 1);
    } else if (arg == "--import") {
      importFile = value();
    } else if (arg == "--precise") {
      precisePlanets = true;
    } else if (arg == "--data") {
      options.dataDir = value();
      dataGiven = true;
    } else if (arg == "--ega") {
      options.ega = true;
    } else if (arg == "--no-mouse") {
      options.noMouse = true;
    } else if (arg == "--scale") {
      options.scale = static_cast<int>(NumberArgument(arg, value(), 1, 8));
    } else if (arg == "--fullscreen") {
      options.fullscreen = true;
    } else if (arg == "--speed") {
      options.speed = static_cast<int>(NumberArgument(arg, value(), 0, 10000000));
    } else if (arg == "--seed") {
      options.seed = static_cast<uint32_t>(NumberArgument(arg, value(), 0, 4294967295LL));
      options.seedGiven = true;
    } else if (arg == "--headless") {
      options.headless = true;
    } else if (arg == "--record") {
      recordFile = value();
    } else if (arg == "--shots") {
      options.shotsDir = value();
    } else if (arg == "--replay") {
      options.replayFile = value();
    } else {
      UsageError("unknown option '" + std::string(arg) + "'");
    }
  }
  if (!options.replayFile.empty() && !options.headless) UsageError("--replay needs --headless");
  if (!dataGiven) options.dataDir = DefaultDataDirectory(argv[0]);
  std::error_code ec;
  if (!std::filesystem::is_directory(options.dataDir, ec)) {
    std::fprintf(stderr, "lumen: data directory not found: %s\n", options.dataDir.c_str());
    return 1;
  }
  if (!importFile.empty()) {
    platform::SetDataDirectory(options.dataDir);
    return ImportMpcFile(importFile, stderr);
  }

  if (!recordFile.empty()) {
    if (options.headless) UsageError("--record records a session in the window, not --headless");
    // The recording must name its seed: one from the clock unless --seed gave it.
    if (!options.seedGiven) options.seed = static_cast<uint32_t>(std::time(nullptr));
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
  StartProgram();
  platform::EndProgram(0);
}
