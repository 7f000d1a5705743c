// A graphics screen in one of the two configurations with the space view's state filled in
// as start-up leaves it, for the screen-layer and space-view tests.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "astro/calendar.h"
#include "astro/elements.h"
#include "state/state.h"
#include "platform/graphics.h"
#include "../support/display_scene.h"
#include "screen/projection.h"
#include "screen/screen_layer.h"
#include "spaceview/moving_dots.h"
#include "spaceview/space_view.h"
#include "spaceview/trails.h"

namespace spacetest {

using scenetest::Display;

// The view direction fields and their sines and cosines (degrees).
inline void SetViewDirection(float lat, float lon) {
  state.viewLat = state.centreLat = lat;
  state.viewLon = state.centreLon = lon;
  state.sinCentreLat = std::sin(lat / 57.29578);
  state.cosCentreLat = std::cos(lat / 57.29578);
  state.sinCentreLon = std::sin(lon / 57.29578);
  state.cosCentreLon = std::cos(lon / 57.29578);
}

inline void SetFieldScale(float scale) {
  state.fieldScale = scale;
  state.magnification = static_cast<int32_t>(std::nearbyint(128.0 / scale));
  projection.verticalScale = scale * screenLayer.pixelAspect;
}

// Fresh state and screen; the centre is fixed so that pictures do not depend on the run.
inline void StartScreen(Display display, bool mouse = true) {
  ASSERT_TRUE(scenetest::StartDisplay(display));
  screenLayer.reservedColour = 0;
  screenLayer.highlightColour = 14;
  screenLayer.skyLevel = 0;
  screenLayer.skySaved = 20;
  screenLayer.skyStep = -1;
  screenLayer.barLevel = 0;
  screenLayer.barSaved = 18;
  screenLayer.barStep = 1;
  screenLayer.barScheme = 2;
  InitScreenGeometry(mouse);
  scenetest::CentreDisplay(display);
  SetViewDirection(10.0f, 270.0f);
  SetFieldScale(64.0f);
  state.minorCount = 0;
  trails.trailCount = 1;
  trails.keepTrail = false;
  viewSwitches.drawOrbitsOn = true;
  spaceView.eyeDistance = 80;
  for (int i = 1; i <= 20; ++i) screenLayer.minorColour[i] = 0;
  for (int i = 1; i <= 9; ++i) projection.planetScreenX[i] = projection.planetScreenY[i] = 0;
}

// The planets and their elements on 1 January 1991, 0h.
inline void PlanetsOf1991() {
  state.baseYear = 1991;
  state.yearOffset = 0;
  state.month = 1;
  state.day = 1;
  state.dayFraction = 0.0;
  SetYearTable(1991);
  ComputePlanetElements(1, 9);
  for (int k = 1; k <= 9; ++k) PlanetState(k, false);
}

// The palette as the start-up composition leaves it: scheme 1, sky lines and bar visible.
inline void StartupPalette() {
  screenLayer.topColour = 15;
  ApplyPaletteScheme(1);
  screenLayer.skyLevel = 20;
  screenLayer.barLevel = 18;
  SetSkyColour();
  if (screenLayer.displayMode > 1) SetBarColours();
}

// A minor body from its element record (q or a in au, angles in degrees).
inline void AddMinorBody(bool comet, float qOrA, float e, float i, float node, float peri, uint8_t colour) {
  const int n = ++state.minorCount;
  MinorElementRecord& r = state.minorElements[n];
  r = MinorElementRecord{qOrA, e, i, node, peri, 0.0f, 0.0f, 10.0f};
  state.isComet[n] = comet;
  state.minorOn[n] = true;
  screenLayer.minorColour[n] = colour;
  screenLayer.minorClass[n] = comet ? 0 : 1;
}

// Counts the pixels of colour c on the visible page, or of any colour but 0 when c < 0.
inline int CountPixels(int c) {
  const uint8_t* p = platform::VisiblePageIndices();
  const int n = platform::kScreenWidth * platform::ScreenHeight();
  int count = 0;
  for (int k = 0; k < n; ++k)
    if (c < 0 ? p[k] != 0 : p[k] == c) ++count;
  return count;
}

}  // namespace spacetest
