/*
 * Works out a table of the loaded minor bodies, one 80-column row each, and then lets the user
 * edit the list in place. PrepareObjectStatus has to run before the rows are made: it copies the
 * Earth's position into earthX and earthY, from which SmallBodyPlace takes distances and
 * magnitudes. ObjectStatusRow joins that place with the orbit OsculatingOrbit derives from the
 * body's position and velocity. The editor changes on/off flags and names in the state at once,
 * but collects removals in a local array that takes effect with F10.
 */
#include "textscreens/object_status.h"

#include <cmath>
#include <cstring>

#include "astro/calendar.h"
#include "astro/elements.h"
#include "astro/precise_planets.h"
#include "astro/sidereal.h"
#include "platform/text_console.h"
#include "screen/input.h"
#include "screen/text_output.h"
#include "sim/pace.h"
#include "spaceview/minor_list.h"
#include "spaceview/trails.h"
#include "state/angles.h"
#include "state/state.h"
#include "textscreens/table_text.h"
#include "textscreens/text_screen.h"

namespace {

// The selected body's epoch on the file line, between the file name and "Dist(au) to".
constexpr uint8_t kEpochColumn = 24;
// Fills columns 24 to 40, just short of the caption at column 42. "epoch 1994.0508" has 15
// characters, and the padding wipes it when the shorter "no epoch" follows.
constexpr int kEpochWidth = 17;

}  // namespace

namespace {

constexpr uint8_t kScanF10 = 68;
// In 10^6 km, in the ecliptic plane. While both are zero, GeocentricPlace measures from the Sun
// instead of the Earth.
double earthX = 0, earthY = 0;

// The stored length is capped at 12, so a larger value cannot read past the characters.
std::string Name(const PString<12>& p) {
  return std::string(p.chars.data(), p.length <= 12 ? p.length : 12);
}

std::string Padded(std::string s, size_t n) {
  s.resize(n, ' ');
  return s;
}

char TypeLetter(int i) {
  if (!state.minorOn[i]) return '0';
  return state.isComet[i] ? 'C' : 'A';
}

// Row 4: the double rule with junctions under the column boundaries.
std::string RuleLine() {
  std::string rule(80, cp437::kDoubleRule);
  for (int column : {14, 22, 29, 33, 40, 47, 54, 61, 69, 76}) rule[column - 1] = cp437::kDoubleRuleJunction;
  return rule;
}

// Row i + 1 of a window that starts at screen row 4 is screen row i + 4, where ShowObjectStatus
// puts body i. Colour 10 marks the current body, 7 the others.
void DrawName(int i, uint8_t colour) {
  platform::TextWindow(1, 4, 80, 25);
  WriteColoured(Padded(Name(state.minorName[i]), 12), static_cast<uint8_t>(i + 1), 2, colour);
}

// The selected body's epoch, in the free cells of the file line.
void DrawEpoch(int i) {
  platform::TextWindow(1, 1, platform::kTextColumns, platform::kTextRows);
  WriteColoured(Padded(EpochText(i), kEpochWidth), 2, kEpochColumn, 7);
}

void DrawType(int i, char letter) {
  platform::TextWindow(1, 4, 80, 25);
  WriteColoured(std::string(1, letter), static_cast<uint8_t>(i + 1), 1, 7);
}

}  // namespace

OsculatingElements OsculatingOrbit(int i) {
  const SimulationState& s = state;
  OsculatingElements out;
  const double x = s.minorX[i], y = s.minorY[i], z = s.minorZ[i];
  const double vx = s.minorVX[i], vy = s.minorVY[i], vz = s.minorVZ[i];
  const double r = std::sqrt(x * x + y * y + z * z);
  const double v2 = vx * vx + vy * vy + vz * vz;
  const double hx = y * vz - z * vy, hy = z * vx - x * vz, hz = x * vy - y * vx;
  // Velocities are in 10^6 km per step, so the Sun's attraction is scaled to the same step. The
  // factor 0.36 turns the step size into 10^6 seconds: a size of 0.24 is one day, or 0.0864 of
  // them.
  const double step = 0.36 * s.previousStepSize;
  const double mu = 0.06672 * bodyMass[0] * step * step;
  // A body at the origin or a step size of zero leaves the result all zero; written as negations,
  // the tests also catch NaN.
  if (!(r > 0.0) || !(mu > 0.0)) return out;
  // The semi-latus rectum p comes from the angular momentum, and A, the inverse of the semi-major
  // axis, from the orbital energy. A is zero or negative for an open orbit, which is why the
  // period depends on its sign.
  const double p = (hx * hx + hy * hy + hz * hz) / mu;
  const double A = 2.0 / r - v2 / mu;
  double e2 = 1.0 - p * A;
  // Rounding can push a circular orbit just below zero, and the square root would then be NaN.
  if (e2 < 0.0) e2 = 0.0;
  double e = std::sqrt(e2);
  // Uses the eccentricity before it is capped: with 1.5 the distance is p / 2.5, although e is
  // then reported as 1.
  out.q = p / (1.0 + e);
  if (e > 1.0) e = 1.0;
  out.e = e;
  out.period = A > 0.0 ? std::fabs(s.previousStepSize) * 2 * M_PI / (std::sqrt(mu * A * A * A) * 87.7348) : 0.0;
  return out;
}

