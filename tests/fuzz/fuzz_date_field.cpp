// libFuzzer target: any byte string as keys typed into the date field (pairs of character and
// scan code), in both day orders, then the text parsed and checked as the Date dialog does.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "screen/date_line.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  for (uint8_t order = 1; order <= 2; ++order) {
    DateFieldState field{"01/01/1991", 1};
    for (size_t i = 0; i + 1 < size; i += 2) {
      if (DateFieldKey(field, data[i], data[i + 1], order) != DateFieldResult::kGoOn) break;
      // The cursor never leaves the field's sixteen columns (the date in 1..11, the time of
      // day in 12..16), and the text never grows past them.
      if (field.column < 1 || field.column > 16 || field.text.size() > 16) std::abort();
    }
    int32_t month = 0, day = 0, year = 0;
    if (ParseDateText(field.text, order, month, day, year) && DateValid(month, day, year)) {
      if (month < 1 || month > 12 || day < 1 || day > 31 || year < kFirstYear || year > kLastYear) std::abort();
    }
    // The raw bytes as a field text too.
    const std::string raw(reinterpret_cast<const char*>(data), size < 16 ? size : 16);
    if (ParseDateText(raw, order, month, day, year)) DateValid(month, day, year);
  }
  return 0;
}
