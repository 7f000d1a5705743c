// The Sun and the Moon of the sky views as disks of their true apparent size: the Moon with
// its phase, its surface from the lunar map and the Earth's shadow; the Sun with its ring,
// and, when the Moon covers it, the darkened sky and the corona. The disks (also the transit
// disks of Mercury and Venus) move row by row over a saved copy of the sky under them.
#pragma once

#include <cstdint>

constexpr int kDiskMaskSize = 96;    // the wrap size of diskBackground
constexpr int kDiskBackgroundBytes = kDiskMaskSize * kDiskMaskSize * 2;
// The sky close-ups' record (moonRadiusPx and moonScreenX/Y live with the projection,
// sunRadiusPxSky with the moving dots).
struct SkyCloseUps {
  uint8_t moonRadiusDrawn = 0;  // the radius last drawn
  int16_t skySunX = -1000, skySunY = -1000;  // the Sun's remembered centre
  bool moonVisible = false;  // the Moon is in front and its disk lies in the view
  bool sunDiskDue = false;  // the Sun's disk is redrawn this time
  bool eclipse = false;  // the Moon's disk overlaps the Sun's
  bool lunarEclipse = false;  // the Moon lies in the Earth's shadow
  bool sunTracked = false;  // the Sun is tracked and the sky is being darkened
  int16_t sunPixelCount = 0;  // pixels of the Sun's colour under the Moon's disk
  bool sunRefresh = true, moonRefresh = true;  // set by each composition: redraw the disk
  bool closeUpsAllowed = true;  // what the bar's Moon indicator last showed
  uint8_t diskBackground[kDiskBackgroundBytes]{};  // 4-bit colours under the disks
};
extern SkyCloseUps skyCloseUps;

// Every step and at each composition of a sky view.
void DrawSkyCloseUps();
// The Moon's apparent radius into moonRadiusPx (projection).
void MoonRadius();
void SunRing(int x, int y, int colour);
void DrawSkySun(int mode);  // 1 restore, 2 save, 3 draw
void DrawMoon(int x, int y);
void Corona();
void SkyDarkness(int level);  // 0 black .. 6 the normal star colours
void BuildDiskTables(int r);
void FillDisk(int x, int y, int r, int colour);
void SaveUnderDisk(int x, int y);
void SaveOrRestoreSquare(int x, int y, int r, bool save);
void MoveDisk(int newX, int newY, int16_t& oldX, int16_t& oldY, int r, int protectRadius, int colour,
              bool saving);

// A composition: both disks are redrawn, the buffer and the counters cleared, the ring shown.
void ResetCloseUps();
// The ring was wiped by a new aim (Find): the next Sun drawing puts it back.
void ClearSunRingErased();
// The apparent radius in pixels of planet p seen from the home planet in the sky views.
int SkyPlanetRadiusPx(int p);

// Map value 0..3 of the lunar map at (r, c) as the disk's magnification M samples it: r the
// row from the middle row, c the column; inside the table for every M, r and c.
int LunarMapValue(int r, int c, int32_t magnification);

// The close-ups' fields outside the record (the disk tables, the Sun's drawn place and
// background, the ring) as a fresh run has them.
void ResetCloseUpCaches();
