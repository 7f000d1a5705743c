/*
 * Brings the program from a bare process to its main loop: records reset, modules and graphics
 * started, defaults and catalogues loaded, a first view and title shown, then the command line's
 * wishes applied. The StartRequest carries those wishes through: ResolveStartSite turns its site
 * text into numbers and perhaps a zone, and ApplyStartRequest later writes them into the shared
 * state. Most steps work through global records, so their order matters; a reset or default run
 * late would undo what came before it.
 */
#include "core/startup.h"

#include <cmath>
#include <string>

#include "astro/site_zone.h"
#include "commands/options.h"
#include "core/command_line.h"
#include "files/gazetteer.h"
#include "screen/text_output.h"

#include "astro/calendar.h"
#include "astro/elements.h"
#include "commands/dispatch.h"
#include "commands/script_pages.h"
#include "files/script_player.h"
#include "core/graphics_start.h"
#include "core/main_loop.h"
#include "views/recompose.h"
#include "state/state.h"
#include "core/reset.h"
#include "core/state_dump.h"
#include "files/file_picker.h"
#include "core/title_screen.h"
#include "platform/clock.h"
#include "platform/keyboard.h"
#include "overlays/celestial_grid.h"
#include "overlays/constellations.h"
#include "platform/files.h"
#include "platform/quote.h"
#include "platform/replay.h"
#include "screen/date_line.h"
#include "screen/input.h"
#include "screen/menu_bar.h"
#include "screen/popup_menus.h"
#include "skyview/catalogs.h"
#include "skyview/sky_view.h"
#include "skyview/star_renderer.h"
#include "overlays/earth_globe.h"
#include "overlays/planet_disks.h"
#include "screen/projection.h"
#include "screen/screen_layer.h"
#include "screen/view_switches.h"
#include "sim/pace.h"
#include "spaceview/sky_closeups.h"
#include "spaceview/moving_dots.h"

namespace {

constexpr int kTitleMs = 5000;
constexpr int kTitleStepMs = 10;
constexpr int kStartYear = 1991;

void InitModules() {
  BuildTrigTables();
  InitSkyOverlays();
  InitGlobeRenderer();
  // Text screens; script player
}

// Polls up to 500 times (5000 / 10) and returns early on a key, which is tested here but not read.
void WaitForTitle() {
  for (int waited = 0; waited < kTitleMs; waited += kTitleStepMs) {
    if (platform::KeyPressed()) return;
    platform::Delay(kTitleStepMs);
  }
}

}  // namespace

// ResetSimulationState comes first, since it would wipe the date set after it. The last two lines
// form a chain: the pace index gives the step size, and the step size gives the ticks in a day.
void SetStartDefaults() {
  ResetSimulationState();
  SimulationState& s = state;
  s.month = 1;
  s.day = 1;
  s.baseYear = kStartYear;
  s.yearOffset = 0;
  SetYearTable(kStartYear);
  dateLine.dateText = "01/01/1991";
  BuildDateText();
  s.stepSize = StepSizeOfIndex(s.intervalIndex);
  s.ticksPerDay = TicksPerDayOf(s.stepSize);
}

// An empty site answers 0 and leaves the request untouched. Otherwise the text is taken as
// coordinates if it looks like them, else as a place name, and both ways end in the same rounding
// below.
int ResolveStartSite(StartRequest& r, std::FILE* err) {
  if (r.site.empty()) return 0;
  double latitude = 0, longitude = 0;
  // Spaces are dropped only for the coordinate reading, so "51.5, -0.1" becomes "51.5,-0.1". The
  // gazetteer search gets the text as typed.
  const std::string text = RemoveSpaces(r.site);
  if (LooksLikeCoordinates(text)) {
    if (ParseSiteEntry(text, latitude, longitude) != SiteEntry::kValid) {
      std::fprintf(err, "lumen: --site needs LAT,LONG within 90,180 degrees, not %s\n", platform::Quote(r.site).c_str());
      return 2;
    }
  } else {
    const std::vector<const City*> found = FindCities(r.site);
    if (found.empty()) {
      std::fprintf(err, "lumen: --site: no place named %s in the gazetteer (CITIES.DAT); give LAT,LONG in degrees\n",
                   platform::Quote(r.site).c_str());
      return 2;
    }
    // A null answer means that no single place stands out, so the user gets the list of full
    // labels to choose from.
    const City* city = PreferredCity(found);
    if (city == nullptr) {
      std::fprintf(err, "lumen: --site: %zu places are named %s; name one of them:\n", found.size(),
                   platform::Quote(r.site).c_str());
      for (const City* c : found) std::fprintf(err, "  --site \"%s\"\n", CityLabel(*c).c_str());
      return 2;
    }
    // This is a notice, not a failure: the preferred place is used and the answer is still 0.
    if (found.size() > 1) {
      std::fprintf(err, "lumen: --site %s: %s, the place of its time zone; also:\n", platform::Quote(r.site).c_str(),
                   CityLabel(*city).c_str());
      for (const City* c : found)
        if (c != city) std::fprintf(err, "  --site \"%s\"\n", CityLabel(*c).c_str());
    }
    latitude = city->latitude;
    longitude = city->longitude;
    r.siteZone = city->zone;
  }
  r.siteGiven = true;
  // The site is kept in whole tenths of a degree: 51.47 gives 514.7 and is stored as 515. The
  // largest longitude, 180 degrees, gives 1800, well inside 16 bits.
  r.siteLatitude = static_cast<int16_t>(std::nearbyint(10 * latitude));
  r.siteLongitude = static_cast<int16_t>(std::nearbyint(10 * longitude));
  return 0;
}

