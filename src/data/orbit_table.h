// Heliocentric points of the nine planets' orbits, for drawing them without solving Kepler.
#pragma once

#include <cstdint>

// Point k lies 2k degrees along the orbit (point 180 repeats point 0). A stored value v
// stands for v * 2^orbitShift[planet] / 4096 in 10^6 km.
struct OrbitRecord {
  int16_t x[181];
  int16_t y[181];
  int16_t z[181];
};
static_assert(sizeof(OrbitRecord) == 1086);

constexpr int orbitShift[10] = {0, 4, 4, 5, 5, 7, 8, 9, 10, 10};

extern const OrbitRecord orbitTable[10];  // index 1..9
