// The date line of the legible look: "1/3 21h 2027" in the cells of the plain line (x 3..91),
// in a 5 x 7 figure font on a 6-pixel pitch so that the separators fit. Fifteen slots: the
// first number right-aligned in slots 0-1, "/" in 2, the second number in 3-4, the hour in
// 6-7 with "h" in 8, the year from slot 10. Fields keep their slots, so a day or an hour is
// redrawn alone.
#pragma once

#include <string>

// The text of the whole line for the date in the state and the hour: "MM/DD HHh YYYYY" in its
// fifteen slots (blanks where a slot is empty), month first for dateOrder 1, day first for 2.
std::string LegibleDateText(int hour);
// The whole line, the hour as given.
void DrawLegibleDateLine(int hour);
void DrawLegibleHour(int hour);
void DrawLegibleDay();
