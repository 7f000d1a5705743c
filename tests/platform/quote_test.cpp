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
      {std::string(100, 'k'), "'" + std::string(platform::kQuoteMaxBytes, 'k') + "...'"},
  };
  for (const Case& c : cases) EXPECT_EQ(Quote(c.text), c.quoted) << c.text;
  EXPECT_EQ(Escape("abcdef", 3), "abc...");
}
