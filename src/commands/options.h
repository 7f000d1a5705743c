// The "More Options" commands: resume and save, time tics, orbit drawing, the centre of the
// view, free labels, the 3-D orbit display and its eye distance, the observing site, clouds.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

// Runs the option of the hotkey in the open sub-menu; commandKey = 27 on return asks the
// caller to show the sub-menu again.
void ExecuteOptionCommand(uint8_t key);

// The site prompt's text parsed: empty (restore the default) or both in range.
enum class SiteEntry { kEmpty, kValid, kOutOfRange };
SiteEntry ParseSiteEntry(const std::string& text, double& latitude, double& longitude);
// A site text of numbers (digits, signs, points, a comma) rather than a place's name.
bool LooksLikeCoordinates(const std::string& text);
// "Site:45.0,120.0W" for the site in tenths; the letter follows the longitude's sign.
std::string SiteText(int16_t latitude, int16_t longitude);
// Interval(days) as the prompt reads it: "0" is 0, otherwise the number in "0" + text.
int16_t TicIntervalOf(const std::string& text);
