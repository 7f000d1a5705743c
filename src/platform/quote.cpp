/*
 * Makes control bytes and quoting characters visible, building the text from whole pieces so that
 * a cut never splits an escape.
 */
#include "platform/quote.h"

#include <cstdio>
#include <cstring>

namespace platform {

std::string Escape(std::string_view text, std::size_t maxChars) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    char piece[8] = {static_cast<char>(c), 0};
    if (c < 32 || c == 127 || c == '\'') std::snprintf(piece, sizeof piece, "\\x%02X", c);
    else if (c == '\\') std::snprintf(piece, sizeof piece, "\\\\");
    const std::size_t n = std::strlen(piece);
    // The limit counts escaped characters, with the dots on top: two tabs under a limit of 5 give
    // "\x09...".
    if (out.size() + n > maxChars) return out + "...";
    out.append(piece, n);
  }
  return out;
}

std::string Quote(std::string_view text, std::size_t maxChars) { return "'" + Escape(text, maxChars) + "'"; }

}  // namespace platform
