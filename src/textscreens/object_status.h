// The object status table: the loaded comets and asteroids with the osculating orbit of their
// present state, their distances, places and magnitudes (equinox of date), and the editor of
// the list below it.
#pragma once

#include <string>

#include "textscreens/text_screen.h"

struct OsculatingElements {
  double q = 0;       // perihelion distance, 10^6 km
  double e = 0;       // eccentricity, at most 1
  double period = 0;  // years; 0 for an open orbit
};
OsculatingElements OsculatingOrbit(int i);

struct SmallBodyPlaceResult {
  double sunDistance = 0;    // au
  double earthDistance = 0;  // au
  double longitude = 0;      // heliocentric, degrees
  double ra = 0, dec = 0;    // degrees
  double magnitude = 0;      // 0 for a comet
};
// Needs the Earth's position copied first (ShowObjectStatus does it).
SmallBodyPlaceResult SmallBodyPlace(int i);

// The row of body i as the table shows it (80 columns).
std::string ObjectStatusRow(int i);
// "epoch 1994.0508": the date number of body i's epoch, or "no epoch".
std::string EpochText(int i);

// The Earth's position and the obliquity of date taken as the table does before drawing.
void PrepareObjectStatus();

// Draws the table, then runs the list editor until F10 or Esc.
void ShowObjectStatus();

// The table's kept place of the Earth as a fresh run has it.
void ResetObjectStatusEarth();