SmallBodyPlaceResult SmallBodyPlace(int i) {
  const SimulationState& s = state;
  SmallBodyPlaceResult out;
  const double x = s.minorX[i], y = s.minorY[i], z = s.minorZ[i];
  const double R = std::sqrt(x * x + y * y + z * z) / kUnitsPerAu;
  // The precise mode shows where a telescope sees the body.
  const GeocentricPlaceResult g = precise.precisePlanets ? ApparentMinorPlace(i) : GeocentricPlace(x, y, z, earthX, earthY);
  const double delta = g.distance;
  out.ra = g.place.ra;
  out.dec = g.place.dec;
  out.longitude = Normalize360(ArcTan2(y, x) * kDegPerRad);
  out.sunDistance = R;
  out.earthDistance = delta / kUnitsPerAu;
  // The phase angle alpha follows from the triangle Sun, body, Earth by the law of cosines, and
  // the test keeps its divisor above zero. With R = 2, D = 1 and the Earth at 1 au the cosine is
  // 1, so alpha is 0 and the distances add 5 log10(2), about 1.5, to magnitudeH. A skipped body
  // keeps 0, which ObjectStatusRow prints as NA.
  if (!s.isComet[i] && R > 0 && out.earthDistance > 0) {
    const double D = out.earthDistance;
    const double Re = std::sqrt(earthX * earthX + earthY * earthY) / kUnitsPerAu;
    const double alpha = ArcCos((R * R + D * D - Re * Re) / (2 * R * D));
    const double t = Tangent(alpha / 2);
    const double phi1 = std::exp(-3.33 * Power(t, 0.63));
    const double phi2 = std::exp(-1.87 * Power(t, 1.22));
    const double G = 0.25;
    out.magnitude = 5 * std::log10(R * D) + s.minorElements[i].magnitudeH - 2.5 * std::log10((1 - G) * phi1 + G * phi2);
  }
  return out;
}

std::string ObjectStatusRow(int i) {
  const SimulationState& s = state;
  const SmallBodyPlaceResult place = SmallBodyPlace(i);
  const OsculatingElements orbit = OsculatingOrbit(i);
  const MinorElementRecord& r = s.minorElements[i];
  const double perihelion = static_cast<double>(r.perihelionA) + r.perihelionB;
  // From 10000 up the value is a Julian day and is converted; below that it is already a date
  // number.
  const double dateNumber = perihelion >= 10000.0 ? ConvertDate(perihelion) : perihelion;
  const char bar = cp437::kVertical;
  std::string row(1, TypeLetter(i));
  row += Padded(Name(s.minorName[i]), 13);
  row += FormatReal(dateNumber, 7, 2) + bar;
  row += FormatReal(orbit.q / kUnitsPerAu, 6, 3) + bar;
  // Dropping the first character leaves the point and two digits, cut and not rounded: 0.9672
  // becomes ".96". From 0.9989 on the column reads 1.0 and the period NA, even if a period was
  // computed.
  const std::string eText = orbit.e < 0.9989 ? FormatReal(orbit.e, 4, 4) : std::string(" 1.0");
  row += eText.substr(1, 3) + bar;
  const std::string pText = orbit.e >= 0.9989 ? std::string("NA ")
                                               : FormatReal(orbit.period, 6, orbit.period > 1000 ? 0 : 2);
  row += RightAligned(pText, 6) + bar;
  // Fewer decimals keep six columns: 12.345, 123.45, 1234.5. The Earth distance follows the choice
  // made for the Sun distance.
  const int decimals = place.sunDistance > 999 ? 1 : place.sunDistance > 99 ? 2 : 3;
  row += FormatReal(place.sunDistance, 6, decimals) + bar;
  row += FormatReal(place.earthDistance, 6, decimals) + bar;
  row += RightAligned(AngleText(place.longitude), 6) + bar;
  row += RightAligned(HoursText(place.ra), 7) + bar;
  row += RightAligned(AngleText(place.dec), 6) + bar;
  row += place.magnitude == 0 ? std::string(" NA ") : FormatReal(place.magnitude, 4, 1);
  return row;
}

