// The near side of the Moon for the sky view's lunar disk: 181 rows of 46 bytes, four 2-bit
// pixels a byte (the leftmost in the top two bits). The table is a quarter turn from the
// screen: a row is a horizontal position on the disk (row 0 the left limb, row 90 the
// middle, row 180 the right limb), a column (0..180 used, 184 stored) a vertical position
// from the northern limb. Levels: 0 off the disk, 1 maria, 2 highlands, 3 the brightest.
#pragma once

#include <cstdint>

constexpr int kLunarMapRowBytes = 46;
constexpr int kLunarMapRows = 181;
constexpr int kLunarMapBytes = kLunarMapRowBytes * kLunarMapRows;  // 8326
constexpr int kLunarMapMiddle = 90 * kLunarMapRowBytes;            // byte 4140

extern const uint8_t lunarMap[kLunarMapBytes];
