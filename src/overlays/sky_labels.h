// Where the names written over the sky (star, deep-sky and constellation labels) may go.
#pragma once

#include <cstdint>

// True where a sky label must not be written: on the Earth globe and the 25 pixels around it
// (the globe is drawn over the stars, a name there would be written over the land and sea and
// stay), and on the page panel of the demonstration script.
bool SkyLabelBlocked(int32_t x, int32_t y);
