/*
 * Draws a net of latitude circles and meridians over a sphere and can take it off again.
 * DrawPlanetGrid fixes the sphere's size, saves the square of screen beneath it, fills the shared
 * grids fields with the rotation and scales, then has GridPoint turn each longitude and latitude
 * into a pixel. Those fields and tiltRotation are set before the first GridPoint call.
 * RemovePlanetGrid goes by gridImageSaved and the image's pending flag, so a saved square is put
 * back at most once per drawing.
 */
#include "overlays/planet_grid.h"

#include <cmath>

#include "astro/sidereal.h"
#include "overlays/celestial_grid.h"
#include "platform/graphics.h"
#include "screen/projection.h"
#include "state/angles.h"
#include "state/state.h"


namespace {

constexpr int kMeridians = 18, kLatitudes = 17;

int Nint(double v) { return static_cast<int>(std::nearbyint(v)); }
int Clip16(int32_t v) { return v > 30000 ? 30000 : (v < -30000 ? -30000 : static_cast<int>(v)); }

struct GridPointXY {
  int32_t x = 0, y = 0;
  bool set = false;
};

}  // namespace

void DrawPlanetGrid(int16_t x, int16_t y, int16_t radiusPx) {
  const SimulationState& s = state;
  SetViewArea(false);
  platform::SetTextJustify(platform::kCentreText, platform::kMiddleText);
  // Radii here are in 1/64 pixel: the default 4944 is 77.25 pixels, so g is 87 with its margin of
  // 10. A close-up of more than 50 pixels takes the planet's own radius.
  grids.sphereRadius = 4944.0;
  if ((s.planetMode || s.trackedObject > 0) && radiusPx > 50) grids.sphereRadius = 64.0 * radiusPx;
  const int g = Nint(grids.sphereRadius / 64.0) + 10;
  grids.gridRadiusPx = static_cast<uint8_t>(g > 255 ? 255 : g);
  const int gy = Nint(g / screenLayer.pixelAspect);
  // The square is saved only when the whole of it lies inside the view; else the removal
  // recomposes.
  grids.gridImage.pending = false;
  grids.gridImageSaved = InViewArea(x, y, static_cast<int16_t>(g + 1));
  if (grids.gridImageSaved) SaveRegion(grids.gridImage, x - g, y - gy, 2 * g + 1, 2 * gy + 1);
  grids.gridImageSaved = grids.gridImage.pending;

  GridPointXY points[kMeridians][kLatitudes];
  int cx = x, cy = y;
  if (s.planetMode) {
    cx = projection.projCentreX;
    cy = projection.projCentreY;
  } else {
    // Outside planet mode the shared tilt is overwritten with the obliquity; node 180 makes
    // gridRotation below just centreLon in radians.
    tiltRotation.cosTilt = obliquity.cosObliquity;
    tiltRotation.sinTilt = -obliquity.sinObliquity;
    tiltRotation.poleNode = 180.0f;
  }
  grids.gridRotation = (s.centreLon + 180.0 - tiltRotation.poleNode) / kDegPerRad;
  const double sgn = projection.invertView ? -1.0 : 1.0;
  grids.gridScaleX = static_cast<float>(sgn / 64.0);
  grids.gridScaleY1 = static_cast<float>(sgn * s.sinCentreLat / 64.0 / screenLayer.pixelAspect);
  grids.gridScaleY2 = static_cast<float>(sgn * grids.sphereRadius * s.cosCentreLat / 64.0 / screenLayer.pixelAspect);

  for (int n = 0; n < kLatitudes; ++n) {
    // Runs from 80 to -80, with n = 8 the equator; leaving out the poles keeps the division by cp
    // finite.
    const int phi = 80 - 10 * n;
    platform::SetColour(phi == 0 && s.trackedObject == 0 ? 10 : 1);
    const double sp = std::sin(phi / kDegPerRad), cp = std::cos(phi / kDegPerRad);
    const double A = cp * tiltRotation.sinTilt / 4096.0, B = sp * tiltRotation.cosTilt, C = 4096.0 * tiltRotation.sinTilt * sp / cp;
    int32_t px, py;
    if (phi == 0) {
      const bool flip = (tiltRotation.poleTilt < -100.0f) != (s.centreLat < 0.0f);
      GridPoint(0, flip ? -90 : 90, cx, cy, px, py);
      platform::OutTextXY(Clip16(px), Clip16(py), flip ? "S" : "N");
    }
    GridPoint(0, phi, cx, cy, px, py);
    if (phi == 0 && !s.planetMode && s.trackedObject == 0) platform::Line(cx, cy, Clip16(px), Clip16(py));
    platform::MoveTo(Clip16(px), Clip16(py));
    // The extra step t = 18 wraps to m = 0 and closes the circle.
    for (int t = 0; t <= kMeridians; ++t) {
      const int m = t % kMeridians, k = 20 * m;
      GridPoint(4 * m, phi, cx, cy, px, py);
      const double q = projection.sinTable[k] * A + B;
      // Rounding can push q slightly past 1; fmax then keeps the root from becoming NaN.
      const double h = std::sqrt(std::fmax(0.0, 1.0 - q * q));
      const double lonDeg = kDegPerRad * ArcTan2(projection.cosTable[k], projection.sinTable[k] * tiltRotation.cosTilt - C);
      // Brings the angle into 0..359 as a table index: -30 % 360 stays -30, and adding 360 gives
      // 330.
      const int u = ((Nint(720.0 + tiltRotation.poleNode - s.centreLon - lonDeg) % 360) + 360) % 360;
      // At a pole of the view (h = 0) the point lies on the limb: not drawn.
      const bool visible = h > 0.0 && std::cos(ArcTan2(projection.cosTable[u], projection.sinTable[u] * s.cosCentreLat +
                                                                        4096.0 * s.sinCentreLat * q / h)) > 0.0;
      // Only every second circle is drawn (80, 60, ... -80), but the points between are kept, so
      // the meridians bend every 10 degrees.
      if (phi % 20 == 0 && visible) platform::LineTo(Clip16(px), Clip16(py));
      else platform::MoveTo(Clip16(px), Clip16(py));
      if (visible) points[m][n] = {px, py, true};
    }
  }
  // A segment needs both ends visible, so meridians break off at the limb.
  for (int m = 0; m < kMeridians; ++m)
    for (int n = 0; n + 1 < kLatitudes; ++n)
      if (points[m][n].set && points[m][n + 1].set)
        platform::Line(Clip16(points[m][n].x), Clip16(points[m][n].y), Clip16(points[m][n + 1].x),
                       Clip16(points[m][n + 1].y));
  platform::PutPixel(cx, cy, screenLayer.orbitColours[3]);
  platform::Ellipse(cx, cy, 0, 360, Nint(grids.sphereRadius / 64.0), Nint(grids.sphereRadius / 64.0 / screenLayer.pixelAspect));
  if (s.viewMode == kSpaceView) DrawSun();
  platform::SetTextJustify(platform::kLeftText, platform::kTopText);
}

bool RemovePlanetGrid() {
  if (!grids.gridImageSaved || !grids.gridImage.pending) return false;
  RestoreRegion(grids.gridImage);
  grids.gridImageSaved = false;
  return true;
}
