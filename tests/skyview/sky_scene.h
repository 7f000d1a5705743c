// The Earth View of the golden images and the benchmark: the default site (51 N, 0 E)
// at 22:00 on 1 January 1991, with the catalogs of share/ loaded. No test framework
// here, so that the benchmark can use it too.
#pragma once

#include <cmath>
#include <string>

#include "astro/calendar.h"
#include "astro/elements.h"
#include "astro/sidereal.h"
#include "state/state.h"
#include "overlays/celestial_grid.h"
#include "overlays/constellations.h"
#include "platform/graphics.h"
#include "../support/display_scene.h"
#include "screen/input.h"
#include "screen/projection.h"
#include "screen/screen_layer.h"
#include "skyview/catalogs.h"
#include "skyview/sky_view.h"
#include "skyview/star_renderer.h"
#include "spaceview/space_view.h"

namespace skyscene {

using scenetest::Display;

// Graphics, geometry, tables and catalogs; false when graphics or the catalogs fail.
inline bool StartSky(Display display, std::string* error = nullptr) {
  if (!scenetest::StartDisplay(display)) {
    if (error) *error = "graphics did not start";
    return false;
  }
  InitScreenGeometry(false);
  scenetest::CentreDisplay(display);
  InitSkyOverlays();
  BuildShapeSizes();
  const std::string failure = ReadCatalogs(std::string(LUMEN_SOURCE_DIR) + "/share");
  if (!failure.empty()) {
    if (error) *error = failure;
    return false;
  }
  ApplyPaletteScheme(1);
  screenLayer.skyLevel = 20;
  screenLayer.barLevel = 18;
  SetSkyColour();
  return true;
}

// 1 January 1991, 22:00 at the default site, the Earth View looking south at
// altitude 35 degrees, at the standard field.
inline void NightOf1991() {
  state.baseYear = 1991;
  state.yearOffset = 0;
  state.month = 1;
  state.day = 1;
  state.siteLatitude = 510;
  state.siteLongitude = 0;
  state.daylightSaving = 0;
  state.ticksPerDay = 2400;
  state.timeTicks = 1000000000 / 2400 * 2400 + 22 * 100;
  state.dayFraction = 22.0 / 24.0;
  SetYearTable(1991);
  ComputePlanetElements(1, 9);
  for (int k = 1; k <= 9; ++k) PlanetState(k, false);
  for (int k = 1; k <= 9; ++k) state.planetOn[k] = true;
  state.viewMode = 2;
  state.skyMode = true;
  state.planetMode = state.globeMode = false;
  state.trackedObject = 0;
  state.threeDOrbits = false;
  state.fieldScale = 64.0f;
  skyView.panLon = skyView.panLat = 0.0f;
  viewSwitches.constellationsOn = viewSwitches.celestialGridOn = false;
  for (int c = 0; c < 9; ++c) viewSwitches.deepSkyClassOn[c] = starRenderer.deepSkyClassShown[c] = false;
  projection.moonScreenX = -200;
  projection.moonRadiusPx = 0;
  const RaDec d = HorizontalToEquatorial(180.0f, 35.0f);
  state.viewLat = d.dec;
  state.viewLon = d.ra;
  MagnificationText();
  PrepareGridTables();
}

// What Recompose draws of the Earth View: the view area and bodies, then the sky layer.
inline void ComposeEarthView() {
  MagnificationText();
  LatitudeText();
  LongitudeText();
  ComposeSpaceView();
  DrawSkyLayer();
  for (int c = 0; c < 9; ++c) starRenderer.deepSkyClassShown[c] = viewSwitches.deepSkyClassOn[c];
}

}  // namespace skyscene
