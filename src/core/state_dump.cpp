/*
 * Writes the program's global state as name=value lines, driven by one table. Each row of kFields
 * holds a name, a format, an index range and a small function that fetches the value when the dump
 * is written, so the table itself never goes stale. WriteRows walks the rows and expands arrays,
 * and WriteLine prints each value by its kind. The order of the table matters: the rows down to
 * toneCount make the short dump, and the whole table makes the full one.
 */
#include "core/state_dump.h"

#include <cmath>
#include <cstdint>
#include <string>

#include "astro/site_zone.h"
#include "commands/dispatch.h"
#include "files/resume_file.h"
#include "files/script_player.h"
#include "platform/backend.h"
#include "platform/replay.h"
#include "platform/sound.h"
#include "screen/date_line.h"
#include "screen/input.h"
#include "screen/menu_bar.h"
#include "screen/popup_menus.h"
#include "screen/projection.h"
#include "screen/screen_layer.h"
#include "screen/view_switches.h"
#include "sim/pace.h"
#include "skyview/sky_view.h"
#include "spaceview/sky_closeups.h"
#include "spaceview/space_view.h"
#include "state/state.h"
#include "textscreens/text_screen.h"
#include "views/planet_view.h"

namespace {

// How a field's value is written: an integer (flags 0 or 1), a single with 9 digits, a double
// with 17, or text as it stands.
enum class Kind : uint8_t { kInt, kFloat, kDouble, kText };

// Carries one value from a row's reader to WriteLine, which looks at text for Kind::kText and at
// number for the other kinds. Integers also travel in the double, which holds them exactly up to 2
// to the 53rd power.
struct Value {
  double number = 0.0;
  std::string text;
};

// One line of the dump per row, or one per index first..last of an array (name[i]=value).
struct Field {
  // The name is printed as it stands, so changing it changes the dump's format for whoever reads
  // it.
  const char* name;
  Kind kind;
  int first, last;  // -1, -1: a scalar
  Value (*read)(int i);
};

// The date line's time of day in seconds, to the step.
int64_t SecondsOfDay() {
  // Guards the remainder and the division below against a tick count that has not been set yet.
  if (state.ticksPerDay <= 0) return 0;
  // Multiplying before dividing keeps the fraction, and the 64-bit type leaves room for the
  // product. With 24 ticks a day and timeTicks at 30, the remainder is 6, and 6 * 86400 / 24 gives
  // 21600 seconds, or 06:00.
  return static_cast<int64_t>(state.timeTicks % state.ticksPerDay) * 86400 / state.ticksPerDay;
}

// N and T fill one half of a Value each and leave the other at its empty default, so a row's
// reader stays a single expression.
Value N(double v) { return Value{v, {}}; }
Value T(std::string v) { return Value{0.0, std::move(v)}; }
// Converts a string that stores its length beside its characters, so no terminating zero is
// needed.
template <int N>
std::string TextOf(const PString<N>& s) {
  // The stored length is capped at the capacity N: with N at 20, a length of 200 yields 20
  // characters and nothing beyond them is read.
  return std::string(s.chars.data(), s.length <= N ? s.length : N);
}

// Packs one body's eight elements into a single text value, separated by blanks. Their order is
// part of the line's form, since the numbers carry no names of their own.
std::string ElementsText(const MinorElementRecord& e) {
  // A number in this format takes at most 16 characters, as in -1.23456789e-308, so eight of them
  // with seven blanks and the final zero need 136.
  char text[160];
  std::snprintf(text, sizeof text, "%.9g %.9g %.9g %.9g %.9g %.9g %.9g %.9g", e.qOrA, e.e, e.i, e.node, e.peri,
                e.perihelionA, e.perihelionB, e.magnitudeH);
  return text;
}

// A field of a record: read as an integer, a single, a double, or text.
#define INT(name, expr) {name, Kind::kInt, -1, -1, [](int) { return N(static_cast<double>(expr)); }}
// The reader captures nothing, as a plain function pointer requires, so the expression may name
// only globals, constants and functions. It is evaluated again at each dump.
#define FLOAT(name, expr) {name, Kind::kFloat, -1, -1, [](int) { return N(static_cast<double>(expr)); }}
#define DOUBLE(name, expr) {name, Kind::kDouble, -1, -1, [](int) { return N(expr); }}
#define TEXT(name, expr) {name, Kind::kText, -1, -1, [](int) { return T(expr); }}
// An array of the state record, indices first..last.
#define ARRAY(kind, field, first, last) \
  {#field, Kind::kind, first, last, [](int i) { return N(static_cast<double>(state.field[i])); }}
// The field's own name becomes the name in the dump, so renaming a member of the state record also
// renames its line.
#define STATE_INT(field) INT(#field, state.field)
#define STATE_FLOAT(field) FLOAT(#field, state.field)
#define STATE_DOUBLE(field) DOUBLE(#field, state.field)

// The state record's fields, then the speaker; kStateRows of them. Then the input and view
// fields of the layers above.
const Field kFields[] = {
    // Clock and pace.
    STATE_INT(intervalIndex), STATE_FLOAT(stepSize), STATE_FLOAT(previousStepSize), STATE_DOUBLE(gravityFactor),
    STATE_DOUBLE(sunPull), STATE_INT(timeTicks), STATE_INT(ticksPerDay), STATE_INT(dayOfYear),
    STATE_DOUBLE(dayFraction), STATE_INT(timeTicInterval), STATE_INT(ticPhase), STATE_INT(ticDue),
    STATE_INT(maxSubSteps), STATE_INT(hourlyPaceLimit),
    // Calendar.
    STATE_INT(baseYear), STATE_INT(yearOffset), STATE_INT(month), STATE_INT(day), STATE_INT(siteLatitude),
    STATE_INT(siteLongitude), STATE_INT(daylightSaving), STATE_INT(applyDeltaT),
    // View and run flags.
    STATE_INT(viewMode), STATE_INT(skyMode), STATE_INT(planetMode), STATE_INT(globeMode), STATE_INT(selectedPlanet),
    STATE_INT(attachedBody), STATE_INT(keepEclipticFrame), STATE_INT(trackedObject), STATE_INT(homePlanet),
    STATE_FLOAT(fieldScale), STATE_FLOAT(viewLat), STATE_FLOAT(viewLon), STATE_FLOAT(centreLat),
    STATE_FLOAT(centreLon), STATE_INT(magnification), STATE_INT(firstOrbitPlanet), STATE_INT(threeDOrbits),
    STATE_INT(simulationHeld), STATE_INT(paused), STATE_INT(bodiesStale), STATE_INT(scriptLoaded),
    STATE_INT(scriptStepRunning), STATE_INT(commandKey), STATE_INT(minorCount), STATE_INT(sunGrazer),
    ARRAY(kInt, monthStart, 1, 13),
    // Bodies.
    ARRAY(kDouble, planetX, 1, kPlanetCount), ARRAY(kDouble, planetY, 1, kPlanetCount),
    ARRAY(kDouble, planetZ, 1, kPlanetCount), ARRAY(kDouble, planetVX, 1, kPlanetCount),
    ARRAY(kDouble, planetVY, 1, kPlanetCount), ARRAY(kDouble, planetVZ, 1, kPlanetCount),
    ARRAY(kInt, planetOn, 1, kPlanetCount),
    ARRAY(kDouble, satX, 0, kSatelliteMax), ARRAY(kDouble, satY, 0, kSatelliteMax),
    ARRAY(kDouble, satZ, 0, kSatelliteMax), ARRAY(kDouble, satVX, 0, kSatelliteMax),
    ARRAY(kDouble, satVY, 0, kSatelliteMax), ARRAY(kDouble, satVZ, 0, kSatelliteMax),
    ARRAY(kInt, satOn, 1, kSatelliteMax), ARRAY(kFloat, satMass, 1, kSatelliteMax),
    ARRAY(kDouble, minorX, 1, kMinorMax), ARRAY(kDouble, minorY, 1, kMinorMax),
    ARRAY(kDouble, minorZ, 1, kMinorMax), ARRAY(kDouble, minorVX, 1, kMinorMax),
    ARRAY(kDouble, minorVY, 1, kMinorMax), ARRAY(kDouble, minorVZ, 1, kMinorMax),
    ARRAY(kInt, minorOn, 1, kMinorMax), ARRAY(kFloat, minorLastR2, 1, kMinorMax),
    ARRAY(kFloat, minorPrevR2, 1, kMinorMax), ARRAY(kInt, isComet, 1, kMinorMax),
    ARRAY(kDouble, minorCollisionJd, 1, kMinorMax), ARRAY(kInt, minorCollisionPlanet, 1, kMinorMax),
    {"minorElements", Kind::kText, 1, kMinorMax, [](int i) { return T(ElementsText(state.minorElements[i])); }},
    {"minorEpoch", Kind::kDouble, 1, kMinorMax, [](int i) { return N(state.minorOrbit[i].epoch); }},
    {"minorName", Kind::kText, 1, kMinorMax, [](int i) { return T(TextOf(state.minorName[i])); }},
    {"minorAltName", Kind::kText, 1, kMinorMax, [](int i) { return T(TextOf(state.minorAltName[i])); }},
    // The speaker, for replays that check a warning tone.
    INT("lastToneHz", platform::LastToneFrequency()), INT("toneCount", platform::ToneCount()),

    // Input, menus and view switches.
    INT("insertOn", input.insertOn), INT("scrollLockOn", ScrollLockOn()), INT("mouseSpeed", input.mouseSpeed),
    INT("pointerFrozen", input.pointerFrozen), INT("currentMenu", popupMenus.currentMenu),
    INT("menuCursor", popupMenus.menuCursor), INT("menuOpen", MenuOpen()),
    {"menuHotkeys", Kind::kText, 1, kMenuCount, [](int m) { return T(popupMenus.menuHotkeys[m]); }},
    INT("constellationsOn", viewSwitches.constellationsOn), INT("celestialGridOn", viewSwitches.celestialGridOn),
    INT("globeReturn", planetView.globeReturn), INT("invertView", projection.invertView),
    INT("skyLevel", screenLayer.skyLevel), INT("barLevel", screenLayer.barLevel),
    // The date line, Find.
    INT("holdYear", dateLine.holdYear), INT("holdMonth", dateLine.holdMonth),
    INT("calendarLimit", dateLine.calendarLimit), TEXT("dateText", dateLine.dateText),
    TEXT("lastFind", commands.lastFind), TEXT("findMessage", commands.findMessage),
    INT("keepPaletteScheme", commands.keepPaletteScheme),
    // The Moon, the Sun and the close-ups of the sky views.
    INT("moonScreenX", projection.moonScreenX), INT("moonScreenY", projection.moonScreenY),
    INT("moonRadiusPx", projection.moonRadiusPx), INT("skySunX", skyCloseUps.skySunX),
    INT("skySunY", skyCloseUps.skySunY), INT("closeUpsAllowed", skyCloseUps.closeUpsAllowed),
    INT("eclipse", skyCloseUps.eclipse), INT("lunarEclipse", skyCloseUps.lunarEclipse),
    INT("sunTracked", skyCloseUps.sunTracked),
    // The bar's texts, the demonstration script.
    TEXT("statusText", menuBar.shownStatus), TEXT("windowTitle", platform::WindowTitle()),
    TEXT("magnificationText", menuBar.magnificationText),
    TEXT("paceText", pace.paceText), INT("scriptPage", scriptPlayer.currentPage),
    INT("scriptPages", scriptPlayer.pageCount), INT("scriptPanel", projection.infoPanelShown),
    TEXT("scriptName", scriptPlayer.scriptName), TEXT("pageFileError", scriptPlayer.pageFileError),
    // Options and files.
    INT("drawOrbitsOn", viewSwitches.drawOrbitsOn), INT("cloudsOn", popupMenus.cloudsOn),
    INT("eyeDistance", spaceView.eyeDistance), INT("skyColourSelector", screenLayer.skyColourSelector),
    INT("highlightColour", screenLayer.highlightColour), INT("legible", screenLayer.legible), INT("projCentreX", projection.projCentreX),
    INT("projCentreY", projection.projCentreY), FLOAT("panLon", skyView.panLon), FLOAT("panLat", skyView.panLat),
    TEXT("resumeName", textScreens.resumeName), TEXT("resumeError", resumeFile.resumeError),
    INT("fileFound", textScreens.fileFound), TEXT("lastFileName", textScreens.lastFileName),
    // The date line's civil time: the site's zone, its offset from UT, the time of day.
    TEXT("siteZone", siteZone.active ? siteZone.zone.name : std::string()),
    INT("zoneOffset", std::lround(SiteZoneHours() * 3600)), INT("secondsOfDay", SecondsOfDay()),
    INT("timeHeld", pace.timeHeld), INT("groundOn", viewSwitches.groundOn),
};
#undef INT
#undef FLOAT
#undef DOUBLE
#undef TEXT
#undef ARRAY
#undef STATE_INT
#undef STATE_FLOAT
#undef STATE_DOUBLE

// Taken from the table itself, so a new row is counted without a change here.
constexpr int kFieldCount = static_cast<int>(sizeof kFields / sizeof kFields[0]);

// The state record's part of the table ends with the speaker's last row.
constexpr const char* kLastStateRow = "toneCount";

// Gives the number of rows in the short dump by finding toneCount: at index k the answer is k + 1,
// so that row is included. A new row for the state record belongs above toneCount; below it, the
// row would appear only in the full dump. If the name is not found, the whole table counts.
int StateRows() {
  for (int k = 0; k < kFieldCount; ++k)
    if (std::string(kFields[k].name) == kLastStateRow) return k + 1;
  return kFieldCount;
}

// The number is cast back to an integer for kInt, so a flag prints as 0 or 1 without a decimal
// point. Text is not escaped and may itself contain an equals sign; the first one on the line ends
// the name.
void WriteLine(std::FILE* out, const char* name, Kind kind, const Value& v) {
  switch (kind) {
    case Kind::kInt: std::fprintf(out, "%s=%lld\n", name, static_cast<long long>(v.number)); return;
    case Kind::kFloat: std::fprintf(out, "%s=%.9g\n", name, v.number); return;
    case Kind::kDouble: std::fprintf(out, "%s=%.17g\n", name, v.number); return;
    case Kind::kText: std::fprintf(out, "%s=%s\n", name, v.text.c_str()); return;
  }
}

// Writes the first count rows in table order; count must not exceed kFieldCount.
void WriteRows(std::FILE* out, int count) {
  for (int k = 0; k < count; ++k) {
    const Field& f = kFields[k];
    // A scalar is marked by first = -1. Its reader ignores the index, so the 0 passed here has no
    // meaning.
    if (f.first < 0) {
      WriteLine(out, f.name, f.kind, f.read(0));
      continue;
    }
    // Both ends are included, and the range is the row's own: satX runs from 0 and so gives
    // kSatelliteMax + 1 lines, while satOn runs from 1.
    for (int i = f.first; i <= f.last; ++i) {
      // The longest array name, minorCollisionPlanet, has 20 characters; with brackets, an index
      // of up to 11 characters and the final zero it needs 34. A much longer name would be cut
      // short by snprintf.
      char indexed[48];
      std::snprintf(indexed, sizeof indexed, "%s[%d]", f.name, i);
      WriteLine(out, indexed, f.kind, f.read(i));
    }
  }
}

}  // namespace

void WriteStateDump(std::FILE* out) {
  // Searched for once, on the first dump, and kept: the table is constant, so the answer cannot
  // change.
  static const int rows = StateRows();
  WriteRows(out, rows);
}

// Starts with the same rows in the same order as WriteStateDump, then goes on with the input,
// menu, view, script and file fields.
void WriteFullStateDump(std::FILE* out) { WriteRows(out, kFieldCount); }

// Installs the short dump as the platform's state writer; StartProgram then sets the full one in
// its place.
void RegisterStateDump() {
  platform::SetStateWriter(WriteStateDump);
}
