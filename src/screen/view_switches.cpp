/*
 * Defines the shared view switches; only orbit drawing starts on.
 */
#include "screen/view_switches.h"

bool constellationsOn = false;
bool celestialGridOn = false;
bool deepSkyClassOn[9];
bool drawOrbitsOn = true;
