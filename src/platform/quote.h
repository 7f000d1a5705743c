// Outside input quoted in a message: cut to a sensible length, control characters escaped,
// so that a huge or hostile line can neither flood the terminal nor drive it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

constexpr std::size_t kQuoteMaxBytes = 60;

// text with bytes below 32, 127, a single quote and a backslash escaped (\xNN, \\); longer
// text ends in "..." after maxBytes bytes.
std::string Escape(std::string_view text, std::size_t maxBytes = kQuoteMaxBytes);
// Escape (text) in single quotes.
std::string Quote(std::string_view text, std::size_t maxBytes = kQuoteMaxBytes);

}  // namespace platform
