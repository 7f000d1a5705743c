// What the replay tests share: a state file as its name=value pairs, the replay text with
// "@OUT@" standing for the directory the run writes into, and the check of an expected line
// "STATE name=value".
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

inline std::map<std::string, std::string> ReadState(const std::filesystem::path& p) {
  std::map<std::string, std::string> values;
  std::ifstream in(p);
  std::string line;
  while (std::getline(in, line)) {
    const size_t eq = line.find('=');
    if (eq != std::string::npos) values[line.substr(0, eq)] = line.substr(eq + 1);
  }
  return values;
}

inline std::string WithOut(std::string text, const std::string& out) {
  for (size_t at = text.find("@OUT@"); at != std::string::npos; at = text.find("@OUT@", at + out.size()))
    text.replace(at, 5, out);
  return text;
}

using StateFiles = std::map<std::string, std::map<std::string, std::string>>;

// "STATE name=value": the line must be in out/STATE.state (read once into states). err is the
// run's standard error, shown when the file is missing.
inline void ExpectStateLine(StateFiles& states, const std::filesystem::path& out, const std::string& file,
                            const std::string& assignment, const std::string& err) {
  if (!states.count(file)) {
    const std::filesystem::path p = out / (file + ".state");
    ASSERT_TRUE(std::filesystem::exists(p)) << "no state file " << p << "\n" << err;
    states[file] = ReadState(p);
  }
  const size_t eq = assignment.find('=');
  ASSERT_NE(eq, std::string::npos) << file << " " << assignment;
  const std::string key = assignment.substr(0, eq);
  const auto it = states[file].find(key);
  ASSERT_NE(it, states[file].end()) << file << ": no line " << key;
  EXPECT_EQ(it->second, assignment.substr(eq + 1)) << file << ": " << key;
}
