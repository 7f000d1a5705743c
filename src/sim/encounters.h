// Sub-stepped close encounters of a comet or asteroid with a planet, and collisions.
#pragma once

#include <string>

// What a close encounter met, for the layer above to show: the distance when the encounter
// took more than two sub-steps, the collision with the planet.
struct EncounterReport {
  int planet = 0;  // 0: no encounter
  double d2 = 0.0;
  bool distanceDue = false;
  bool collision = false;
};

// Replaces one step of minor body i near planet j (ratio = planet's pull / Sun's pull > 0.01,
// d2 = squared distance found by the caller). The planet's state is copied, never changed.
EncounterReport CloseEncounter(int i, int j, float ratio, double d2, double px, double py, double pz,
                               double pvx, double pvy, double pvz);

// Number of sub-steps for a pull ratio: nearest integer to min(maxSubSteps, 20 ratio + 2).
int EncounterSubSteps(float ratio);

// "COLLISION:" and the current date as month-day-year, no leading zeros.
std::string CollisionText();

// Distance in planet radii, width 4, no decimals, and a space.
std::string EncounterDistanceText(double d2, int j);
