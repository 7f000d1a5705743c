// The traced globe: every disk pixel traced back to a cell of the one-degree surface map,
// lit by the Sun, with snow and ice by season, twilight, glint and the home site. A cache of
// each pixel's colour code and map cell lets the rotation between traces re-colour only the
// pixels whose cell changes. Draws the Earth, and Mars, Jupiter and Mercury from maps of their
// own (overlays/planet_faces.h) in their own palettes.
#pragma once

#include <cstdint>

// Trace order: column by column from the left, top to bottom within a column; pixel n counts
// the pixels inside the disk from 0.
constexpr uint8_t maxCachedRadius = 79;        // the largest radius whose disk fits the caches
constexpr int kGlobeCachePixels = 20106;       // pixels of a disk of radius 80: every cached disk fits
constexpr int16_t maxChanges = 5150;

// Rotation of the Earth: sidereal period (hours), phase (degrees) at the epoch (Julian day,
// universal time). The phase is the Greenwich mean sidereal time at the epoch plus 90 degrees,
// the angle at which the map's columns meet the view's ecliptic frame.
constexpr double kEarthRotationPeriod = 23.934469;
constexpr double kEarthRotationPhase = 192.83;
constexpr double kEarthRotationEpoch = 2447164.5;

uint8_t CacheCode(int n);
void SetCacheCode(int n, uint8_t code);
// The screen colour of a cache code: glint (13) shows as 9, twilight (14) as 11, 15 as 13.
uint8_t DisplayColour(uint8_t code);

// Module start-up: zooms 1.0, the home site from the present site.
void InitGlobeRenderer();

uint8_t PlanetRadiusPx(int planet);
void UpdateGlobeRadius(int planet);
void PrepareLighting(int16_t r);
void TraceGlobe();
void RotateGlobe(int16_t angle);
// The colour code of the map cell (lat, col) of a lit pixel; sets siteHere.
uint8_t LandClass(int lat, int col);

// The traced globe's record: its disk on the screen, the lighting, the colour caches.
struct Globe {
  int16_t globeCentreX = 320, globeCentreY = 240;
  int16_t globeRadius{};
  uint8_t globePlanet = 3;  // 3 Earth, 4 Mars, 5 Jupiter (1, 2, 6.. for the disks)
  int16_t lastGlobeRadius{};
  bool globeNeedsTrace = true;
  bool globeTooLarge{};
  int32_t globeRotation{};  // map column (degrees) at the disk centre at the last trace
  int8_t seasonShift{};  // degrees the snow line moves with the season, -20..20
  int16_t siteCellLon = 180;
  bool siteHere{};
  int16_t sunVectorX{}, sunVectorY{}, sunVectorZ{};  // the Sun's direction, 1536 / radius per pixel
  float globeRot[10]{};  // r1..r9: screen to planet coordinates, over the radius
  int16_t light{};  // lighting of the current pixel, positive on the day side
  uint8_t colourCache[(kGlobeCachePixels + 1) / 2]{};  // one 4-bit code per pixel
  uint16_t cellIndex[kGlobeCachePixels]{};  // 360 lat + column + 32400 per pixel
  // True while the caches describe the disk on the screen: a disk too large for them is drawn
  // without caching, and the next rotation then traces afresh.
  bool globeCacheValid{};
  int8_t changedX[maxChanges]{}, changedY[maxChanges]{};
  uint8_t changedColour[maxChanges]{};
  int32_t globeSteps{};  // simulation steps since the last trace (+1 forwards, -1 back)
  // The half of the pixels (i + j odd or even) the next rotation step of a planet other than
  // the Earth re-colours: the halves take turns, so that neither keeps an old face.
  uint8_t rotationParity{};
  float planetZoom[10] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1};  // close-up zoom of each planet, 1..9
  double sunDirCos{};  // with sunDirSin (screen layer): the Sun's direction in the view
  double helioLonDeg{};  // the centred planet's heliocentric longitude, degrees
  // The home site (tenths of a degree), marked on the globe; set at start-up from the site.
  int16_t defaultSiteLatitude = 510, defaultSiteLongitude = 0;
};
extern Globe globe;
