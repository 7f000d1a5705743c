// What the replay tests share: a state file as its name=value pairs, and the replay text with
// "@OUT@" standing for the directory the run writes into.
#pragma once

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
