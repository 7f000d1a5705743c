// What the simulation's step reports, shown and sounded: the perihelion tone of a comet or
// asteroid, its distance to a planet met closely and its collision, at the view's left edge.
#pragma once

#include "sim/integration.h"

void ShowMinorStep(const MinorStep& step);
