// The view switches that the menus check-mark and the views read: kept below both.
#pragma once

// The view switches, at their start-up values.
struct ViewSwitches {
  bool constellationsOn = false;  // "ConstelDraw"
  bool celestialGridOn = false;  // "Celest Grid"
  bool deepSkyClassOn[9] = {};  // deep-sky classes 0..8 chosen now
  bool drawOrbitsOn = true;  // "Draw Orbits"
  bool groundOn = false;  // the Earth View's ground: the horizon drawn, nothing shown below it
};
extern ViewSwitches viewSwitches;
