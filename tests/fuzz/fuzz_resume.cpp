// libFuzzer target: any byte string as a resume file. A file the checks accept must load
// into a state that is sound (counts in range, every double finite), that stays finite for a
// step of the run, and that saves again into a file the checks accept; a refused file must
// leave the state exactly as it was.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/main_loop.h"
#include "files/resume_file.h"
#include "platform/backend.h"
#include "sim/pace.h"
#include "state/state.h"

namespace {

bool AllFinite(const double* const arrays[6], int first, int last) {
  for (int a = 0; a < 6; ++a)
    for (int k = first; k <= last; ++k)
      if (!std::isfinite(arrays[a][k])) return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const SimulationState fresh = [] {
    platform::PlatformOptions options;
    options.headless = true;  // the step may sound a tone: no window, no sound
    platform::InitPlatform(options);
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
  // One step of the run, as re-entering the view sets the pace.
  SetPace(state.intervalIndex);
  StepBodies(false);
  const double* planets[6] = {s.planetX, s.planetY, s.planetZ, s.planetVX, s.planetVY, s.planetVZ};
  const double* minors[6] = {s.minorX, s.minorY, s.minorZ, s.minorVX, s.minorVY, s.minorVZ};
  const double* sats[6] = {s.satX, s.satY, s.satZ, s.satVX, s.satVY, s.satVZ};
  if (!AllFinite(planets, 1, kPlanetCount) || !AllFinite(minors, 1, s.minorCount) || !AllFinite(sats, 0, kSatelliteMax))
    std::abort();
  for (int i = 1; i <= s.minorCount; ++i)
    if (!std::isfinite(s.minorLastR2[i]) || !std::isfinite(s.minorPrevR2[i])) std::abort();
  return 0;
}
