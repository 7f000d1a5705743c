/*
 * Turns heliocentric positions into screen positions, decides whether they are seen, and generates
 * the ellipses and the Sun symbol drawn with them. The state's centre angles and field scale go
 * into the six coefficients of projMatrix, which Project then applies to each point. A matrix must
 * therefore be built before points are projected, and rebuilt when the angles or the scale change.
 * ProjectOnView chooses between tracking strip, sky sphere and plain projection, and leaves its
 * side results in the shared projection fields.
 */
#include "screen/projection.h"

#include <algorithm>
#include <cmath>

#include "astro/elements.h"
#include "state/angles.h"
#include "state/state.h"
#include "platform/graphics.h"
#include "platform/clock.h"
#include "screen/screen_layer.h"

Projection projection;

namespace {

bool ViewCentredOnPlanet() { return state.planetMode; }

}  // namespace

// Project adds the centre separately, so changing all six signs turns the picture half a turn
// about that centre.
void NegateMatrix() {
  for (int i = 1; i <= 6; ++i) projection.projMatrix[i] = -projection.projMatrix[i];
}

// The coefficients are pixels per unit of length: fieldScale is the length one pixel covers
// across, verticalScale the length it covers down the screen. r enters only for the globe and for
// the sky with a planet.
void BuildSpaceMatrix(double r) {
  const double sL = state.sinCentreLon, cL = state.cosCentreLon;
  const double sB = state.sinCentreLat, cB = state.cosCentreLat;
  const double F = state.fieldScale, V = projection.verticalScale;
  // These are the general coefficients below with sL = -1 and cL = 0, so the centre longitude is
  // held and only the latitude still tilts the view.
  if (state.threeDOrbits && !ViewCentredOnPlanet()) {
    projection.projMatrix[1] = -1.0 / F;
    projection.projMatrix[2] = 0.0;
    projection.projMatrix[4] = 0.0;
    projection.projMatrix[5] = -sB / V;
    projection.projMatrix[6] = cB / V;
  } else {
    double s1 = 1.0 / F, s2 = 1.0 / V;
    if ((state.skyMode && state.planetMode) || state.globeMode) {
      s1 = r / F;
      s2 = r / V;
    }
    projection.projMatrix[1] = sL * s1;
    projection.projMatrix[2] = cL * s1;
    projection.projMatrix[3] = 0.0;
    projection.projMatrix[4] = cL * sB * s2;
    projection.projMatrix[5] = sL * sB * s2;
    projection.projMatrix[6] = cB * s2;
  }
  if (projection.invertView) NegateMatrix();
}

// For points given in the frame of a tilted plane: the rotation is multiplied into the view here,
// so that Project needs no extra step per point. With tiltR11 = tiltR22 = cosTilt = 1 and the
// other terms 0, the general branch reduces to the coefficients of BuildSpaceMatrix at unit scale.
void BuildTiltedMatrix(double tilt, double node) {
  // Fills tiltRotation, which the lines below read.
  SetTiltRotation(tilt, node);
  const double ca = tiltRotation.cosTilt;
  const double sL = state.sinCentreLon, cL = state.cosCentreLon;
  const double sB = state.sinCentreLat, cB = state.cosCentreLat;
  const double F = state.fieldScale, V = projection.verticalScale;
  if (state.threeDOrbits) {
    projection.projMatrix[1] = -1.0 / F;
    projection.projMatrix[5] = -sB / V;
    projection.projMatrix[6] = cB / V;
  } else {
    projection.projMatrix[1] = (tiltRotation.tiltR11 * sL - tiltRotation.tiltR12 * cL) / F;
    projection.projMatrix[2] = (-tiltRotation.tiltR12 * sL + tiltRotation.tiltR22 * cL) / F;
    projection.projMatrix[3] = (tiltRotation.tiltR13 * sL + tiltRotation.tiltR23 * cL) / F;
    projection.projMatrix[4] = ((tiltRotation.tiltR11 * cL + tiltRotation.tiltR12 * sL) * sB - tiltRotation.tiltR13 * cB) / V;
    projection.projMatrix[5] = ((tiltRotation.tiltR12 * cL + tiltRotation.tiltR22 * sL) * sB + tiltRotation.tiltR23 * cB) / V;
    projection.projMatrix[6] = ((tiltRotation.tiltR13 * cL - tiltRotation.tiltR23 * sL) * sB + ca * cB) / V;
  }
  if (projection.invertView) NegateMatrix();
}

