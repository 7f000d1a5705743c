// The rotation of a planet's equator (or a close-up's pole) against the ecliptic: the tilt
// and node in degrees, their sines and cosines and the rotation's matrix elements. The
// projection builds its matrix from them; the Saturn moon positions rotate with them.
#pragma once

struct TiltRotation {
  float poleTilt = 0.0f, poleNode = 0.0f;
  double sinTilt = 0.0, cosTilt = 0.0, sinNode = 0.0, cosNode = 0.0;
  double tiltR11 = 0.0, tiltR12 = 0.0, tiltR22 = 0.0, tiltR13 = 0.0, tiltR23 = 0.0;
  float tiltFactor = 0.0f;
};
extern TiltRotation tiltRotation;

// Sets the fields above for a tilt and node in degrees; tiltFactor also needs the view's
// centre longitude.
void SetTiltRotation(double tilt, double node);
