// The celestial grid of the Earth View and the tilted-sphere grid tables that the
// planet grid shares.
#pragma once

#include <cstdint>

#include "astro/sidereal.h"  // RaDec
#include "screen/projection.h"
#include "screen/screen_layer.h"

// 37 x 19 entries: longitude index i = 18..54 (5i degrees), latitude index
// j = 0..18 (5j degrees, j = 18 standing for 89). Longitude in radians (0..2pi),
// and the sine of the latitude, after the sphere is turned by the tilt.
constexpr int kGridLonFirst = 18;

// The grids' record: the tilted-sphere tables and the projection of the grid being drawn
// (celestial and planet grid), and the planet grid's saved square.
struct Grids {
  float gridLonTable[37][19]{};
  float gridLatTable[37][19]{};
  // Projection state of the grid being drawn.
  double sphereRadius = 39552.0;
  double gridRotation = 0.0;
  float gridScaleX = 0.0f, gridScaleY1 = 0.0f, gridScaleY2 = 0.0f;
  uint8_t gridRadiusPx = 0;  // half the side of the saved square, pixels
  bool gridImageSaved = false;  // the square was saved and can be put back
  SavedRegion gridImage{};
};
extern Grids grids;

void PrepareGridTables();

// One point of the grid sphere: a = longitude index in 5-degree steps (0..72),
// b = latitude in degrees, (cx, cy) the centre.
void GridPoint(int a, int b, int cx, int cy, int32_t& x, int32_t& y);

void DrawCelestialGrid();

// The screen position of a direction on the sky sphere.
ScreenXY ProjectRaDecOnSphere(RaDec d);
