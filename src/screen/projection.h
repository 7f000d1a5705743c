// The projection of heliocentric positions onto the screen, the visibility questions the
// renderers ask, the whole-degree sine and cosine tables, the ellipse point generator and
// the Sun symbol of the space view.
#pragma once

#include <cstdint>

#include "state/tilt.h"

extern double projMatrix[7];  // m1..m6 (index 0 unused)
extern int16_t projCentreX, projCentreY;
extern int32_t screenX, screenY;  // result of the last projection
extern double relX, relY, relZ, relDist;
extern bool pointInFront;
extern float coneLimit;
extern float verticalScale;  // fieldScale * pixelAspect
extern bool invertView;
extern bool drawingSatellites;
extern bool orbitFits[10];
extern int16_t sinTable[361], cosTable[361];  // nint(4096 sin i deg), nint(4096 cos i deg)

struct ScreenPoint {
  int16_t x, y;
};
constexpr int kEllipsePointMax = 300;
extern ScreenPoint ellipsePoints[kEllipsePointMax + 1];  // 1..300
extern int16_t ellipsePointCount;  // next free entry; callers set it to 1

extern int16_t sunScreenX, sunScreenY, sunRadiusPx;
// Where the views last drew the bodies, for the bar's Moon dot and the pointer's pick.
extern int16_t planetScreenX[10], planetScreenY[10];
extern int16_t moonScreenX, moonScreenY;
extern uint8_t moonRadiusPx;
extern int16_t selectedRadiusPx;  // the selected planet's disk in a planet view

// Kept by the tracking strip: signed width of a full turn in pixels, tangent of the
// reference longitude, screen row of latitude 0, pixels per radian.
extern int32_t stripSignedWidth;
extern double trackedLonTangent;
extern int32_t stripZeroY;
extern float stripPixelsPerRadian;

void BuildSpaceMatrix(double r);
void BuildTiltedMatrix(double tilt, double node);
void ScaleMatrix(double r);
void NegateMatrix();
void Project(double x, double y, double z);
void ProjectPoint(double x, double y, double z);
bool InFrontOfViewer(double x, double y, double z);
void ClampFarPoint();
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

// Set by AboveBar: the Moon's dot is above the bar.
extern bool moonAboveBar;
// An information panel is shown above the bar (the script player's page mode).
extern bool infoPanelShown;
