// The comets and asteroids loaded into the simulation (at most twenty): adding one from its
// element record, finding one by name and removing some with every parallel array in step.
#pragma once

#include <string_view>

#include "state/state.h"

// The body as minor body minorCount + 1, switched on, its state computed for the present
// date. 0 when twenty are loaded already, else its number.
// orbit: the elements in double with their epoch (none: the record's, osculating at the date).
int AddMinorBody(const MinorElementRecord& record, std::string_view name, std::string_view altName, bool comet,
                 const MinorOrbit& orbit = MinorOrbit{});

// Index of the loaded body whose display name is name (without regard to case), 0 if none.
int FindMinorBody(std::string_view name);

// Removes every body i with keep[i] false; the others move down with all their data.
void RemoveMinorBodies(const bool keep[kMinorMax + 1]);
