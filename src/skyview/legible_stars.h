// Stars of the legible look: the bright ones larger and brighter by magnitude, in the greys
// the sky scheme gives the stars (entries 2..7 on the coloured scale, 2..4 on the plain one).
#pragma once

#include <cstdint>

struct LegibleStarShape {
  uint8_t across;  // 1, 2 (a 2 x 2 square from the star's pixel right and down) or 3 (a 3 x 3 square round it)
  uint8_t colour;
  uint8_t corner;  // the corners of the 3 x 3 square
};
// By F = magnitude - 10 u (tenths), as the plain look's scales.
LegibleStarShape LegibleShape(int f, bool colouredScale);
// The star at (x, y): each pixel of its shape set unless a brighter one is there already.
void DrawLegibleStar(int32_t x, int32_t y, int f, bool colouredScale);
