// The planet table of "Access": per planet its period, mass, distances, the heliocentric
// longitude from the elements beside the one the simulation reached, right ascension,
// declination and magnitude; and the switch that takes planets out of the simulation.
#pragma once

#include <cstdint>

#include "textscreens/text_screen.h"

// Per-planet constants of the table, index 1..9.
extern const float planetPeriodTenths[10];        // sidereal period, tenths of a year
extern const float planetMagnitudeV0[10];         // visual magnitude at unit distances

// One row of the table as numbers.
struct PlanetRow {
  double sunDistance = 0;     // au
  double earthDistance = 0;   // au; 0 for the Earth
  double calcLongitude = 0;   // degrees, heliocentric, from the elements
  double simulLongitude = 0;  // degrees, heliocentric, of the simulation's position
  double rightAscension = 0;  // degrees; 0 for the Earth
  double declination = 0;     // degrees; 0 for the Earth
  double magnitude = 0;       // 0 for the Earth
};

// The Earth's and the planet's positions from the elements of the present instant
// (ComputePlanetElements must have run), then PlanetPlace.
PlanetRow PlanetTableRow(int k);
// Geocentric place, distances and magnitude of planet k into row, from the element positions
// of planet and Earth (10^6 km); the "(simul)" longitude from the simulation.
void PlanetPlace(int k, const double planet[3], const double earth[3], PlanetRow& row);
// Visual magnitude from the distances (au) and the right ascension (degrees, Saturn's rings).
float PlanetMagnitude(int k, double sunDistance, double earthDistance, double rightAscension);
// Text mode, the elements for the present instant, the header and the nine rows.
void DrawPlanetTable();
// The table and the data menu until the menu is left.
void ShowPlanetTable();
// The " Planet On/Off " item: Up/Down choose, Enter switches, Esc leaves.
void PlanetSwitch();
// The planet PlanetSwitch starts on and the one after `from` in the direction (+1 / -1),
// never the planet the view is centred on.
int FirstSwitchPlanet();
int NextSwitchPlanet(int from, int direction);
