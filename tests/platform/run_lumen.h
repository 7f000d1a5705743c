// Runs the built program for tests: its exit status and what it wrote.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

struct LumenRun {
  int status = -1;  // -1 when it did not exit by itself, also when it was stopped
  std::string out, err;
};

// A run that does not end within its time is stopped and fails the test at once, rather than
// holding the suite until ctest's own limit.
constexpr int kRunSeconds = 60;

inline std::string ReadWhole(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// args: the command line after the program, shell-quoted by the caller.
// env: variables set before the program's own dummy SDL drivers, e.g. "SDL_VIDEODRIVER=x".
// The demonstration script is left out (--no-script) unless args name --with-script, which
// is taken away: the replays of normal use start at the first view, not at the script.
// seconds: how long the run may take before it is stopped (status -1, a test failure).
inline LumenRun RunLumen(std::string args, const std::string& tag,
                         const std::string& env = "SDL_VIDEODRIVER=dummy", int seconds = kRunSeconds) {
  const std::string withScript = "--with-script";
  const size_t at = args.find(withScript);
  if (at == std::string::npos)
    args = "--no-script " + args;
  else
    args.erase(at, withScript.size());
  const std::filesystem::path dir = std::filesystem::path(LUMEN_TEST_OUTPUT_DIR) / "runs";
  std::filesystem::create_directories(dir);
  const std::filesystem::path out = dir / (tag + ".out"), err = dir / (tag + ".err");
  const std::string cmd = env + " SDL_AUDIODRIVER=dummy timeout -k 5 " + std::to_string(seconds) + " '" +
                          LUMEN_BINARY + "' " + args + " >'" + out.string() + "' 2>'" +
                          err.string() + "'";
  const int raw = std::system(cmd.c_str());
  LumenRun r;
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  r.out = ReadWhole(out);
  r.err = ReadWhole(err);
  if (r.status == 124 || r.status == 137) {  // timeout's own: the run was stopped
    ADD_FAILURE() << "lumen " << args << ": still running after " << seconds << " s, stopped";
    r.status = -1;
  }
  return r;
}

// A replay file in the test output directory.
inline std::string WriteReplay(const std::string& name, const std::string& text) {
  const std::filesystem::path dir = std::filesystem::path(LUMEN_TEST_OUTPUT_DIR) / "replays";
  std::filesystem::create_directories(dir);
  const std::filesystem::path p = dir / name;
  std::ofstream(p, std::ios::binary) << text;
  return p.string();
}
