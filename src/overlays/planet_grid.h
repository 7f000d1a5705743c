// The planet grid: latitude circles and meridians over a planet close-up, tilted to the
// planet's pole, its pole marked "N" or "S"; the square under it is saved for its removal.
#pragma once

#include <cstdint>

#include "screen/screen_layer.h"


// The grid around (x, y); radiusPx is the selected planet's apparent radius.
void DrawPlanetGrid(int16_t x, int16_t y, int16_t radiusPx);

// Put the square back; false when nothing was saved (the caller recomposes the view).
bool RemovePlanetGrid();
