// Lumen: command line, then the program body.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>

#include "core/command_line.h"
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
  if (const int status = ParseCommandLine(argc, argv, options, dataGiven, stdout, stderr); status != kCommandLineGoOn)
    return status;
  if (!dataGiven) options.dataDir = DefaultDataDirectory(argv[0]);
  std::error_code ec;
  if (!std::filesystem::is_directory(options.dataDir, ec)) {
    std::fprintf(stderr, "lumen: data directory not found: %s\n", platform::Escape(options.dataDir, 200).c_str());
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
