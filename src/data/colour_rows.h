// Colour index of each planet (Mercury..Pluto) in five brightness rows: row 0 brightest,
// row 3 darkest, row 4 the extra row of the space view.
#pragma once

#include <cstdint>

constexpr uint8_t kColourRows350[5][9] = {
    {4, 4, 7, 6, 4, 4, 7, 10, 3},
    {3, 9, 10, 6, 4, 9, 10, 15, 2},
    {2, 3, 15, 8, 9, 3, 10, 15, 2},
    {2, 2, 2, 0, 3, 3, 2, 2, 0},
    {3, 4, 0, 6, 4, 9, 10, 15, 2},
};

constexpr uint8_t kColourRows480[5][9] = {
    {6, 7, 11, 8, 7, 7, 11, 10, 3},
    {4, 4, 11, 3, 6, 5, 11, 3, 2},
    {2, 3, 3, 2, 5, 4, 3, 2, 1},
    {1, 2, 2, 1, 3, 2, 0, 0, 0},
    {6, 7, 7, 8, 7, 9, 14, 10, 0},
};

// The planets' dots in the sky views, Mercury..Pluto: colours the sky scheme gives no star
// (the stars are its greys), so that a planet can be told from a star: pale yellow for the
// bright ones, Mars red-brown, Uranus and Neptune blue.
constexpr uint8_t kSkyPlanetColours350[9] = {9, 9, 7, 6, 9, 9, 7, 10, 10};
constexpr uint8_t kSkyPlanetColours480[9] = {9, 9, 11, 8, 9, 9, 11, 10, 10};
