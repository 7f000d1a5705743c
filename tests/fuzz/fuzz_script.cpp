// libFuzzer target: any byte string as a demonstration script (split at line ends), read
// with its limits, then every page's command line split and its fields parsed.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "files/script_player.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Starting with one empty line keeps lines.back() valid for the first byte. The bytes "a\n" give
  // two lines, "a" and an empty one.
  std::vector<std::string> lines(1);
  for (size_t i = 0; i < size; ++i) {
    if (data[i] == '\n') lines.emplace_back();
    else lines.back() += static_cast<char>(data[i]);
  }
  ReadScriptLines(lines);
  if (scriptPlayer.pageCount < 0 || scriptPlayer.pageCount > kScriptMaxPages) std::abort();
  if (scriptPlayer.scriptLines.size() > static_cast<size_t>(kScriptMaxLines) + 1) std::abort();
  // Numbers 0 and pageCount + 1 are asked for too, so PageTitle and PageLine must cope just
  // outside 1..pageCount, even when no page was read.
  for (int p = 0; p <= scriptPlayer.pageCount + 1; ++p) {
    if (PageTitle(p).size() > 32) std::abort();
    std::vector<std::string> fields;
    if (!SplitCommandLine(PageLine(p, 1), fields)) continue;
    // Each field goes to each parser whatever its place in the line, so a parser must refuse
    // unsuitable text or give a value in range.
    for (const std::string& f : fields) {
      if (f.size() > static_cast<size_t>(kScriptFieldChars)) std::abort();
      int16_t index = 0;
      if (ParsePaceField(f, index) && (index < -18 || index > 18)) std::abort();
      float scale = 0.0f;
      bool inverted = false;
      // Zero, negative, infinite and NaN scales all abort, as a NaN fails the comparison too.
      if (ParseZoomField(f, scale, inverted) && !(scale > 0.0f && std::isfinite(scale))) std::abort();
      int32_t month = 0, day = 0, year = 0, hour = 0, minute = 0;
      if (ParseDateField(f, month, day, year, hour, minute) && (minute < 0 || minute > 59)) std::abort();
      double hours = 0.0;
      if (ParseHoursField(f, hours) && !std::isfinite(hours)) std::abort();
      const int code = ObjectCode(f);
      if (code < 0 || code > 12) std::abort();
    }
  }
  return 0;
}
