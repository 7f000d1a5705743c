// libFuzzer target: any byte string as a resume file. A file the checks accept must load
// into a state that is sound (counts in range, every double finite) and that saves again
// into a file the checks accept; a refused file must leave the state exactly as it was.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "files/resume_file.h"
#include "state/state.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const SimulationState fresh = [] {
    ResetSimulationState();
    return state;
  }();
  state = fresh;
  std::string error;
  if (!CheckResumeImage(data, size, error)) {
    if (error.empty()) std::abort();  // a refusal always says why
    if (std::memcmp(&state, &fresh, sizeof state) != 0) std::abort();
    return 0;
  }
  ApplyResumeImage(data, size);
  const SimulationState& s = state;
  if (s.minorCount > kMinorMax || s.selectedPlanet > kPlanetCount || s.attachedBody > s.minorCount) std::abort();
  for (int i = 1; i <= s.minorCount; ++i)
    for (double v : {s.minorX[i], s.minorY[i], s.minorZ[i], s.minorVX[i], s.minorVY[i], s.minorVZ[i]})
      if (!std::isfinite(v)) std::abort();
  if (!std::isfinite(s.previousStepSize) || s.ticksPerDay <= 0) std::abort();
  const std::vector<uint8_t> again = EncodeResume("fuzz");
  if (!CheckResumeImage(again.data(), again.size(), error)) std::abort();
  return 0;
}
