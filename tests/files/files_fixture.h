// A scratch data directory and a simulation started at a date, with bodies from element lines.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "astro/elements.h"
#include "core/headless_fixture.h"
#include "files/element_lists.h"
#include "platform/files.h"
#include "screen/date_line.h"
#include "sim/pace.h"
#include "state/state.h"

namespace filestest {

namespace fs = std::filesystem;

// An empty directory of the test output, made the data directory.
inline fs::path ScratchDataDir(const std::string& name) {
  coretest::StartHeadlessPlatform();  // before: it sets its own data directory once
  const fs::path dir = fs::path(LUMEN_TEST_OUTPUT_DIR) / "files" / name;
  fs::remove_all(dir);
  fs::create_directories(dir);
  platform::SetDataDirectory(dir.string());
  return dir;
}

// The planets at 0h of the date at pace n.
inline void StartAt(int year, int month, int day, int16_t pace = 7) {
  coretest::StartHeadlessPlatform();
  ResetSimulationState();
  state.baseYear = year;
  state.month = static_cast<uint16_t>(month);
  state.day = static_cast<uint16_t>(day);
  state.ticksPerDay = TicksPerDayOf(StepSizeOfIndex(pace));
  CommitDate();
  SetPace(pace);
  state.previousStepSize = state.stepSize;
  ComputePlanetElements(1, 9);
  InitialiseBodies();
}

// Adds the body of one element line; fails the test when the line is refused.
inline int AddLine(const std::string& line, bool comet) {
  ElementLine parsed;
  std::string error;
  if (ParseElementLine(line, parsed, error) != LineKind::kBody) {
    ADD_FAILURE() << line << ": " << error;
    return 0;
  }
  return AddMinorBody(parsed, comet);
}

// Lines of the shipped files.
inline std::string ShippedLine(const std::string& file, const std::string& name) {
  std::FILE* f = std::fopen((fs::path(LUMEN_SOURCE_DIR) / "share" / file).c_str(), "rb");
  std::string line, found;
  while (f && platform::ReadTextLine(f, line))
    if (line.rfind(name + " ", 0) == 0) found = line;
  if (f) std::fclose(f);
  if (found.empty()) ADD_FAILURE() << name << " not in " << file;
  return found;
}

// The line without its epoch: the elements taken as osculating at the date of use.
inline std::string WithoutEpoch(const std::string& line) {
  const std::size_t at = line.rfind(" @");
  return at == std::string::npos ? line : line.substr(0, at);
}

}  // namespace filestest
