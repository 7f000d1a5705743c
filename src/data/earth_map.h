// The Earth's one-degree surface map of the globe renderer (constant data).
#pragma once

#include <cstdint>

constexpr int kEarthMapRows = 161;     // latitudes -80..80
constexpr int kEarthMapColumns = 360;  // longitudes -180..179, east positive
// Cell (lat, col) is at 28800 + 360 lat + col. Bit 0 cloud; bits 1-2 class: 0 water, 1..3 land.
extern const uint8_t kEarthSurfaceMap[kEarthMapRows * kEarthMapColumns];
