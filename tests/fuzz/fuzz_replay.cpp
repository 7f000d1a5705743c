// libFuzzer target: any byte string as a replay file, and each of its words as a key name.
// A sound parse must give commands whose fields lie in their documented ranges.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "platform/replay.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::vector<platform::ReplayCommand> commands;
  std::string error;
  if (platform::ParseReplay(text, commands, error)) {
    for (const platform::ReplayCommand& c : commands) {
      // A seed takes any 32-bit value; every other count is at most 1e9.
      const int64_t most = c.kind == platform::ReplayKind::kSeed ? 4294967295LL : 1000000000LL;
      if (c.x < 0 || c.x > 639 || c.y < 0 || c.y > 479 || c.count < 0 || c.count > most) std::abort();
      if (c.kind == platform::ReplayKind::kKey && c.keys.empty()) std::abort();
    }
  } else if (error.rfind("line ", 0) != 0 || error.size() > 200) {
    std::fprintf(stderr, "%s\n", error.c_str());
    std::abort();   // a reason always names its line and quotes input short
  }
  size_t start = 0;
  for (size_t i = 0; i <= text.size(); ++i) {
    if (i == text.size() || text[i] == ' ' || text[i] == '\n') {
      platform::ReplayKey key;
      platform::ParseKeyName(text.substr(start, i - start), key);
      start = i + 1;
    }
  }
  return 0;
}
