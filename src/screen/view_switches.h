// The view switches that the menus check-mark and the views read: kept below both.
#pragma once

extern bool constellationsOn;   // "ConstelDraw"
extern bool celestialGridOn;    // "Celest Grid"
extern bool deepSkyClassOn[9];  // deep-sky classes 0..8 chosen now
extern bool drawOrbitsOn;       // "Draw Orbits"
