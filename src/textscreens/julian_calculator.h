// The Julian-day calculator over the planet table: a date number yyyy.mmdd gives its Julian
// day, a Julian day its date number, both through ConvertDate.
#pragma once

#include <string>
#include <string_view>

// Characters of the entry field: a Julian day with two decimals ("2448422.75") and a negative
// year with its month and day ("-4712.0101") fit.
constexpr int kJulianFieldChars = 13;

void JulianCalculator();
// The result line for an entry; false when the entry is not a number.
bool JulianResultText(std::string_view entry, std::string& result);
