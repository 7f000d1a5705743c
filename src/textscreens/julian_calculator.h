// The Julian-day calculator over the planet table: a date number yyyy.mmdd gives its Julian
// day, a Julian day its date number, both through ConvertDate.
#pragma once

#include <string>
#include <string_view>

// Characters of the entry field: a Julian day with one decimal ("2448422.5") and a negative
// year with its month and day ("-44.0315") fit.
constexpr int kJulianFieldChars = 9;

// Only values above this are Julian days; this one itself is a date number (of the year 10000).
constexpr double kFirstJulianDay = 10000.0;

enum class JulianEntry { kResult, kNotANumber, kBeyondYear9999 };

void JulianCalculator();
// The result line for an entry. kBeyondYear9999: a date after 9999, or a Julian day whose date
// would be one (it would read back as a Julian day); result is then unchanged.
JulianEntry JulianResultText(std::string_view entry, std::string& result);
