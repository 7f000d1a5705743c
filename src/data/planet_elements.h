// Constant tables of the planets' mean elements and the 1980-2004 outer-planet fits.
#pragma once

struct ElementPolynomial {
  float c0, c1, c2, c3;
};

// [planet 1..9][M, e, i, omega, Omega]
extern const ElementPolynomial planetElementTable[10][5];

// [planet 5..8][period 1..5][c0..c6]
extern const float outerPlanetFits[9][6][7];
