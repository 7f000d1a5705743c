// Finding the way in the manual: a word's next line, and the line a numbered section starts
// on. Lines are the viewer's lineBuffer (1..n, entry 0 unused), as the screen shows them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// The first line from `from` on (wrapping past the end to line 2) that holds `word`, letters
// compared without regard to case; 0 when no line 2..n does. Line 1, the title, always shows.
int FindWordLine(const std::vector<std::string>& lines, std::string_view word, int from);
// The column (1-based) of `word` in the line, 0 when it is not there; case as above.
int WordColumn(std::string_view line, std::string_view word);
// The line of the heading "N  TITLE" of section `number` (the heading follows a rule of "="),
// 0 when the manual has no such section.
int SectionLine(const std::vector<std::string>& lines, int number);
