// The Space View: orbits of planets, comets and asteroids and a dot for each body, seen
// from a rotation and a tilt, optionally as a two-eye "3-D Orbits" pair.
#pragma once

#include <cstdint>

#include "screen/projection.h"
#include "screen/view_switches.h"
#include "sim/integration.h"

// Dot colours of the planets in the sky view and in "3-D Orbits".
extern const uint8_t kThreeDColourRow[10];

void ComposeSpaceView();
void DrawPlanetOrbits();
void DrawMinorOrbits();
// The orbits of the loaded asteroids that are on (comets left out) in the colour, whether or
// not "Draw Orbits" is on, over the present Space View; answers how many were drawn.
int PlotAsteroidOrbits(int colour);
void DrawBodyDots(const uint8_t colours[10]);
void SetUpProject3D();  // eye offset, viewer distance and depth factor of Project3D
// The right eye's image of a point and whether the point lies in front of the eyes (a point at
// or behind them has no image: the projection centre, not drawn).
struct EyePoint {
  int32_t x, y;
  bool inFront;
};
EyePoint Project3D(double x, double y, double z);
void DrawSkyBodies();
void DrawEquinoxLine();

// Left-eye points of the orbit being drawn under "3-D Orbits".
constexpr int kLeftEyeMax = 400;
// The Space View's record: the eyes' distance, the dots' screen positions and the colours under
// them, the left-eye points of the orbit being drawn.
struct SpaceView {
  int32_t eyeDistance = 80;  // "3-D Orbits" viewing distance, centimetres
  uint8_t planetUnderColour[10]{};
  int16_t minorScreenX[21]{}, minorScreenY[21]{};
  int16_t minorPrevScreenX[21]{}, minorPrevScreenY[21]{};  // also the comets' tail ends
  uint8_t dotUnderColour[21]{};  // minor bodies, and the satellites of a planet view
  bool viewComposed{};
  uint8_t skyPlanetColours[10]{};
  int16_t leftEyeX[kLeftEyeMax]{}, leftEyeY[kLeftEyeMax]{};
  bool leftEyeDrawn[kLeftEyeMax]{};
  int leftEyeCount{};
};
extern SpaceView spaceView;

// The screen position of a projection as the 16-bit fields keep it.
int16_t ScreenCoordinate(int32_t v);

// The 3-D orbits' set-up factors as a fresh run has them.
void ResetThreeDFactors();
