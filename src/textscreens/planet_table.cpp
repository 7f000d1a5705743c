/*
 * Shows the nine planets with values worked out from their orbital elements, beside the longitude
 * the running simulation has reached. DrawPlanetTable computes the elements first, because
 * PlanetTableRow turns them into positions and passes these to PlanetPlace for the view from the
 * Earth. ShowPlanetTable alternates between drawing and the data menu, steered by flags in
 * textScreens. PlanetSwitch edits state.planetOn directly, so a switched planet changes in the
 * simulation at once.
 */
#include "textscreens/planet_table.h"

#include <cmath>
#include <string>

#include "astro/elements.h"
#include "astro/precise_planets.h"
#include "astro/sidereal.h"
#include "data/menu_texts.h"
#include "platform/text_console.h"
#include "screen/input.h"
#include "screen/text_output.h"
#include "state/angles.h"
#include "state/state.h"
#include "textscreens/data_menu.h"
#include "textscreens/table_text.h"
#include "textscreens/text_screen.h"

const float planetPeriodTenths[10] = {0,       2.40754f, 6.15185f, 10.0f,     18.8082f,
                                      118.62f, 294.573f, 840.195f, 1647.858f, 2472.202f};
// Entry 3 is a filler: PlanetMagnitude returns before reading it for the Earth.
const float planetMagnitudeV0[10] = {0, 1.1f, -4.4f, 0.0f, -1.52f, -9.4f, -8.88f, -7.19f, -6.87f, -1.0f};

namespace {

constexpr double kEarthMoonMass = 6.04771;   // 10^24 kg, the table's unit of mass

// The position PlanetState would give, without touching the simulation's.
// Planet k's place from its elements, in the ecliptic also while a close-up tilts the states.
void ElementPosition(int k, double p[3]) {
  double vx = 0, vy = 0, vz = 0;
  // The flag belongs to the simulation and is put back after the call; left set, it would change
  // the frame of later state computations. The velocities are computed along with the position and
  // dropped.
  const bool kept = state.keepEclipticFrame;
  state.keepEclipticFrame = true;
  const double a = precise.precisePlanets ? precise.preciseSemiMajorAxis[k] : planetSemiMajorAxis[k];
  ElementsToState(bodyMass[0], a, elements.planetEccentricity[k], elements.planetInclination[k],
                  elements.planetNode[k], elements.planetPerihelionArg[k], elements.planetTrueAnomaly[k], p[0], p[1], p[2], vx, vy,
                  vz, false);
  state.keepEclipticFrame = kept;
}

std::string Field(const std::string& text) { return text + cp437::kVertical; }

// The conditional applies to the whole "or": 6 for the planet the view is centred on or for the
// Earth in the Earth view, 7 for the rest.
uint8_t NumberColour(int k) {
  const bool centred = state.planetMode && state.selectedPlanet == k;
  return centred || (state.viewMode == kEarthView && k == 3) ? 6 : 7;
}

void DrawPlanetNumber(int k) {
  platform::TextWindow(1, 1, platform::kTextColumns, platform::kTextRows);
  WriteColoured(RightAligned(std::to_string(state.planetOn[k] ? k : 0), 2), static_cast<uint8_t>(k + 4), 1,
                NumberColour(k));
}

// The number takes columns 1 and 2, and the text starts at column 3 with a bar. Each field is
// seven wide plus its bar, which matches the junctions DrawPlanetTable sets at 3, 11, 19 and so on
// to 75. ShowInactive comes last because it writes over the right half of the finished row.
void DrawRow(int k) {
  const PlanetRow row = PlanetTableRow(k);
  const uint8_t y = static_cast<uint8_t>(k + 4);
  DrawPlanetNumber(k);
  platform::TextColour(7);
  std::string text = Field("");
  text += Field(kPlanetNames[k]);
  text += Field(FormatReal(planetPeriodTenths[k] / 10.0, 7, 3));
  text += Field(FormatReal(bodyMass[k] / kEarthMoonMass, 7, 3));
  text += Field(FormatReal(row.earthDistance, 7, 3));
  text += Field(FormatReal(row.sunDistance, 7, 3));
  text += Field(RightAligned(AngleText(row.calcLongitude), 7));
  text += Field(RightAligned(AngleText(row.simulLongitude), 7));
  text += Field(RightAligned(HoursText(row.rightAscension), 7));
  text += Field(RightAligned(AngleText(row.declination), 7));
  text += FormatReal(row.magnitude, 4, 1);
  PutTextAt(3, y, text);
  if (!state.planetOn[k]) ShowInactive(y);
}

// The window starts at column 2 and row 4, so column 3 and row k + 1 in it are screen column 4 and
// row k + 4, the name field of DrawRow.
void DrawName(int k, uint8_t colour) {
  platform::TextWindow(2, 4, 80, 13);
  WriteColoured(kPlanetNames[k], static_cast<uint8_t>(k + 1), 3, colour);
}

}  // namespace

// Adds to the magnitude at unit distances a term for both distances and one for the phase. Jupiter
// at 5 au from the Sun and 4 au from the Earth gets 5 log10(20) - 9.4, about -2.9. The Earth, an
// index outside 1..9 and a distance product that is not positive give 0.
float PlanetMagnitude(int k, double r, double delta, double ra) {
  if (k < 1 || k > kPlanetCount || k == 3 || !(r * delta > 0)) return 0.0f;
  const double f = std::fabs(PhaseAngle(static_cast<int16_t>(k)));
  double phase = 0;
  switch (k) {
    // The term is zero at 50 degrees, so Mercury's constant holds for that angle; at 100 degrees
    // it adds 50 * (50 / 9975 + 0.02838), about 1.67.
    case 1: phase = (f - 50) * ((f - 50) / 9975 + 0.02838); break;
    case 2: phase = f * (f * f / 2354600 + 0.01322); break;
    case 4: phase = 0.01486 * f; break;
    case 6: {
      // The opening of the rings.
      const double g = 0.458 * std::sin((5.6 + ra) / kDegPerRad);
      phase = -2.6 * std::fabs(g) + 1.25 * g * g;
      break;
    }
    default: break;
  }
  return static_cast<float>(5 * std::log10(r * delta) + planetMagnitudeV0[k] + phase);
}

