// The satellites table: each satellite of a planet with its period, mass, size, density and
// orbit; the user switches satellites on and off, looks at another planet's table and jumps
// the view to that planet's system.
#pragma once

#include <cstdint>
#include <string>

#include "textscreens/text_screen.h"

// In the globe or heading for it.
bool GlobeSide();

// Period in days of an orbit of a (10^6 km) around planet p.
double SatellitePeriod(double a, int planet);
// Density in g/cm3 with width 4 and 2 decimals, or "-  " below 0.5.
std::string SatelliteDensity(double massInMoons, double diameterKm);

// One row of planet p's table for satellite k (1..count), without the number column.
std::string SatelliteRow(int planet, int k);

// The screen for the planet and its editor, again for another planet while the user types
// its number. The simulated system changes only for the selected planet's own table, or by
// the jump ("0") to the displayed planet's system.
void ShowSatellites(int planet);