// Fits the matrix to coordinates in 4096ths, the scale of the sine tables: a coordinate of 4096
// then counts as length r. It multiplies in place, so a second call needs a freshly built matrix.
void ScaleMatrix(double r) {
  for (int i = 1; i <= 6; ++i) projection.projMatrix[i] = projection.projMatrix[i] * r / 4096.0;
}

// Tests a cone about the direction opposite to the view centre. At centre latitude 0 a coneLimit
// of 0.99 admits points within about 8 degrees of the axis. The offset stays in lastOffset for
// ProjectOnView. A zero offset fails the strict comparison, so the home planet itself is not in
// front.
bool InFrontOfViewer(double x, double y, double z) {
  const int h = state.homePlanet >= 1 && state.homePlanet <= kPlanetCount ? state.homePlanet : kEarth;
  ViewerOffset& o = projection.lastOffset;
  o.relX = x - state.planetX[h];
  o.relY = y - state.planetY[h];
  o.relZ = z - state.planetZ[h];
  o.relDist = std::sqrt(o.relX * o.relX + o.relY * o.relY + o.relZ * o.relZ);
  const double along = o.relX * state.cosCentreLon + o.relY * state.sinCentreLon + o.relZ * state.sinCentreLat;
  return -projection.coneLimit * o.relDist > along;
}

ScreenXY ProjectOnView(double x, double y, double z) {
  Projection& P = projection;
  bool& inFront = P.lastInFront;
  if (state.skyMode) inFront = InFrontOfViewer(x, y, z);
  ViewerOffset& o = P.lastOffset;
  if (state.trackedObject > 0 && !P.drawingSatellites) {
    // From here on relDist is the distance within the ecliptic plane only, and the caller of
    // ProjectPoint receives it so.
    o.relDist = std::sqrt(o.relX * o.relX + o.relY * o.relY);
    const double t = P.trackedLonTangent;
    // The tangent of a difference of angles gives the longitude from the reference directly. With
    // an offset of (1, 1), t = 0 and a strip 640 wide, lon is 45 degrees and the point lies 80
    // pixels left of the centre. A zero offset gives NaN, which NearestClamped sends far off the
    // screen.
    const double lon = std::atan((o.relY - o.relX * t) / (o.relX + o.relY * t));
    const double lat = o.relDist > 0.0 ? std::atan(o.relZ / o.relDist) : (o.relZ >= 0.0 ? M_PI / 2 : -M_PI / 2);
    return {screenLayer.screenCentreX - NearestClamped(P.stripSignedWidth * lon / 6.283185307179586),
            P.stripZeroY - NearestClamped(lat * P.stripPixelsPerRadian)};
  }
  if (state.viewMode == kEarthView) {
    const double* up = P.groundZenith;
    // The product with the zenith direction is negative below the horizon. The cut can only
    // withdraw a "seen" answer, never grant one.
    if (P.groundCut && inFront) inFront = o.relX * up[0] + o.relY * up[1] + o.relZ * up[2] >= 0.0;
    // Puts the body on a sphere of radius 39552 around the viewer, so that only its direction
    // counts. A zero distance falls on the projection centre instead of dividing by zero.
    const double k = o.relDist > 0.0 ? 39552.0 / o.relDist : 0.0;
    return Project(o.relX * k, o.relY * k, o.relZ * k);
  }
  const ScreenXY p = Project(x, y, z);
  inFront = InViewArea(p.x, p.y, 0);
  return p;
}

// Both coordinates are halved together, which keeps the direction from the centre. With the centre
// at 320, x = 40320 goes to 20320, 10320 and then 5320.
ScreenXY PullInFarPoint(ScreenXY p) {
  // Halving converges on the centre; a centre itself beyond the limit (a far saved
  // centre) would never get there, so the halving is bounded and the rest cut off.
  const double cx = projection.projCentreX, cy = projection.projCentreY;
  for (int n = 0; n < 64 && (std::abs(p.x) > 10000 || std::abs(p.y) > 10000); ++n) {
    p.x = static_cast<int32_t>(std::nearbyint(cx + (p.x - cx) / 2.0));
    p.y = static_cast<int32_t>(std::nearbyint(cy + (p.y - cy) / 2.0));
  }
  return {std::clamp(p.x, -10000, 10000), std::clamp(p.y, -10000, 10000)};
}

// The bounds are strict: margin 0 on the 480-row screen accepts x 1..638 and y 1..478. A positive
// margin also keeps 22 rows free for the bar, so margin 5 ends at y = 451.
bool InViewArea(int32_t x, int32_t y, int16_t margin) {
  const int32_t bottom = ScreenBottom();
  const int32_t bar = margin > 0 ? 22 : 0;
  return margin < x && x < 639 - margin && margin < y && y < bottom - margin - bar;
}

