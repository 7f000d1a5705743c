// The Space View: orbits of planets, comets and asteroids and a dot for each body, seen
// from a rotation and a tilt, optionally as a two-eye "3-D Orbits" pair.
#pragma once

#include <cstdint>

extern int32_t eyeDistance;  // "3-D Orbits" viewing distance, centimetres
extern int16_t planetScreenX[10], planetScreenY[10];
extern uint8_t planetUnderColour[10];
extern int16_t minorScreenX[21], minorScreenY[21];
extern int16_t minorPrevScreenX[21], minorPrevScreenY[21];  // also the comets' tail ends
extern uint8_t dotUnderColour[21];  // minor bodies, and the satellites of a planet view
extern bool drawOrbitsOn;           // "Draw Orbits"
extern uint8_t minorActiveCount;
extern bool viewComposed;

// Dot colours of the planets in the sky view and in "3-D Orbits".
extern const uint8_t kThreeDColourRow[10];
extern uint8_t skyPlanetColours[10];

// Planets' semi-major axes in 10^6 km.
extern const float kPlanetAxis[10];

void ComposeSpaceView();
void DrawPlanetOrbits();
void DrawMinorOrbits();
void DrawBodyDots(const uint8_t colours[10]);
void Project3D(double x, double y, double z);
void DrawSkyBodies();
void DrawEquinoxLine();

// The sky-view composer, installed by the sky view (nothing until then).
extern void (*composeSkyView)();
// Element-derived computations of the minor bodies, installed by the elements module.
extern double (*smallBodySemiMajorAxis)(int n);
extern void (*smallBodyState)(int n);
