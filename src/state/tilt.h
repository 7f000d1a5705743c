// The rotation of a planet's equator (or a close-up's pole) against the ecliptic: the tilt
// and node in degrees, their sines and cosines and the rotation's matrix elements. The
// projection builds its matrix from them; the Saturn moon positions rotate with them.
#pragma once

extern float poleTilt, poleNode;
extern double sinTilt, cosTilt, sinNode, cosNode;
extern double tiltR11, tiltR12, tiltR22, tiltR13, tiltR23;
extern float tiltFactor;

// Sets the fields above for a tilt and node in degrees; tiltFactor also needs the view's
// centre longitude.
void SetTiltRotation(double tilt, double node);
