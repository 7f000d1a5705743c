// The sky view: view-direction frames, the zoom ladder, the bar texts of the
// direction and magnification fields, aiming at bodies and the topocentric shift.
//
// Sky modes (2, 4): viewLat/viewLon are declination/right ascension of the view
// centre; centreLat/centreLon are the negated ecliptic latitude and the ecliptic
// longitude + 180 of it. Other modes: both pairs are the same (ecliptic, negated
// latitude, longitude + 180).
#pragma once

#include <string>

#include "screen/menu_bar.h"
#include "screen/view_switches.h"


// The three 5-character bar texts: magnificationText, latitudeText and longitudeText in
// screen/menu_bar.h, written here.


// The sky view's record.
struct SkyView {
  // Offsets (degrees) added when the view is aimed at a body or an ecliptic point.
  float panLon = 0.0f, panLat = 0.0f;
  // Set by ZoomView/TurnView when they change the view without recomposing.
  bool viewNotComposed = false;
};
extern SkyView skyView;

void UpdateViewCentre();
void LatitudeText();
void LongitudeText();
void MagnificationText();

float MinimumFieldScale();
void ScaleField(double factor);

// One key of the zoom and turn commands (scan codes 72 Up, 80 Down, 75 Left,
// 77 Right); true when the view was at its limit (the caller sounds the tone).
bool ZoomStep(int scanCode);
bool TurnStep(int scanCode, int stepDegrees);

void AimAtBody(int body);
// AimAtBody for callers that run while the pointer may stand over the direction fields.
void AimAtBodyUnderPointer(int body);
void AimAtEcliptic();
// Draws the latitude and longitude cells of the bar from their texts.
void DrawDirectionFields();

// Shift a geocentric vector (10^6 km) from the Earth's centre to the site.
void TopocentricCorrection(double& x, double& y, double& z);

// The sky objects of a composition: figures, grid, then the strip of a tracked
// object or the deep-sky objects and the stars.
void DrawSkyLayer();
