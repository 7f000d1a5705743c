// Outside input quoted in a message: cut to a sensible length, control characters escaped,
// so that a huge or hostile line can neither flood the terminal nor drive it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

constexpr std::size_t kQuoteMaxChars = 60;

// text with bytes below 32, 127, a single quote and a backslash escaped (\xNN, \\), cut
// with "..." where it would pass maxChars characters.
std::string Escape(std::string_view text, std::size_t maxChars = kQuoteMaxChars);
// Escape (text) in single quotes.
std::string Quote(std::string_view text, std::size_t maxChars = kQuoteMaxChars);

}  // namespace platform
