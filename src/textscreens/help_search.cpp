/*
 * Searches the manual's lines by plain scanning, with 0 as the answer for nothing found, which is
 * free because lines and columns count from 1.
 */
#include "textscreens/help_search.h"

#include <cctype>
#include <string>

namespace {

// toupper is undefined for negative values, which a plain char above 127 can be.
char Fold(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }

}  // namespace

int WordColumn(std::string_view line, std::string_view word) {
  if (word.empty() || word.size() > line.size()) return 0;
  for (size_t at = 0; at + word.size() <= line.size(); ++at) {
    size_t k = 0;
    while (k < word.size() && Fold(line[at + k]) == Fold(word[k])) ++k;
    if (k == word.size()) return static_cast<int>(at) + 1;
  }
  return 0;
}

int FindWordLine(const std::vector<std::string>& lines, std::string_view word, int from) {
  const int last = static_cast<int>(lines.size()) - 1;
  if (last < 2 || word.empty()) return 0;
  if (from < 2 || from > last) from = 2;
  for (int k = 0; k <= last - 2; ++k) {
    // With last = 10 and from = 8 the order is 8, 9, 10, 2 and on to 7, each line once.
    const int line = from + k > last ? from + k - last + 1 : from + k;
    if (WordColumn(lines[line], word) != 0) return line;
  }
  return 0;
}

int SectionLine(const std::vector<std::string>& lines, int number) {
  if (number < 0) return 0;
  // The two spaces keep section 1 from matching "12  ".
  const std::string head = std::to_string(number) + "  ";
  for (size_t line = 2; line < lines.size(); ++line) {
    if (lines[line].compare(0, head.size(), head) != 0) continue;
    if (lines[line - 1].compare(0, 10, std::string(10, '=')) == 0) return static_cast<int>(line);
  }
  return 0;
}
