#include "platform/quote.h"

#include <cstdio>

namespace platform {

std::string Escape(std::string_view text, std::size_t maxBytes) {
  std::string out;
  const std::size_t n = text.size() < maxBytes ? text.size() : maxBytes;
  for (std::size_t i = 0; i < n; ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c < 32 || c == 127 || c == '\'') {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02X", c);
      out += buf;
    } else if (c == '\\') {
      out += "\\\\";
    } else {
      out += static_cast<char>(c);
    }
  }
  if (n < text.size()) out += "...";
  return out;
}

std::string Quote(std::string_view text, std::size_t maxBytes) { return "'" + Escape(text, maxBytes) + "'"; }

}  // namespace platform