void ApplyStartRequest(const StartRequest& r) {
  if (r.siteGiven) {
    state.siteLatitude = r.siteLatitude;
    state.siteLongitude = r.siteLongitude;
  }
  std::string error;
  // A zone named by the user wins over the one that came with the gazetteer's place.
  const std::string& zone = r.zone.empty() ? r.siteZone : r.zone;
  if (!zone.empty() && !SetSiteZone(zone, error)) ShowStatus(zone + ": " + error);
  if (r.ground) viewSwitches.groundOn = true;
  bool set = false;
  if (r.now) {
    // The present instant, and then time as it passes: the real-time pace.
    SetPace(0);
    set = SetUtInstant(r.nowSeconds);
  } else if (r.dateGiven) {
    // The given time counts as civil time only when a site zone is active and the request does not
    // mark it as UT. The zone is set above for this reason.
    set = r.dateIsUt || !siteZone.active ? SetUtDateAndTime(r.year, r.month, r.day, r.secondsOfDay)
                                         : SetDateAndTime(r.year, r.month, r.day, r.secondsOfDay);
  } else if (siteZone.active) {
    FixSiteZoneOffset(0);
  }
  // Nothing is redrawn when no instant was asked for or the setter answered false; the start date
  // then stands.
  if (!set) return;
  DrawDateLine();
  DateChanged(true);
}

void StartProgram(const StartRequest& start) {
  // Every record at its start-up values before anything is installed or set.
  ResetRecords();
  // This and the call below it both go through platform::SetStateWriter, so the full dump must be
  // set second to be the one in force.
  RegisterStateDump();
  InstallFilePicker();
  // The state record, then the input and view state of the layers above it.
  platform::SetStateWriter(WriteFullStateDump);
  platform::SetShotPreparer(DrawPendingHour);
  InitModules();
  RegisterLinkedGraphics();
  DetectGraphics();
  InitMouse();
  SetTypematic(10);  // the fastest repeat
  StartGraphics();
  InitScreenGeometry(input.mousePresent);
  BuildMenuTables();
  SetStartDefaults();
  LoadCatalogs();
  MagnificationText();
  LatitudeText();
  LongitudeText();
  // scriptWanted still holds the command line's choice here because ResetRecords carried it over.
  scriptPlayer.scriptName = scriptPlayer.scriptWanted ? kScriptFileName : "";
  state.scriptLoaded = false;
  state.scriptStepRunning = false;
  InitialSetup(start);
  MainLoop();
}

// The first composition serves the title; the second, near the end of the set-up, shows the view
// with the requested site and date in it.
void InitialSetup(const StartRequest& start) {
  ComputePlanetElements(1, 9);
  PrepareGridTables();
  InitialiseBodies();
  screenLayer.topColour = 15;
  ApplyPaletteScheme(1);
  SelectOrbitColours(state.fieldScale);
  screenLayer.composePage = 1;
  screenLayer.barScheme = 2;
  StepBarBrightness();
  screenLayer.paletteScheme = 1;
  Recompose();
  TitleScreen();
  WaitForTitle();
  SetFullScreen();
  if (screenLayer.composeMode == 1) DrawMenuBar();
  ApplyDate();
  SetPace(state.intervalIndex);
  StepDay();
  // Placed after the default date, pace and day step, which would otherwise overwrite the
  // requested ones.
  ApplyStartRequest(start);
  Recompose();
  // Start the sky lines (and the orbits drawn in the same colour) at a visible grey: from
  // level 1 the step would leave them black, and so would the two-page display's toggle from
  // its dark grey; from black it toggles to the dark grey.
  screenLayer.skyLevel = 14;
  if (screenLayer.displayMode <= 1) screenLayer.skyColourSelector = 0;
  StepSkyLuminance();
  screenLayer.barLevel = 18;
  screenLayer.barScheme = 1;
  StepBarBrightness();
  SetMouseSpeed();
  ParkMouse();
  SetMousePosition(193, 0);
  ShowStatus("");
  input.pointerHidden = true;
  ShowPointer();
  StartScript();
  // Cleared after StartScript, so that the main loop begins with the flag down.
  commands.scriptSetState = false;
}
