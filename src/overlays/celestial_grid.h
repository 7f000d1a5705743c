// The celestial grid of the Earth View and the tilted-sphere grid tables that the
// planet grid shares.
#pragma once

#include <cstdint>

#include "screen/projection.h"

// 37 x 19 entries: longitude index i = 18..54 (5i degrees), latitude index
// j = 0..18 (5j degrees, j = 18 standing for 89). Longitude in radians (0..2pi),
// and the sine of the latitude, after the sphere is turned by the tilt.
constexpr int kGridLonFirst = 18;
extern float gridLonTable[37][19];
extern float gridLatTable[37][19];

// Projection state of the grid being drawn.
extern double sphereRadius;
extern double gridRotation;
extern float gridScaleX, gridScaleY1, gridScaleY2;

void PrepareGridTables();

// One point of the grid sphere: a = longitude index in 5-degree steps (0..72),
// b = latitude in degrees, (cx, cy) the centre.
void GridPoint(int a, int b, int cx, int cy, int32_t& x, int32_t& y);

void DrawCelestialGrid();

// The screen position of (resultRa, resultDec) on the sky sphere.
ScreenXY ProjectRaDecOnSphere();
