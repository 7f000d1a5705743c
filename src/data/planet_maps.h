// The one-degree surface maps of Mars, Jupiter and Mercury (constant data), in the layout of
// the Earth's map (data/earth_map.h): cell (lat, col) at 28800 + 360 lat + col; bits 1-2 a
// brightness class 0..3, darker to brighter; bit 0 the polar caps of Mars, the Great Red Spot
// of Jupiter.
#pragma once

#include <cstdint>

#include "data/earth_map.h"

extern const uint8_t kMarsSurfaceMap[kEarthMapRows * kEarthMapColumns];
extern const uint8_t kJupiterSurfaceMap[kEarthMapRows * kEarthMapColumns];
extern const uint8_t kMercurySurfaceMap[kEarthMapRows * kEarthMapColumns];
