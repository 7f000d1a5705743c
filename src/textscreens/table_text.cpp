/*
 * Formats the angles, times and header line the text tables share, and supplies the geocentric
 * places behind their rows. GeocentricPlace works straight from positions, while
 * ApparentPlanetPlace and ApparentMinorPlace go through the apparent-place routines for the
 * precise mode. All three return the distance in 10^6 km, so callers can swap one for another.
 */
#include "textscreens/table_text.h"

#include <cmath>
#include <cstdlib>

#include "astro/apparent.h"
#include "astro/calendar.h"
#include "astro/sidereal.h"
#include "screen/text_output.h"
#include "state/angles.h"
#include "state/state.h"
#include "textscreens/text_screen.h"

double TimeOfDayFraction() {
  // Without a day length the time of day is 0, which also avoids a division by zero.
  if (state.ticksPerDay <= 0) return 0.0;
  return static_cast<double>(state.timeTicks % state.ticksPerDay) / state.ticksPerDay;
}

void JulianHeader(std::string_view title) {
  const SimulationState& s = state;
  const std::string date = " Date:" + std::to_string(s.month) + "/" + FormatReal(s.day + TimeOfDayFraction(), 5, 2) +
                           "/" + std::to_string(static_cast<long>(s.baseYear) + s.yearOffset);
  platform::TextGotoXY(1, 1);
  platform::TextClearEol();
  PutTextAt(1, 1, date);
  // Centres the title on column 40: 15 characters round to 8 and start at column 32.
  const int titleColumn = 40 - static_cast<int>(std::nearbyint(title.size() / 2.0));
  PutTextAt(static_cast<uint8_t>(std::max(titleColumn, 1)), 1, title);
  // Uses the kept headerTimeOfDay, whereas the date on the left takes the fraction of the present
  // moment.
  PutTextAt(60, 1, "Julian Day:" + FormatReal(ConvertDate(0) + textScreens.headerTimeOfDay, 9, 1));
  platform::TextGotoXY(1, 2);
}

std::string AngleText(double x) {
  double minutes = std::nearbyint(std::fabs(x - std::trunc(x)) * 60);
  // Minutes that round up to 60 carry into the degrees, away from zero: 12.995 becomes 13 degrees
  // 0. This comes before the sign and padding are chosen, since 99.995 grows to three digits.
  if (minutes == 60) {
    x = x < 0 ? std::trunc(x) - 1 : std::trunc(x) + 1;
    minutes = 0;
  }
  // The sign is taken from x itself, so -0.5 keeps its minus although its whole degrees are 0.
  std::string out = x < 0 ? "-" : (x < 100 ? " " : "");
  out += RightAligned(std::to_string(std::labs(static_cast<long>(std::trunc(x)))), 2);
  out += cp437::kDegree;
  out += FormatReal(minutes, 2, 0);
  return out;
}

// Fifteen degrees make an hour, and minutes are rounded to tenths: 100 degrees gives " 6h40.0".
std::string HoursText(double x) {
  const double a = x / 15;
  const double minutes = std::nearbyint(std::fabs(a - std::trunc(a)) * 600) / 10;
  return RightAligned(std::to_string(static_cast<long>(std::trunc(a))), 2) + "h" + FormatReal(minutes, 4, 1);
}

// A text already wider than the field is returned uncut.
std::string RightAligned(std::string_view text, int width) {
  std::string out(text);
  if (static_cast<int>(out.size()) < width) out.insert(0, width - out.size(), ' ');
  return out;
}

// Forty characters, covering columns 41 to 80.
void ShowInactive(uint8_t row) { PutTextAt(41, row, "-Inactive" + std::string(31, '-')); }

namespace {

GeocentricPlaceResult TablePlace(const ApparentPlace& p) {
  return {{static_cast<float>(p.ra), static_cast<float>(p.dec)}, p.distance * kUnitsPerAu};
}

// Minor body i at Julian day t: its state's position moved along its velocity (10^6 km a
// step; a step is previousStepSize / 0.24 days), in au.
void MinorAt(double t, const void* context, double out[3]) {
  const SimulationState& s = state;
  const int i = *static_cast<const int*>(context);
  const double days = t - CurrentJulianDay();
  // A step size of 0.48 makes a step two days, so three days are 1.5 steps; with a size of 0 the
  // body stays where it is. The path is a straight line, good only close to the current day.
  const double steps = s.previousStepSize != 0.0f ? days * 0.24 / s.previousStepSize : 0.0;
  out[0] = (s.minorX[i] + s.minorVX[i] * steps) / kUnitsPerAu;
  out[1] = (s.minorY[i] + s.minorVY[i] * steps) / kUnitsPerAu;
  out[2] = (s.minorZ[i] + s.minorVZ[i] * steps) / kUnitsPerAu;
}

}  // namespace

GeocentricPlaceResult ApparentPlanetPlace(int k) { return TablePlace(ApparentPlaceOf(k, CurrentJulianDay(), {})); }

GeocentricPlaceResult ApparentMinorPlace(int i) {
  if (i < 1 || i > kMinorMax) return {{0.0f, 0.0f}, 0.0};
  return TablePlace(ApparentPlaceOfBody(MinorAt, &i, CurrentJulianDay(), {}));
}

// The Earth is taken to lie in the ecliptic, so z needs no difference. Offsets of 3, 0 and 4 give
// a distance of 5 and a latitude of about 53 degrees.
GeocentricPlaceResult GeocentricPlace(double x, double y, double z, double earthX, double earthY) {
  const double dx = x - earthX, dy = y - earthY;
  const double delta = std::sqrt(dx * dx + dy * dy + z * z);
  const double lambda = ArcTan2(dy, dx);
  const double beta = delta > 0 ? ArcSin(z / delta) : 0.0;
  return {EclipticToEquatorial(static_cast<float>(lambda), static_cast<float>(beta)), delta};
}
