// Pieces shared by the data tables: the date and Julian-day title line, the angle formats of
// the columns and the overlay of a body that is switched off.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "astro/sidereal.h"  // RaDec
#include "textscreens/text_screen.h"

// The simulation's time of day in days, 0 <= value < 1.
double TimeOfDayFraction();
// Row 1: " Date:" month/day.dd/year, the title centred, "Julian Day:" at column 60.
void JulianHeader(std::string_view title);
// Degrees as sign, degrees, degree sign, minutes: 12.5 -> " 12\xF8" "30", -5.25 -> "- 5\xF8" "15".
std::string AngleText(double x);
// Degrees of right ascension as hours, "h", minutes with a decimal: 82.5 -> " 5h30.0".
std::string HoursText(double x);
// Text right-aligned in a field of width characters (longer text stays whole).
std::string RightAligned(std::string_view text, int width);
// The right ascension and declination of a body at heliocentric (x, y, z) seen from the Earth
// at (earthX, earthY), the Earth taken in the plane of the ecliptic, and the distance between
// them in the same units.
struct GeocentricPlaceResult {
  RaDec place;
  double distance;
};
GeocentricPlaceResult GeocentricPlace(double x, double y, double z, double earthX, double earthY);
// The precise mode's apparent places from the Earth's centre (astro/apparent.h) at the present
// instant, the distance in 10^6 km: planet k (1..9 but 3), and minor body i from its state,
// carried back over the light time along its velocity.
GeocentricPlaceResult ApparentPlanetPlace(int k);
GeocentricPlaceResult ApparentMinorPlace(int i);
// "-Inactive" and a dashed rule from column 41 of the row (in the current window).
void ShowInactive(uint8_t row);
