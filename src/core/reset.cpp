/*
 * Puts the program's global records back to their start-up values by destroying and rebuilding
 * each one at its own address, so their addresses do not change. ResetRecords first copies out
 * four settings, then rebuilds the records, then calls the reset functions of state held outside
 * them, and writes the four settings back last.
 */
#include "core/reset.h"

#include <memory>

#include "astro/elements.h"
#include "astro/moon.h"
#include "astro/precise_planets.h"
#include "astro/sidereal.h"
#include "astro/site_zone.h"
#include "commands/dispatch.h"
#include "core/command_line.h"
#include "files/gazetteer.h"
#include "files/resume_file.h"
#include "files/script_player.h"
#include "overlays/body_labels.h"
#include "overlays/celestial_grid.h"
#include "overlays/earth_globe.h"
#include "overlays/legible_labels.h"
#include "overlays/planet_disks.h"
#include "screen/date_line.h"
#include "screen/input.h"
#include "screen/menu_bar.h"
#include "screen/popup_menus.h"
#include "screen/projection.h"
#include "screen/screen_layer.h"
#include "screen/view_switches.h"
#include "sim/integration.h"
#include "sim/pace.h"
#include "skyview/catalogs.h"
#include "skyview/satellite_systems.h"
#include "skyview/horizon.h"
#include "skyview/sky_view.h"
#include "skyview/star_renderer.h"
#include "spaceview/moving_dots.h"
#include "spaceview/sky_closeups.h"
#include "spaceview/sky_comets.h"
#include "spaceview/sky_marks.h"
#include "spaceview/space_view.h"
#include "spaceview/trails.h"
#include "state/state.h"
#include "state/tilt.h"
#include "textscreens/object_status.h"
#include "textscreens/text_screen.h"
#include "textscreens/text_viewer.h"
#include "views/planet_view.h"
#include "views/recompose.h"

namespace {

// A record rebuilt in place from its default member initialisers, as static storage starts it
// (in place: some records are too large for a temporary on the stack).
template <typename Record>
void Renew(Record& r) {
  // Destroying first releases what the old value owns, such as the text in dateLine.dateText. The
  // rebuild passes no arguments, so Record must be default constructible.
  std::destroy_at(&r);
  std::construct_at(&r);
}

}  // namespace

void ResetRecords() {
  // These four are copied before the first Renew because the records that hold them (precise,
  // integrator, scriptPlayer and screenLayer) are rebuilt below.
  const bool precisePlanets = precise.precisePlanets, exactOrbits = integrator.exactOrbits;
  const bool scriptWanted = scriptPlayer.scriptWanted;
  const bool legible = screenLayer.legible;
  Renew(state);
  Renew(tiltRotation);
  Renew(siteZone);
  Renew(elements);
  Renew(moon);
  Renew(precise);
  Renew(obliquity);
  Renew(integrator);
  Renew(pace);
  Renew(dateLine);
  Renew(input);
  Renew(menuBar);
  Renew(popupMenus);
  Renew(projection);
  Renew(screenLayer);
  Renew(viewSwitches);
  Renew(bodyLabels);
  Renew(legibleLabels);
  Renew(grids);
  Renew(globe);
  Renew(planetDisks);
  Renew(catalogs);
  Renew(satelliteSystems);
  Renew(skyView);
  ResetGround();
  Renew(starRenderer);
  Renew(movingDots);
  Renew(skyCloseUps);
  Renew(skyMarks);
  Renew(skyComets);
  Renew(spaceView);
  Renew(trails);
  Renew(planetView);
  Renew(composition);
  Renew(textScreens);
  Renew(textViewer);
  ResetGazetteer();
  Renew(resumeFile);
  Renew(scriptPlayer);
  Renew(commands);
  // The loose fields, until they join their records.
  ResetStepCaches();
  ResetCloseUpCaches();
  ResetDateLineSlots();
  ResetClockHand();
  ClearPendingStatus();
  ResetThreeDFactors();
  ResetObjectStatusEarth();
  // The copies go back after the last rebuild: a Renew of one of these four records placed below
  // this point would lose the setting again. Another setting that is to survive needs both a copy
  // at the top and a line here.
  precise.precisePlanets = precisePlanets;
  integrator.exactOrbits = exactOrbits;
  scriptPlayer.scriptWanted = scriptWanted;
  screenLayer.legible = legible;
}
