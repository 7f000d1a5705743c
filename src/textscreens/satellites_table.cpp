/*
 * Shows one planet's satellites at a time and edits which of them are on. ShowSatellites draws the
 * fixed frame once, then for each planet draws its heading line and rows and hands over to
 * EditTable, whose answer is the next planet or 0 to leave. Flags of the selected planet are
 * written to state.satOn as they change; those of another planet stay in a local array until the
 * user jumps there with "0". The drawing helpers depend on the text window set before them, in
 * which satellite k stands on row k.
 */
#include "textscreens/satellites_table.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "data/satellite_elements.h"
#include "platform/text_console.h"
#include "screen/input.h"
#include "skyview/satellite_systems.h"
#include "state/state.h"
#include "textscreens/table_text.h"
#include "textscreens/text_screen.h"
#include "views/planet_view.h"

namespace {

constexpr double kMoonMass = 0.073483;  // 10^24 kg
constexpr double kPi = 3.14159265358979;
constexpr uint8_t kScanF10 = 68;
constexpr int kFirstRow = 5, kLastRow = 23;
constexpr const char* kPlanetUpper[10] = {"",       "MERCURY", "VENUS",   "EARTH",  "MARS",
                                          "JUPITER", "SATURN", "URANUS", "NEPTUNE", "PLUTO"};
// The separators of a row, columns 1..80: the junctions of the rule under the heading.
constexpr int kJunctions[] = {3, 21, 30, 39, 46, 53, 62, 71};

std::string Format(const char* format, double v) {
  char text[32];
  std::snprintf(text, sizeof text, format, v);
  return text;
}

// The satellites with stored values instead of their table's: the Moon and Charon.
double PeriodOf(int p, int k, const SatelliteRecord& r) {
  if (p == 3) return 27.7632;
  if (p == 9) return 6.3871;
  (void)k;
  return SatellitePeriod(r.a, p);
}

// A minor body attached to the selected planet counts as one more entry after its satellites. The
// total is capped at kSatelliteMax, which has to stay below 21, the size of the flag arrays.
int EntryCount(int p) {
  const int attached = p == state.selectedPlanet && state.attachedBody > 0 ? 1 : 0;
  const int n = satelliteCount[p] + attached;
  return n <= kSatelliteMax ? n : kSatelliteMax;
}

std::string EntryName(int p, int k) {
  if (satelliteCount[p] == 0) return "NA";
  // An index past the satellites means the attached body; a number beyond the list falls back to
  // name 0.
  if (k > satelliteCount[p]) {
    const auto& n = state.minorName[state.attachedBody <= kMinorMax ? state.attachedBody : 0];
    return std::string(n.chars.data(), n.length <= 12 ? n.length : 12);
  }
  const SatelliteRecord* table = SatellitesOf(p);
  return table != nullptr ? table[k].name : "NA";
}

void DrawFrame() {
  EnterTextMode();
  NameTextScreen("Satellites");
  platform::TextColour(7);
  platform::TextBackground(0);
  PutTextAt(23, 2, "period    mass    diam.  gm/cc  semimaj");
  PutTextAt(1, 3, "   Satellites         (days)  (moon=1)  (km)  density  axis*     e        i");
  std::string rule(80, cp437::kDoubleRule);
  for (int c : kJunctions) rule[c - 1] = cp437::kDoubleRuleJunction;
  rule[78] = '\xB8';  // the rule ends above the last separator
  rule.resize(79);
  PutTextAt(1, 4, rule);
  if (GlobeSide()) {
    ShowKeyLine(1, 9, 7, 7, 0, "");
    return;
  }
  PutTextAt(1, 24, " \x18\x19 and \x11\xC4\xD9 to toggle satellites. Esc or (Planet#) + 0 to goto other systems.");
  ShowKeyLine(3, 0, 7, 7, 0, "1Mercury 2Venus 3Earth 4Mars 5Jupiter 6Saturn 7Uranus 8Neptune 9Pluto 0Goto");
  platform::TextColour(0);
  // Indexed by digit, so "0", last in the key line, comes first here. The columns follow the text
  // above: it starts at column 3, "1Mercury " takes nine, and "2" stands at 12. Rewording the line
  // means moving these.
  const int digitColumns[10] = {73, 3, 12, 19, 26, 32, 41, 49, 57, 66};
  for (int d = 0; d <= 9; ++d) WriteAt(std::string(1, static_cast<char>('0' + d)), digitColumns[d], 25, 14);
  WriteAt("Esc", 35, 24, 14);
  platform::TextColour(7);
  platform::TextBackground(0);
}

// Row 22 lies in the rows' window: written after the rows, each time they are drawn.
void DrawGlobeNote() {
  if (!GlobeSide()) return;
  platform::TextWindow(1, 1, 80, 25);
  platform::TextColour(7);
  platform::TextBackground(0);
  PutTextAt(1, 22, " Special view of Earth from 250,000 km distance. [Esc] to return to simulation.");
}

// Leaves the window on rows 5 to 23 and cleared, as DrawRows expects; the heading lies outside and
// survives the clearing.
void DrawPlanetLine(int p) {
  platform::TextWindow(1, 1, 80, 23);
  platform::TextColour(7);
  // The line of the planet shown before may be longer in every field.
  platform::TextBackground(0);
  platform::TextGotoXY(1, 1);
  platform::TextClearEol();
  WriteAt("dia          sidereal day           incl to orbit", 11, 1, 0);
  std::string name = std::string(kPlanetUpper[p]) + ":";
  WriteAt(name, 1, 1, 1);
  // The values without the padding of their fields: padded, they would blank the captions
  // "sidereal day" and "incl to orbit" that lie within those fields.
  WriteAt(Format("%.0f", 2.0 * bodyRadius[p] * 1e6) + "km", 15, 1, 1);
  WriteAt(Format("%.2f", siderealDayHours[p]) + "hr", 37, 1, 1);
  WriteAt(std::string(planetInclinationText[p]) + cp437::kDegree, 61, 1, 1);
  platform::TextBackground(0);
  platform::TextWindow(1, kFirstRow, 80, kLastRow);
  platform::TextClearScreen();
}

// An entry that is on shows its number; one that is off shows 0 after Enter or X after Del. The
// two marks stand for the same flag value.
void DrawNumberColumn(int k, const bool on[21], bool crossed) {
  platform::TextColour(7);
  PutTextAt(1, static_cast<uint8_t>(k), on[k] ? Format("%2.0f", k) : (crossed ? " X" : " 0"));
}

void DrawName(int p, int k, bool current) {
  platform::TextColour(current ? 10 : 7);
  std::string name = EntryName(p, k);
  // The padding wipes the rest of a longer name and ends at column 15, just before the text at 16.
  name.resize(12, ' ');
  PutTextAt(4, static_cast<uint8_t>(k), name);
  platform::TextColour(7);
}

void DrawRows(int p, const bool on[21]) {
  const int n = satelliteCount[p];
  for (int k = 1; k <= n; ++k) {
    DrawNumberColumn(k, on, false);
    PutTextAt(3, static_cast<uint8_t>(k), "\xB3");
    DrawName(p, k, false);
    PutTextAt(16, static_cast<uint8_t>(k), SatelliteRow(p, k));
  }
  // The note shares row n + 1 with an attached body: the body's number and name end before column
  // 16, where the note begins.
  if (n == 0) DrawName(p, 1, true);
  else PutTextAt(16, static_cast<uint8_t>(n + 1), "\xAFposition of date                     *x1000km");
  if (EntryCount(p) > n) {
    DrawNumberColumn(n + 1, on, false);
    DrawName(p, n + 1, false);
  }
}

// The jump to the displayed planet's system, as the view commands take it.
void GoToSystem(int p) {
  SimulationState& s = state;
  s.bodiesStale = true;
  if (p == kEarth) {
    textScreens.earthJumpFromSky = s.viewMode == kEarthTracking;
    s.trackedObject = 0;
  } else {
    s.trackedObject = (s.skyMode || (GlobeSide() && planetView.globeReturn == 1)) ? static_cast<uint8_t>(p) : 0;
  }
  if (GlobeSide()) planetView.globeReturn = s.skyMode ? 1 : 0;
  s.selectedPlanet = static_cast<uint8_t>(p);
}

// The editor of one planet's table; answers the next planet to show, or 0 to leave.
int EditTable(int p) {
  SimulationState& s = state;
  const bool own = p == s.selectedPlanet;
  // Another planet's table edits its own flags: the simulated system stays as it is until
  // the user jumps to the displayed one.
  bool local[21];
  // Another planet's table starts with all its satellites on, whatever was chosen there before.
  for (int k = 0; k <= kSatelliteMax; ++k) local[k] = own ? s.satOn[k] : true;
  const int n = EntryCount(p);
  int current = 1;
  platform::TextWindow(1, kFirstRow, 80, 25);
  if (n > 0) DrawName(p, current, true);
  for (;;) {
    const uint8_t key = ReadScreenKey();
    // The scan code belongs to this key only when the key is 0; otherwise it is ignored.
    const uint8_t scan = key == 0 ? input.scanCode : 0;
    auto move = [&](int to) {
      if (n > 0) DrawName(p, current, false);
      current = to;
      if (n > 0) DrawName(p, current, true);
    };
    // Flips the flag, passes it on to the simulation for the selected planet's own table, and
    // moves to the next entry, from the last back to the first.
    auto toggle = [&](bool crossed) {
      local[current] = !local[current];
      if (own) s.satOn[current] = local[current];
      DrawNumberColumn(current, local, crossed);
      move(current % n + 1);
    };
    if (key == 0 && scan == kScanUp && n > 0) move(current == 1 ? n : current - 1);
    else if (key == 0 && scan == kScanDown && n > 0) move(current % n + 1);
    else if (key == 13) {
      // With fewer than two entries Enter leaves the table instead of switching; Del still works
      // on a single one.
      if (n < 2) return 0;
      toggle(false);
    } else if (key == 0 && scan == kScanDel && n >= 1) {
      toggle(true);
    } else if (key >= '1' && key <= '9') {
      // Edits made to a planet other than the selected one are lost here, as the local flags end
      // with the call.
      return key - '0';
    } else if (key == '0') {
      // On the selected planet's own table "0" does nothing. Elsewhere the jump takes the edited
      // flags along.
      if (p == s.selectedPlanet) continue;
      GoToSystem(p);
      for (int k = 1; k <= kSatelliteMax; ++k) s.satOn[k] = local[k];
      return 0;
    } else if ((key == 0 && scan == kScanF10) || key == 27) {
      return 0;
    }
    platform::TextWindow(1, kFirstRow, 80, 25);
  }
}

}  // namespace

