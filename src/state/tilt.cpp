/*
 * Turns a tilt and node into the shared terms of a rotation by the tilt about the node line in the
 * ecliptic. Five elements suffice: the matrix has R21 equal to R12, and R33 is cosTilt. A tilt of
 * 0 gives the identity.
 */
#include "state/tilt.h"

#include <cmath>

#include "state/angles.h"
#include "state/state.h"

float poleTilt, poleNode;
double sinTilt, cosTilt, sinNode, cosNode;
double tiltR11, tiltR12, tiltR22, tiltR13, tiltR23;
float tiltFactor;

void SetTiltRotation(double tilt, double node) {
  poleTilt = static_cast<float>(tilt);
  poleNode = static_cast<float>(node);
  const double sa = std::sin(tilt / kDegPerRad), ca = std::cos(tilt / kDegPerRad);
  const double sb = std::sin(node / kDegPerRad), cb = std::cos(node / kDegPerRad);
  sinTilt = sa;
  cosTilt = ca;
  sinNode = sb;
  cosNode = cb;
  tiltR11 = cb * cb + sb * sb * ca;
  tiltR12 = sb * cb * (1.0 - ca);
  tiltR22 = sb * sb + cb * cb * ca;
  tiltR13 = sa * sb;
  tiltR23 = sa * cb;
  // Ranges from -tilt to +tilt: zero when the node equals centreLon, the full tilt when it is 90
  // degrees ahead. It goes stale when centreLon changes, until the next call.
  tiltFactor = static_cast<float>(std::cos((node - 90.0 - state.centreLon) / kDegPerRad) * tilt);
}
