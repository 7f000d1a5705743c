// Lumen: command line, then the program body.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>

#include "astro/precise_planets.h"
#include "core/ephemeris_tool.h"
#include "core/graphics_start.h"
#include "core/title_screen.h"
#include "platform/backend.h"
#include "platform/clock.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "platform/quote.h"
#include "screen/screen_layer.h"

#if __has_include("core/startup.h")
#include "core/startup.h"
#define LUMEN_HAVE_STARTUP 1
#endif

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
    "  --headless      no window and no sound, on a virtual clock\n"
    "  --replay FILE   with --headless: the input, one command a line (see README.md)\n"
    "  --precise       the planets from a planetary theory (VSOP87) instead of the mean elements\n"
    "  --ephemeris ... the positions of the bodies for one instant, as text lines\n"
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
               std::to_string(max) + ", not " + platform::Quote(text));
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

#ifndef LUMEN_HAVE_STARTUP
// Until the program core's StartProgram is there: graphics start, then the title until a key
// or five seconds.
[[noreturn]] void ShowTitleOnly() {
  RegisterLinkedGraphics();
  DetectGraphics();
  const bool mouse = platform::MouseReset();
  platform::SetTypematic(1, 0);
  StartGraphics();
  InitScreenGeometry(mouse);
  ApplyPaletteScheme(1);
  TitleScreen();
  for (int waited = 0; waited < 5000 && !platform::KeyPressed(); waited += 10) platform::Delay(10);
  platform::EndProgram(0);
}
#endif

}  // namespace

int main(int argc, char** argv) {
  platform::PlatformOptions options;
  bool dataGiven = false;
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
    } else if (arg == "--replay") {
      options.replayFile = value();
      if (options.replayFile.empty()) UsageError("--replay needs a file name");
    } else {
      UsageError("unknown option " + platform::Quote(arg));
    }
  }
  if (!options.replayFile.empty() && !options.headless) UsageError("--replay needs --headless");
  if (!dataGiven) options.dataDir = DefaultDataDirectory(argv[0]);
  std::error_code ec;
  if (!std::filesystem::is_directory(options.dataDir, ec)) {
    std::fprintf(stderr, "lumen: data directory not found: %s\n", options.dataDir.c_str());
    return 1;
  }

  if (const int status = platform::InitPlatform(options)) return status;
#ifdef LUMEN_HAVE_STARTUP
  StartProgram();
  platform::EndProgram(0);
#else
  ShowTitleOnly();
#endif
}
