// Comets in the sky views: a head whose size follows the comet's brightness and a tail that
// points away from the Sun, as long as the comet's distance from the Sun makes it. The pixels
// under them are kept and put back when the comet moves.
#pragma once

#include <cstdint>
#include <vector>

// Total magnitude from the absolute magnitude M1 of the elements (0: not known) and the
// distances from the Sun and from the observer (au): M1 + 5 log delta + 10 log r. Without
// M1 a faint periodic comet's 10 is taken.
double CometMagnitude(double m1, double sunAu, double observerAu);
// The tail's length in space (10^6 km) at the distance r from the Sun (au) for a comet of
// absolute magnitude M1 (0: not known, taken as 10): 30 / r^2 for M1 = 4, a tenth as long
// for M1 = 9, at most 90; none beyond 3 au.
double CometTailLength(double m1, double sunAu);

// How a comet of magnitude m is drawn: head radius in pixels (-1: not drawn) and the number
// of parallel lines of its tail (0: no tail).
struct CometLook {
  int headRadius;
  int tailLines;
};
CometLook CometLookOf(double magnitude);

struct CoveredPixel {
  int16_t x, y;
  uint8_t under;
};

struct SkyComet {
  bool shown = false;
  int16_t headX = 0, headY = 0, tailX = 0, tailY = 0;
  CometLook look{-1, 0};
  std::vector<CoveredPixel> covered;  // the pixels drawn and what lay under them
};
struct SkyComets {
  SkyComet comet[21];  // minor bodies 1..20
};
extern SkyComets skyComets;

// Comet i as it stands now (the head's screen position also in the minor-body positions).
void DrawSkyComet(int i);
// Comet i taken away where it was last drawn.
void EraseSkyComet(int i);
// After a step: taken away and drawn anew when its picture changes.
void MoveSkyComet(int i);
// The composition of a sky view: nothing of the comets is on the new screen; every comet
// that is on is drawn.
void DrawSkyComets();
