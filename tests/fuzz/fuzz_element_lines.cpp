// libFuzzer target: any byte string as the lines of a comet or asteroid file and of an MPC
// orbit file. Every line the parser accepts must give a record that starts a body with a
// finite state (never a NaN), and every MPC line converted must read back as a body.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "astro/calendar.h"
#include "files/element_lists.h"
#include "files/mpc_import.h"
#include "sim/carry.h"
#include "state/state.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool once = [] {
    ResetSimulationState();
    SetYearTable(1991);
    // Carries of a few years only: each input takes many bodies in.
    SetCarryYearsLimit(2.0);
    return true;
  }();
  (void)once;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  size_t start = 0;
  int lineNumber = 0;
  while (start <= text.size() && lineNumber < 64) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = text.substr(start, end - start);
    start = end + 1;
    ++lineNumber;
    ElementLine parsed;
    std::string error;
    const LineKind kind = ParseElementLine(line, parsed, error);
    if (kind == LineKind::kError && error.empty()) std::abort();
    if (kind == LineKind::kBody) {
      const MinorElementRecord& r = parsed.record;
      if (!(r.qOrA > 0) || !(r.e >= 0 && r.e < 1) || parsed.name.empty() || parsed.name.size() > 12) std::abort();
      if (state.minorCount >= kMinorMax) state.minorCount = 0;
      const int n = AddMinorBody(parsed, lineNumber % 2 == 0);
      for (double v : {state.minorX[n], state.minorY[n], state.minorZ[n], state.minorVX[n], state.minorVY[n],
                       state.minorVZ[n]})
        if (!std::isfinite(v)) std::abort();
    }
    std::string ours;
    const MpcLineKind mpc = ConvertMpcLine(line, ours, error);
    if (mpc == MpcLineKind::kAsteroid || mpc == MpcLineKind::kComet) {
      if (ParseElementLine(ours, parsed, error) != LineKind::kBody) std::abort();
    }
    if (end == text.size()) break;
  }
  return 0;
}
