// The planet close-ups that are not traced from the surface map: Mercury and Venus as lit,
// speckled disks; small lit disks for small planets and satellites; a coloured point below a
// pixel; Saturn's flattened, banded disk in its rings with the shadow of the rings on the
// disk and of the planet on the rings. Also the entry the planet view calls for every
// close-up, and the background saved under a satellite's disk.
#pragma once

#include <cstdint>

constexpr int kSmallDiskMaxRadius = 7;  // sqrtTable ends at 50 = 7^2 + 1
// The pixels under a small disk of the largest radius (the Moon on the magnified globe).
constexpr int kSavedDiskPixels = (2 * kSmallDiskMaxRadius + 1) * (2 * kSmallDiskMaxRadius + 1);

// The planet disks' record: the shape and shading of the disk being drawn, the saved
// backgrounds of the satellites' disks.
struct PlanetDisks {
  float polarRatio = 1.0f;  // polar over equatorial radius of the drawn disk
  float bodyTiltAngle{};  // radians: Saturn's disk ellipse on the screen
  float ringAngle{};  // radians: the ring ellipses on the screen
  float ringOpening{};  // sine of the line of sight over the ring plane (signed)
  int16_t bodyMinorPx{};  // Saturn's apparent polar semi-axis, pixels
  uint8_t ringOuterPx{};
  bool dimRings{};
  int16_t bandCoefA{}, bandCoefB{}, bandCoefC{};  // latitude coordinate of a disk pixel
  int16_t shadowCoefD{}, shadowCoefE{}, shadowCoefF{};  // ring-shadow coordinate (Saturn)
  uint8_t speckleColour1{}, speckleColour2{}, bandColour{};
  bool keyInterrupt{};  // a bar command key came while a tracked disk was drawn
  uint8_t satelliteDiscRadius[21]{};  // 0 a dot; else the disk radius of satellite k
  uint8_t savedDiskPixels[21][kSavedDiskPixels]{};
  int16_t terminatorValue = 100;  // the lit width last drawn; 100: redraw at the next lighting
};
extern PlanetDisks planetDisks;

// The close-up of planet p at (cx, cy) with radius r pixels (the view's entry).
void DrawPlanetCloseUp(int16_t cx, int16_t cy, int16_t r, int p);
void ShadedDisk(int16_t colour);
void SmallDisk(int32_t x, int32_t y, int16_t r, int16_t lit, int16_t base);
void PlanetPoint();
// code: the dot code of the move (4 or 6: outside the planet, no ring: colours 2..11 saved as 0).
void SaveSmallDisk(int16_t x, int16_t y, int16_t k, int16_t code);
void RestoreSmallDisk(int16_t x, int16_t y, int16_t k);
void DrawRingedPlanet();
void RingGeometry();
void DrawRingBands(int16_t from, int16_t to, double angle, double opening, double q);
void PlanetShadowOnRings();
void BandedBody();
uint8_t BandColour(int v, uint8_t colour);
// The part of PrepareLighting (earth_globe) for the bands and Saturn's ring shadow.
void PrepareBandLighting(int16_t r);
// Twice a simulated day while a planet is centred: the Sun's direction again, and the disk
// redrawn when its terminator moved.
void UpdatePlanetLighting();
void DrawSunPointer();