bool AboveBar(int16_t x, int16_t y) {
  const int bottom = ScreenBottom();
  const bool a = y < bottom - 28;
  // Stored before the panel is considered, so the Moon's flag tells only about the bar.
  projection.moonAboveBar = a;
  if (!projection.infoPanelShown || !a) return a;
  return y < bottom - 86 || x > 500;
}

// Tracking counts as wide up to magnification 1024 for planets 1..4 and up to 256 for 5..9.
bool WideSpaceView() {
  if (state.viewMode == kSpaceView) return true;
  if (state.viewMode != kSpaceTracking) return false;
  const int p = state.selectedPlanet;
  if (p >= 1 && p <= 4) return state.magnification < 1025;
  if (p >= 5 && p <= 9) return state.magnification < 257;
  return false;
}

void MarkFittingOrbits() {
  for (int i = 1; i <= 9; ++i) {
    // Height in degrees of the orbit's plane at the centre longitude; the difference from
    // centreLat is the angle at which the orbit is seen.
    const double u = std::sin((state.centreLon - elements.planetNode[i]) / kDegPerRad) * elements.planetInclination[i];
    // An orbit of 150 at field scale 0.1, seen at 30 degrees, gives 750 and does not fit; at 10
    // degrees it gives about 260 and does.
    const double w = std::fabs(std::sin((state.centreLat - u) / kDegPerRad) * planetSemiMajorAxis[i] / state.fieldScale);
    projection.orbitFits[i] = 639.0 > w;
  }
  if (state.skyMode && state.homePlanet >= 1 && state.homePlanet <= 9) projection.orbitFits[state.homePlanet] = false;
}

// Must run before EllipsePoints, which reads these tables. Sin 30 degrees is stored as 2048.
void BuildTrigTables() {
  for (int i = 0; i <= 360; ++i) {
    projection.sinTable[i] = static_cast<int16_t>(std::nearbyint(std::sin(i / kDegPerRad) * 4096.0));
    projection.cosTable[i] = static_cast<int16_t>(std::nearbyint(std::cos(i / kDegPerRad) * 4096.0));
  }
}

// Appends to the point list from ellipsePointCount on, so several arcs can be chained. The start
// is included and the end is not: 0 to 360 in steps of 90 gives four points, without the closing
// one.
void EllipsePoints(int16_t cx, int16_t cy, int16_t from, int16_t to, int16_t ra, int16_t rb,
                   int16_t step, double angle) {
  double s = std::sin(angle), c = std::cos(angle);
  // The same half turn as NegateMatrix, so that ellipses agree with projected points.
  if (projection.invertView) {
    s = -s;
    c = -c;
  }
  const double ax = ra * c / 4096.0, ay = ra * s / (screenLayer.pixelAspect * 4096.0);
  const double bx = rb * s / 4096.0, by = rb * c / (screenLayer.pixelAspect * 4096.0);
  int d = step < 0 ? -step : step;
  // A zero step would never advance the angle; a range shorter than one step yields no points.
  if (d == 0 || std::abs(from - to) < d) return;
  if (from > to) d = -d;
  int a = from;
  do {
    if (projection.ellipsePointCount < 1) projection.ellipsePointCount = 1;
    if (projection.ellipsePointCount > kEllipsePointMax) return;  // the list is full: the figure ends here
    // The second remainder brings negative angles into the table: -30 becomes 330.
    const int k = ((a % 360) + 360) % 360;
    ScreenPoint& p = projection.ellipsePoints[projection.ellipsePointCount];
    p.x = static_cast<int16_t>(cx + std::nearbyint(projection.cosTable[k] * ax - projection.sinTable[k] * bx));
    p.y = static_cast<int16_t>(cy - std::nearbyint(projection.sinTable[k] * by + projection.cosTable[k] * ay));
    ++projection.ellipsePointCount;
    a += d;
  } while (d > 0 ? a < to : a > to);
}

void DrawStarPoint(int16_t x, int16_t y, int inner, int outer, int size) {
  if (size == 1) {
    platform::PutPixel(x, y, inner);
    platform::PutPixel(x, y - 1, outer);
    platform::PutPixel(x - 1, y, outer);
    platform::PutPixel(x + 1, y, outer);
    platform::PutPixel(x, y + 1, outer);
    return;
  }
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx) platform::PutPixel(x + dx, y + dy, (dx != 0 && dy != 0) ? outer : inner);
}

