// Moving the dots of bodies between compositions: restore the covered pixel, read the new
// one, draw; time tics, comet tails and the removal of Sun-grazers.
#pragma once

#include <cstdint>

#include "overlays/planet_disks.h"  // satelliteDiscRadius, savedDiskPixels, ringOpening

// The moving dots' record: the sky planets' transit disks and the planet view's satellites as
// the compositions leave them.
struct MovingDots {
  int8_t planetTransit[10]{};  // sky view: 0 dot, -1 near the Sun, n >= 1 disk of radius n
  // The planet-centred view's satellites as its composition leaves them (index 1..20; the
  // last may be an attached comet or asteroid).
  int16_t satelliteScreenX[21]{}, satelliteScreenY[21]{};
  uint8_t satelliteColours[21]{};
  uint8_t satelliteDiscColours[21][2]{};
  char satelliteLetters[24]{};  // letters of the drawn satellites, 'A' = 1
  int16_t satelliteTicThreshold{};
  int32_t discReachSquared{}, ringReachSquared{};
  // Sky view: the Sun's disk radius in pixels (the close-ups keep it).
  int16_t sunRadiusPxSky{};
};
extern MovingDots movingDots;

void TimeTic(int32_t x, int32_t y);
void MovePlanetDotSpace(int i);
void MovePlanetDotSky(int i);
void MoveMinorDot(int i, double r);
void MoveSatelliteDot(int k);
void TailLine(int i, int x1, int y1, int x2, int y2);
void EraseDots(int colour);
