// The fixed sky: stars and deep-sky objects from the catalogs, their labels,
// and the flat strip of stars that drifts past a tracked object.
#pragma once

#include <cstdint>

#include "screen/projection.h"
#include "screen/view_switches.h"

// 256-entry tables for 16-bit binary angles (high byte h, low byte l).
struct StarTables {
  float starCos[256];      // cos(2 pi i / 256)
  float starFineSin[256];  // sin(2 pi i / 65536)
  float starFineCos[256];  // cos(2 pi i / 65536)
};
extern const StarTables starTables;

// Sine and cosine of the binary angle h * 256 + l.
inline float BinarySin(uint8_t h, uint8_t l) {
  const StarTables& t = starTables;
  return t.starCos[(h + 192) & 255] * t.starFineCos[l] + t.starCos[h] * t.starFineSin[l];
}
inline float BinaryCos(uint8_t h, uint8_t l) {
  const StarTables& t = starTables;
  return t.starCos[h] * t.starFineCos[l] - t.starCos[(h + 192) & 255] * t.starFineSin[l];
}



// Count of M > 2, 4, 8, 32, 128 (M = magnification, at least 1).
int BrightnessSteps(int32_t magnification);
// In tenths of a magnitude.
int LimitingMagnitude(int32_t magnification);

// Shape of a star on the plain scale, by F = magnitude - 10 u (tenths).
struct StarShape {
  uint8_t centre;
  uint8_t neighbour;
  bool plus;  // a plus of five pixels; otherwise a pair (centre and right neighbour)
};
StarShape PlainStarShape(int f, bool threeD);
// Colour of a star on the coloured scale (one pixel).
uint8_t ColouredStarColour(int f);
// Colour of a strip star on the plain scale.
uint8_t PlainStripColour(int f);
bool UseColouredStarScale();

// kind 0 stars, 1 erase star labels, 2 star labels, 3 deep-sky objects,
// 4 erase deep-sky labels, 5 deep-sky labels.
void DrawSkyObjects(int kind);
void DrawStarLabel(int32_t x, int32_t y, int magnitude, int labelCode);
void DrawDeepSkyLabel(int32_t x, int32_t y, int deepSkyClass, int number, int shape);

// The latitude band [south, north] (degrees, -90..90) visited for the view.
void SkyBand(double centreLatitude, int32_t magnification, int verticalPan, int& north,
             int& south);

// Star strip of a tracked object.
constexpr int kStripCapacity = 1000;

void BuildStrip();
void ScrollStrip();
void TrackedObjectPoint(int32_t& x, int32_t& y);

// The star renderer's record: the user's brightness and deep-sky choices, the strip of a
// tracked object, the Moon's disc.
struct StarRenderer {
  // Brightness offset stepped by the user (0 after start-up).
  int brightnessOffset = 0;
  // Deep-sky classes 0..8 chosen now: deepSkyClassOn in screen/view_switches.h.
  bool deepSkyClassShown[9]{};
  int32_t stripX[kStripCapacity + 1]{};  // 1..1000, pixels
  int32_t stripY[kStripCapacity + 1]{};  // 1..1000, pixels (wide: high zoom overflows 16 bits)
  int8_t stripColour[kStripCapacity + 1]{};
  int16_t stripCount = 0;
  bool stripValid = false;
  // stripZeroY, stripSignedWidth, trackedLonTangent and stripPixelsPerRadian are
  // read by the projection and declared with it.
  int32_t stripZeroX = 0;
  int32_t stripWrap = 1;
  bool stripOverflow = false;
  // The Moon's disc, under which the strip draws nothing; moonDiscShown is false
  // while the disc is not on the screen (behind the viewer, or not drawn).
  bool moonDiscShown = false;
  // Told of each star as it is drawn (screen position, magnitude in tenths): for tests.
  void (*starDrawn)(int32_t x, int32_t y, int magnitude) = nullptr;
};
extern StarRenderer starRenderer;
void SetMoonDisc();
bool OutsideMoonDisc(int32_t x, int32_t y);
