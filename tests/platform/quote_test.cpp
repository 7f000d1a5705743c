/*
 * Pins the exact text that Quote and Escape produce for control bytes, quotes, backslashes, UTF-8
 * and overlong input.
 */
#include "platform/quote.h"

#include <gtest/gtest.h>

using platform::Escape;
using platform::Quote;

TEST(Quote, EscapesControlsAndCutsLongText) {
  struct Case {
    std::string text, quoted;
  } cases[] = {
      {"Foo", "'Foo'"},
      {"", "''"},
      {"a\x1b[2Jb", "'a\\x1B[2Jb'"},
      {std::string("x\0y", 3), "'x\\x00y'"},
      {"tab\there\r\n", "'tab\\x09here\\x0D\\x0A'"},
      {"it's a\\b", "'it\\x27s a\\\\b'"},
      {"\x7f", "'\\x7F'"},
      {"caf\xc3\xa9", "'caf\xc3\xa9'"},   // UTF-8 passes as it is
      {std::string(100, 'k'), "'" + std::string(platform::kQuoteMaxChars, 'k') + "...'"},
      // The cut counts what is shown: escapes are not split.
      {std::string(100, '\0'), "'" + [] { std::string s; for (int i = 0; i < 15; ++i) s += "\\x00"; return s; }() + "...'"},
  };
  for (const Case& c : cases) EXPECT_EQ(Quote(c.text), c.quoted) << c.text;
  // Escape takes its limit as an argument and adds no quotes; the three dots come on top of the
  // limit, giving six characters here.
  EXPECT_EQ(Escape("abcdef", 3), "abc...");
}
