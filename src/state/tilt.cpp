/*
 * Turns a tilt and a node into the shared rotation record, computing the sines and cosines once.
 */
#include "state/tilt.h"

#include <cmath>

#include "state/angles.h"
#include "state/state.h"

TiltRotation tiltRotation;

void SetTiltRotation(double tilt, double node) {
  tiltRotation.poleTilt = static_cast<float>(tilt);
  tiltRotation.poleNode = static_cast<float>(node);
  const double sa = std::sin(tilt / kDegPerRad), ca = std::cos(tilt / kDegPerRad);
  const double sb = std::sin(node / kDegPerRad), cb = std::cos(node / kDegPerRad);
  tiltRotation.sinTilt = sa;
  tiltRotation.cosTilt = ca;
  tiltRotation.sinNode = sb;
  tiltRotation.cosNode = cb;
  // With tilt 0, ca is 1 and sa is 0, so R11 and R22 become 1 and the rest 0: no rotation.
  tiltRotation.tiltR11 = cb * cb + sb * sb * ca;
  tiltRotation.tiltR12 = sb * cb * (1.0 - ca);
  tiltRotation.tiltR22 = sb * sb + cb * cb * ca;
  tiltRotation.tiltR13 = sa * sb;
  tiltRotation.tiltR23 = sa * cb;
  // Goes stale when state.centreLon changes.
  tiltRotation.tiltFactor = static_cast<float>(std::cos((node - 90.0 - state.centreLon) / kDegPerRad) * tilt);
}