// Darkens the rim with dots that grow denser outwards from 0.85 of the radius. For r = 100 the
// spread is 44; at distance 95 the depth is about 31.2, the limit 21.6, and so half the pixels are
// dotted.
void DitherSunDisk(int16_t r) {
  if (r < 5) return;
  const long inner = std::lrint(std::nearbyint((0.85 * r) * (0.85 * r)));
  const int spread = static_cast<int>(std::nearbyint(0.44 * r));
  const double depth0 = 0.528 * r;
  // A fixed seed repeats the same dots at each redraw of the same radius.
  platform::SeedRandom(609539955u);
  const double aspect = screenLayer.pixelAspect;
  for (int i = 0; i <= r; ++i) {
    const double h = static_cast<double>(r) * r - static_cast<double>(i) * i;
    const int jmax = static_cast<int>(std::nearbyint(std::sqrt(h) / aspect)) - 1;
    for (int j = 0; j <= jmax; ++j) {
      const double ja = j * aspect;
      if (i * i + ja * ja <= inner) continue;
      const double depth = std::sqrt(std::fmax(0.0, h - ja * ja));
      if (platform::Random(spread) < depth0 - depth) {
        // One draw decides four mirrored pixels, so the pattern is symmetrical about both axes.
        platform::PutPixel(projection.sunScreenX + i, projection.sunScreenY + j, screenLayer.sunDiskColour);
        platform::PutPixel(projection.sunScreenX - i, projection.sunScreenY + j, screenLayer.sunDiskColour);
        platform::PutPixel(projection.sunScreenX + i, projection.sunScreenY - j, screenLayer.sunDiskColour);
        platform::PutPixel(projection.sunScreenX - i, projection.sunScreenY - j, screenLayer.sunDiskColour);
      }
    }
  }
}

void DrawSun() {
  if (state.skyMode) return;
  const int core = (screenLayer.rgbColours && !state.threeDOrbits) ? 7 : 4;
  const int middle = 4, outer = 3, rays = 2;
  // Zero means the Sun has no disk; only the branch above magnification 128 raises it.
  projection.sunRadiusPx = 0;
  const int32_t M = state.magnification < 1 ? 1 : state.magnification;
  const int sx = projection.sunScreenX, sy = projection.sunScreenY;
  if (state.fieldScale > 0.1f) {
    int L[3] = {8, 5, 3};
    // Low magnifications shorten the rays: M = 16 gives 8, 4 and 3, M = 1 gives 4, 2 and 0.
    if (M < 32) {
      const double lm = std::log(static_cast<double>(M));
      L[0] = static_cast<int>(std::nearbyint(lm / std::log(2.0))) + 4;
      L[1] = static_cast<int>(std::nearbyint(lm / std::log(4.0))) + 2;
      L[2] = static_cast<int>(std::nearbyint(lm / std::log(3.0)));
    }
    int V[3];
    for (int k = 0; k < 3; ++k)
      V[k] = screenLayer.hotLetterDrop == 1 ? static_cast<int>(std::nearbyint(L[k] / screenLayer.pixelAspect)) : L[k];
    const int colour[3] = {rays, outer, middle};
    // Longest rays first, so the shorter ones in other colours remain visible on top of them.
    for (int k = state.threeDOrbits ? 1 : 0; k < 3; ++k) {
      platform::SetColour(colour[k]);
      platform::Line(sx - L[k], sy, sx + L[k], sy);
      platform::Line(sx, sy - V[k], sx, sy + V[k]);
    }
    platform::PutPixel(sx, sy, core);
  }
  int outline = middle, fill = core;
  if (M > 1024) {
    outline = 8;
    fill = 9;
  }
  if (M > 128) {
    // Field scale 0.01 gives 69.6, drawn as 70 pixels; a tiny disk is kept at 2.
    projection.sunRadiusPx = static_cast<int16_t>(std::nearbyint(std::fmax(2.0, 0.696 / state.fieldScale)));
    if (projection.sunRadiusPx > 2000) projection.sunRadiusPx = 2000;
    platform::SetColour(outline);
    platform::SetFillStyle(platform::kSolidFill, fill);
    platform::FillEllipse(sx, sy, projection.sunRadiusPx, static_cast<int>(std::nearbyint(projection.sunRadiusPx / screenLayer.pixelAspect)));
    DitherSunDisk(projection.sunRadiusPx);
  } else {
    DrawStarPoint(sx, sy, core, middle, M < 33 ? 1 : 2);
  }
  platform::SetLineStyle(platform::kSolidLine, 0, 1);
}