// row.sunDistance must be filled in beforehand, since the magnitude reads it. The simulated
// longitude is set before the Earth returns early, so the Earth's row has it too. In the precise
// mode the two positions passed in are not used.
void PlanetPlace(int k, const double p[3], const double earth[3], PlanetRow& row) {
  row.simulLongitude = Normalize360(ArcTan2(state.planetY[k], state.planetX[k]) * kDegPerRad);
  if (k == 3) {
    row.earthDistance = row.rightAscension = row.declination = row.magnitude = 0;
    return;
  }
  // The precise mode shows where a telescope sees the planet.
  const GeocentricPlaceResult g =
      precise.precisePlanets ? ApparentPlanetPlace(k) : GeocentricPlace(p[0], p[1], p[2], earth[0], earth[1]);
  const double delta = g.distance;
  row.rightAscension = g.place.ra;
  row.declination = g.place.dec;
  row.earthDistance = delta / kUnitsPerAu;
  row.magnitude = PlanetMagnitude(k, row.sunDistance, row.earthDistance, row.rightAscension);
}

// An index outside 1..9 gives a row of zeros.
PlanetRow PlanetTableRow(int k) {
  PlanetRow row;
  if (k < 1 || k > kPlanetCount) return row;
  double earth[3], p[3];
  ElementPosition(3, earth);
  ElementPosition(k, p);
  row.sunDistance = std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]) / kUnitsPerAu;
  row.calcLongitude = Normalize360(ArcTan2(p[1], p[0]) * kDegPerRad);
  PlanetPlace(k, p, earth, row);
  return row;
}

void DrawPlanetTable() {
  // JulianHeader adds this value to the day number, so it has to be set first. It is rounded to
  // the one decimal shown: 0.37 becomes 0.4.
  textScreens.headerTimeOfDay = std::nearbyint(10 * TimeOfDayFraction()) / 10;
  EnterTextMode();
  NameTextScreen("Planet Table");
  ComputePlanetElements(1, 9);
  JulianHeader("Equinox of Date");
  PutTextAt(1, 2, "                             Dist(au) to      Heli-Long");
  PutTextAt(1, 3, "on Planet   period   mass   Earth    Sun   (calc)  (simul)  RtAsc   Decl    mag");
  std::string rule(80, cp437::kDoubleRule);
  for (int column = 3; column <= 75; column += 8) rule[column - 1] = cp437::kDoubleRuleJunction;
  PutTextAt(1, 4, rule);
  for (int k = 1; k <= kPlanetCount; ++k) DrawRow(k);
  platform::TextColour(textScreens.textColor);
  platform::TextGotoXY(1, 16);
}

void ShowPlanetTable() {
  textScreens.dataMenuItem = 1;
  // Forces the first drawing; later passes redraw only when the flag has been set again. The loop
  // tests at its end, so the menu runs at least once.
  textScreens.planetTableStale = true;
  do {
    if (textScreens.planetTableStale) {
      DrawPlanetTable();
      textScreens.planetTableStale = false;
      textScreens.dataMenuFresh = true;
    }
    DataMenu();
  } while (!textScreens.dataMenuLeft);
  textScreens.dataMenuFresh = true;
}

// Steps around the ring 1..9 and skips the selected planet: with planet 1 selected, going up from
// 9 gives 2. The count of tries bounds the search.
int NextSwitchPlanet(int from, int direction) {
  int k = from;
  for (int tries = 0; tries < kPlanetCount; ++tries) {
    k = direction > 0 ? k % kPlanetCount + 1 : (k == 1 ? kPlanetCount : k - 1);
    if (k != state.selectedPlanet) return k;
  }
  return from;
}

int FirstSwitchPlanet() { return state.selectedPlanet == 1 ? 2 : 1; }

void PlanetSwitch() {
  int k = FirstSwitchPlanet();
  for (int i = 1; i <= kPlanetCount; ++i) DrawName(i, i == k ? 10 : 7);
  for (;;) {
    const uint8_t key = ReadScreenKey();
    if (key == kInputEsc) break;
    int next = k;
    if (key == kInputExtended && input.scanCode == kScanUp) next = NextSwitchPlanet(k, -1);
    if (key == kInputExtended && input.scanCode == kScanDown) next = NextSwitchPlanet(k, +1);
    if (key == kInputEnter) {
      state.planetOn[k] = !state.planetOn[k];
      // A planet switched on gets its elements and state for the present instant, as its old
      // position may be out of date. Switching off changes just the flag.
      if (state.planetOn[k]) {
        ComputePlanetElements(static_cast<uint8_t>(k), static_cast<uint8_t>(k));
        PlanetState(k);
      }
      DrawPlanetNumber(k);
      // Enter moves on to the next planet, so repeated presses switch one after another.
      next = NextSwitchPlanet(k, +1);
    }
    if (next != k) {
      DrawName(k, 7);
      DrawName(next, 10);
      k = next;
    }
  }
  for (int i = 1; i <= kPlanetCount; ++i) DrawName(i, 7);
  if (textScreens.dataMenuItem == 1) textScreens.dataMenuItem = 2;
}