bool GlobeSide() { return state.globeMode || textScreens.earthJumpFromSky; }

// Kepler's third law scaled from the Earth's orbit: the distance in au and the mass ratio give
// years, then days. For a = 0.4216 around Jupiter, about 1/1047 of the Sun's mass, the result is
// about 1.77 days. A bad planet number or a distance that is not positive gives 0.
double SatellitePeriod(double a, int planet) {
  if (planet < 1 || planet > kPlanetCount || !(a > 0.0)) return 0.0;
  const double x = a / 149.57;
  return std::sqrt(x * x * x * bodyMass[0] / bodyMass[planet]) * 365.25;
}

std::string SatelliteDensity(double massInMoons, double diameterKm) {
  if (!(diameterKm > 0.0)) return "-  ";
  // Mass in 10^24 kg over a volume in km^3, times 10^12, is g/cm3. One Moon mass with a diameter
  // of 3476 km gives 3.34.
  const double rho = 0.073483 * massInMoons / (kPi / 6.0 * diameterKm * diameterKm * diameterKm) * 1e12;
  return rho >= 0.5 ? Format("%4.2f", rho) : "-  ";
}

// Starts at screen column 16, so the designation has to be five wide for the bars to meet the
// junctions at 21, 30 and on. An eccentricity or inclination of exactly 0 is shown as a dash, and
// an unknown satellite gives an empty row.
std::string SatelliteRow(int p, int k) {
  const SatelliteRecord* table = SatellitesOf(p);
  if (table == nullptr || k < 1 || k > satelliteCount[p]) return "";
  const SatelliteRecord& r = table[k];
  const double moons = r.mass / kMoonMass;
  const int diameter = 2 * r.radiusKm;
  std::string row = r.designation;
  row += "\xB3" + Format("%8.3f", PeriodOf(p, k, r));
  row += "\xB3" + RightAligned(moons < 1e-6 ? "<1e-6 " : Format("%7.5f", moons), 8);
  row += "\xB3" + Format("%5.0f", diameter) + " \xB3";
  row += RightAligned(SatelliteDensity(moons, diameter), 5) + " \xB3";
  row += Format("%8.1f", 1000.0 * r.a) + "\xB3";
  row += RightAligned(r.e == 0.0f ? "-   " : Format("%5.5f", r.e), 8) + "\xB3";
  row += RightAligned(r.i == 0.0f ? "-  " : Format("%6.2f", r.i), 7) + "\xB3";
  return row;
}

void ShowSatellites(int planet) {
  // A number outside 1..9 opens the Earth's table.
  int p = planet >= 1 && planet <= kPlanetCount ? planet : 3;
  DrawFrame();
  while (p != 0) {
    bool on[21];
    for (int k = 0; k <= kSatelliteMax; ++k) on[k] = p == state.selectedPlanet ? state.satOn[k] : true;
    DrawPlanetLine(p);
    DrawRows(p, on);
    DrawGlobeNote();
    p = EditTable(p);
  }
  platform::TextWindow(1, 1, 80, 25);
}