std::string EpochText(int i) {
  const double epoch = state.minorOrbit[i].epoch;
  if (!(epoch > 0.0)) return "no epoch";
  return "epoch " + FormatReal(ConvertDate(epoch), 9, 4);
}

void PrepareObjectStatus() {
  earthX = state.planetX[3];
  earthY = state.planetY[3];
  // The argument is in Julian centuries from J2000, JD 2451545.0.
  ComputeObliquity(static_cast<long double>((CurrentJulianDay() - 2451545.0) / 36525.0));
}

void ShowObjectStatus() {
  SimulationState& s = state;
  NameTextScreen("Object Status");
  platform::TextWindow(1, 1, platform::kTextColumns, platform::kTextRows);
  platform::TextColour(7);
  platform::TextBackground(0);
  platform::TextClearScreen();
  JulianHeader("Equinox of date");
  PutTextAt(1, 2, " file: " + textScreens.lastFileName);
  PutTextAt(42, 2, "Dist(au) to   Heli-     ");
  PutTextAt(1, 3, "   Object             perih   e  period  Sun   Earth   Long\xF8   ra     dec   mag");
  PutTextAt(1, 4, RuleLine());
  PrepareObjectStatus();
  const int n = s.minorCount <= kMinorMax ? s.minorCount : kMinorMax;
  for (int i = 1; i <= n; ++i) {
    PutTextAt(1, static_cast<uint8_t>(i + 4), ObjectStatusRow(i));
    if (!s.minorOn[i]) ShowInactive(static_cast<uint8_t>(i + 4));
  }
  using namespace cp437;
  ShowKeyLine(4, 9, 7, 9, 7,
              std::string("Name") + kLeftArrow + kRightArrow + "Number    " + kUpArrow + kDownArrow + " & " + kEnterLeft +
                  kHorizontal + kCornerBottomRight + " to select/unselect    Del to remove    F10" + kRightArrow + "Accept");
  platform::TextColour(9);
  WriteAt("F10", 68, 25, 14);
  WriteAt("N", 4, 25, 14);
  WriteAt("N", 10, 25, 14);
  platform::TextBackground(0);
  platform::TextColour(7);

  // The list editor.
  if (n == 0) {
    platform::TextWindow(1, 4, 80, 25);
    WriteColoured("NA", 2, 2, 10);
    ReadScreenKey();
    return;
  }
  bool keep[kMinorMax + 1];
  // Marks for RemoveMinorBodies. Esc drops them, so the bodies crossed out with X stay loaded.
  for (int i = 0; i <= kMinorMax; ++i) keep[i] = true;
  int current = 1;
  auto next = [&] {
    DrawName(current, 7);
    current = current % n + 1;
  };
  for (;;) {
    DrawName(current, 10);
    DrawEpoch(current);
    const uint8_t key = ReadScreenKey();
    if (key == kInputEsc) return;
    if (key == kInputExtended) {
      if (input.scanCode == kScanUp) {
        DrawName(current, 7);
        current = current == 1 ? n : current - 1;
      } else if (input.scanCode == kScanDown) {
        next();
      } else if (input.scanCode == kScanDel) {
        // A second Del takes the mark back and places the body for the date again.
        keep[current] = !keep[current];
        if (keep[current]) PlaceMinorBodyAtDate(current);
        DrawType(current, keep[current] ? TypeLetter(current) : 'X');
        next();
      } else if (input.scanCode == kScanF10) {
        RemoveMinorBodies(keep);
        trails.keepTrail = false;
        trails.trailCount = 1;
        return;
      }
      continue;
    }
    if (key == 'N') {
      std::swap(s.minorName[current], s.minorAltName[current]);
      next();
    } else if (key == kInputEnter) {
      // Enter also cancels a removal mark, whichever way the body is switched.
      s.minorOn[current] = !s.minorOn[current];
      if (s.minorOn[current]) PlaceMinorBodyAtDate(current);
      keep[current] = true;
      DrawType(current, TypeLetter(current));
      next();
    }
  }
}

void ResetObjectStatusEarth() { earthX = earthY = 0.0; }
