// The projection of heliocentric positions onto the screen, the visibility questions the
// renderers ask, the whole-degree sine and cosine tables, the ellipse point generator and
// the Sun symbol of the space view.
#pragma once

#include <cmath>
#include <cstdint>

#include "state/tilt.h"

struct ScreenPoint {
  int16_t x, y;
};
constexpr int kEllipsePointMax = 300;

// Where a heliocentric point lies from the home planet (10^6 km).
struct ViewerOffset {
  double relX = 0.0, relY = 0.0, relZ = 0.0, relDist = 0.0;
};

// A projected point: screen position (may lie far off the screen).
struct ScreenXY {
  int32_t x, y;
};

// What ProjectPoint finds: the screen position, the offset from the home planet and
// whether the point is seen (in front of the viewer in the sky views, on the view area
// in the others).
struct ProjectedPoint {
  int32_t x, y;
  double relX, relY, relZ, relDist;
  bool inFront;
};

// The projection's fields, at their start-up values.
struct Projection {
  double projMatrix[7] = {};  // m1..m6 (index 0 unused)
  int16_t projCentreX = 320, projCentreY = 240;
  float coneLimit = 0.99f;
  float verticalScale = 64.0f;  // fieldScale * pixelAspect
  bool invertView = false;
  bool drawingSatellites = false;
  bool orbitFits[10] = {};
  int16_t sinTable[361] = {}, cosTable[361] = {};  // nint(4096 sin i deg), nint(4096 cos i deg)

  ScreenPoint ellipsePoints[kEllipsePointMax + 1] = {};  // 1..300
  int16_t ellipsePointCount = 1;  // next free entry; callers set it to 1

  int16_t sunScreenX = 320, sunScreenY = 240, sunRadiusPx = 0;
  // Where the views last drew the bodies, for the bar's Moon dot and the pointer's pick.
  int16_t planetScreenX[10] = {}, planetScreenY[10] = {};
  int16_t moonScreenX = 1000, moonScreenY = 1000;
  uint8_t moonRadiusPx = 0;
  int16_t selectedRadiusPx = 0;  // the selected planet's disk in a planet view

  // Kept by the tracking strip: signed width of a full turn in pixels, tangent of the
  // reference longitude, screen row of latitude 0, pixels per radian.
  int32_t stripSignedWidth = 0;
  double trackedLonTangent = 0.0;
  int32_t stripZeroY = 0;
  float stripPixelsPerRadian = 0.0f;

  // The Earth View's ground, written by the sky view at each composition: a body below the
  // site's horizon (groundZenith, the ecliptic frame) is not seen.
  bool groundCut = false;
  double groundZenith[3] = {};

  bool moonAboveBar = false;    // set by AboveBar: the Moon's dot is above the bar
  bool infoPanelShown = false;  // an information panel is shown above the bar (script pages)

  // Outside the sky views the tracking strip has no offset of its own: it goes on from
  // the last one InFrontOfViewer found, and keeps the last "seen" answer.
  ViewerOffset lastOffset;
  bool lastInFront = false;
};
extern Projection projection;

void BuildSpaceMatrix(double r);
void BuildTiltedMatrix(double tilt, double node);
void ScaleMatrix(double r);
void NegateMatrix();
// Results beyond this are far off any screen; holding them here keeps the 32-bit
// conversion defined and ClampFarPoint's arithmetic in range.
constexpr double kFarLimit = 1.0e9;
inline int32_t NearestClamped(double v) {
  if (!(v > -kFarLimit)) v = -kFarLimit;  // also catches NaN
  if (v > kFarLimit) v = kFarLimit;
  return static_cast<int32_t>(std::nearbyint(v));
}

// The screen position of a point in the current matrix. Inline: the renderers call it for
// every star and orbit point.
inline ScreenXY Project(double x, double y, double z) {
  const double* m = projection.projMatrix;
  return {NearestClamped(projection.projCentreX - x * m[1] + y * m[2] + z * m[3]),
          NearestClamped(projection.projCentreY + x * m[4] + y * m[5] - z * m[6])};
}

// ProjectPoint's work: the screen position; leaves the offset and the answer in
// projection.lastOffset and projection.lastInFront.
ScreenXY ProjectOnView(double x, double y, double z);
// The screen position of a body as the current view shows it (sky sphere, tracking strip
// or plain projection) and whether it is seen.
inline ProjectedPoint ProjectPoint(double x, double y, double z) {
  const ScreenXY p = ProjectOnView(x, y, z);
  const ViewerOffset& o = projection.lastOffset;
  return {p.x, p.y, o.relX, o.relY, o.relZ, o.relDist, projection.lastInFront};
}
bool InFrontOfViewer(double x, double y, double z);

// A far point pulled in towards the centre, within 10000 pixels.
ScreenXY PullInFarPoint(ScreenXY p);
inline ScreenXY ClampFarPoint(ScreenXY p) {
  if (std::abs(p.x) <= 10000 && std::abs(p.y) <= 10000) return p;
  return PullInFarPoint(p);
}
bool InViewArea(int32_t x, int32_t y, int16_t margin);
bool AboveBar(int16_t x, int16_t y);
bool WideSpaceView();
void MarkFittingOrbits();
void BuildTrigTables();
void EllipsePoints(int16_t cx, int16_t cy, int16_t from, int16_t to, int16_t ra, int16_t rb,
                   int16_t step, double angle);
void DrawSun();
void DitherSunDisk(int16_t r);
void DrawStarPoint(int16_t x, int16_t y, int inner, int outer, int size);
