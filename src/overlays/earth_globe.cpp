/*
 * Traces each pixel of a planet's disk back to a map latitude and column, shades it and writes it
 * to the screen. For a small enough disk TraceGlobe also stores a colour code and map cell per
 * pixel, and RotateGlobe later re-colours from those caches instead of tracing. Both walk the disk
 * in the same order, because a pixel's running number is its only link to the caches. The shared
 * state is in globe: the radius must be set by UpdateGlobeRadius first, and PrepareLighting fills
 * the vectors a trace reads.
 */
#include "overlays/earth_globe.h"

#include <algorithm>
#include <cmath>

#include "astro/calendar.h"
#include "astro/sidereal.h"
#include "data/earth_map.h"
#include "overlays/planet_disks.h"
#include "overlays/planet_faces.h"
#include "platform/clock.h"
#include "platform/graphics.h"
#include "screen/input.h"
#include "screen/popup_menus.h"
#include "screen/projection.h"
#include "screen/screen_layer.h"
#include "state/angles.h"
#include "state/state.h"

Globe globe;

namespace {

constexpr int kIceLat = 81;  // the map ends at 80 degrees: beyond it the globe shows ice

// The pixel being coloured (for the dither of odd pixels).
int curI, curJ;

int Nint(double v) { return static_cast<int>(std::nearbyint(v)); }
int Mod360(int v) { return ((v % 360) + 360) % 360; }

// latTab[k + 128] = latitude (degrees) of the latitude coordinate k / 128.
struct LatTable {
  int8_t lat[257];
  LatTable() {
    // The coordinate is the sine of the latitude times 128, so k = 64 stores 30 at index 192.
    for (int k = -128; k <= 128; ++k) lat[k + 128] = static_cast<int8_t>(Nint(ArcSin(k / 128.0) * kDegPerRad));
  }
};
const LatTable latTab;

int LatitudeOf(double y) {
  // Rounding at the rim can step past the table, hence the clamp. The sign is reversed on the way
  // out: y = 64 gives latitude -30.
  int k = Nint(y);
  if (k > 128) k = 128;
  if (k < -128) k = -128;
  return -latTab.lat[k + 128];
}

bool CacheUsable() { return globe.globeRadius <= maxCachedRadius; }

// The pointer is drawn into the picture: it is lifted while the globe's pixels change under it.
struct PointerLifted {
  // The state is taken once at construction, so the destructor shows the pointer only if this
  // object hid it, on every way out of the scope.
  bool lifted = input.mousePresent && !input.pointerHidden;
  PointerLifted() {
    if (lifted) HidePointer();
  }
  ~PointerLifted() {
    if (lifted) ShowPointer();
  }
};

void PutCode(int n, uint8_t code) {
  if (n < kGlobeCachePixels) SetCacheCode(n, code);
}

}  // namespace

uint8_t CacheCode(int n) {
  // An index outside the cache reads as 0, a code that RotateGlobe leaves undrawn.
  if (n < 0 || n >= kGlobeCachePixels) return 0;
  return GetNibble(globe.colourCache[n / 2], n);
}

void SetCacheCode(int n, uint8_t code) {
  if (n < 0 || n >= kGlobeCachePixels) return;
  SetNibble(code, globe.colourCache[n / 2], n);
}

uint8_t DisplayColour(uint8_t code) {
  switch (code) {
    case 13: return 9;
    case 14: return 11;
    case 15: return 13;
    default: return code;
  }
}

void InitGlobeRenderer() {
  for (float& z : globe.planetZoom) z = 1.0f;
  globe.defaultSiteLatitude = state.siteLatitude;
  globe.defaultSiteLongitude = state.siteLongitude;
  globe.globeNeedsTrace = true;
  globe.globeCacheValid = false;
}

// Besides returning the radius, this updates planetZoom, which the radius is computed from. In the
// globe view it is the Earth's zoom that is set, whichever planet is asked for.
uint8_t PlanetRadiusPx(int p) {
  if (p < 1 || p > kPlanetCount) return 0;
  const SimulationState& s = state;
  if (s.viewMode == kSpaceView || s.viewMode == kSpaceTracking) {
    globe.planetZoom[p] = 1.0f;
  } else if (s.viewMode == kGlobeView) {
    globe.planetZoom[kEarth] = 162708.0f;
  } else {
    const double d = BodyDistance(static_cast<int16_t>(p), s.homePlanet) * kUnitsPerAu;
    // A distance of zero would divide by zero, so the previous zoom is kept.
    if (d > 0.0) globe.planetZoom[p] = static_cast<float>(40677.0 / d);
  }
  const double r = globe.planetZoom[p] * bodyRadius[p] / s.fieldScale;
  // The close-up radius is a byte: a planet filling more than the screen is drawn at 255.
  if (!(r < 255.0)) return 255;
  return static_cast<uint8_t>(Nint(r));
}

void UpdateGlobeRadius(int p) {
  globe.globeRadius = PlanetRadiusPx(p);
  // The comparison must come before lastGlobeRadius is updated below. The flag is set both ways:
  // an unchanged radius clears an earlier request.
  globe.globeNeedsTrace = globe.globeRadius != globe.lastGlobeRadius;
  globe.globeTooLarge = maxCachedRadius < globe.globeRadius;
  globe.lastGlobeRadius = globe.globeRadius;
}

void PrepareLighting(int16_t r) {
  if (r < 1) r = 1;
  const SimulationState& st = state;
  // Scaling by the radius makes the light value about 1536 where the Sun is overhead, whatever the
  // disk's size: at radius 64 each pixel counts 24, and 24 * 64 = 1536. The thresholds in
  // EarthShading depend on this scale.
  const double k = 1536.0 / (globe.globeRadius > 0 ? globe.globeRadius : 1);
  const double s = projection.invertView ? -1.0 : 1.0;
  globe.sunVectorX = static_cast<int16_t>(s * Nint(-globe.sunDirCos * k));
  globe.sunVectorY = static_cast<int16_t>(Nint(screenLayer.sunDirSin * st.cosCentreLat * k));
  globe.sunVectorZ = static_cast<int16_t>(s * Nint(screenLayer.sunDirSin * st.sinCentreLat * k));
  const double d = (tiltRotation.poleNode - st.centreLon) / kDegPerRad;
  const double sD = std::sin(d), cD = std::cos(d);
  const double sT = std::sin(tiltRotation.poleTilt / kDegPerRad), cT = std::cos(tiltRotation.poleTilt / kDegPerRad);
  const double B = st.sinCentreLat, C = st.cosCentreLat;
  // Each group of three turns a screen offset (i, b, depth) into one planet coordinate. Dividing
  // by r makes the result a unit vector, so r must be the radius used for the depth. The second
  // group is also multiplied by 128 to suit LatitudeOf. An inverted view flips the two screen
  // terms, not the depth term.
  float* g = globe.globeRot;
  g[1] = static_cast<float>(s * sD / r);
  g[2] = static_cast<float>(s * B * cD / r);
  g[3] = static_cast<float>(C * cD / r);
  g[4] = static_cast<float>(-128.0 * s * cD * sT / r);
  g[5] = static_cast<float>(128.0 * s * (C * cT + B * sT * sD) / r);
  g[6] = static_cast<float>(-128.0 * (B * cT - C * sT * sD) / r);
  g[7] = static_cast<float>(-s * cD * cT / r);
  g[8] = static_cast<float>(-s * (C * sT - B * cT * sD) / r);
  g[9] = static_cast<float>((B * sT + C * cT * sD) / r);
  PrepareBandLighting(r);
}

uint8_t LandClass(int lat, int col) {
  if (lat > 80) lat = 80;
  if (lat < -80) lat = -80;
  col = Mod360(col);
  const int p = globe.globePlanet;
  // Rows run from latitude -80 at offset 0 to 80 at offset 57600, which is why the latitude is
  // clamped first.
  const uint8_t v = SurfaceMapOf(p)[28800 + 360 * lat + col] % 8;
  if (p != kEarth) return FaceColour(p, v);
  // The home site is marked, not the present observing site.
  globe.siteHere = col == globe.siteCellLon && lat == globe.defaultSiteLatitude / 10;
  // The lowest bit marks cloud and the other two choose the ground: v = 3 gives 4 with clouds on
  // and 6 with them off.
  return (v & 1) && popupMenus.cloudsOn ? 4 : static_cast<uint8_t>(5 + v / 2);
}

namespace {

// The colour code after the snow and ice of the season.
uint8_t SnowCover(int lat, uint8_t colour) {
  const int a = lat < 0 ? -lat : lat;
  bool ice = a > 65 && colour == 8;
  if (!ice) {
    // The sign makes one seasonShift advance the snow in one hemisphere and draw it back in the
    // other. For colour 7 at latitude 70 and a shift of 10 the sum is 12 less the random term,
    // which makes the snow line ragged.
    const int t = 8 * (colour - 8) + SignOf(static_cast<float>(lat)) * (lat + globe.seasonShift) - 60 -
                  static_cast<int>(platform::Random(15));
    ice = t > 0;
  }
  // Colour 9, which RotateGlobe gives to water at the rim, is never turned to ice.
  return ice && colour != 9 ? 4 : colour;
}

// The Earth's colour code after night, twilight, snow and the Sun's glint.
uint8_t EarthShading(int lat, uint8_t colour) {
  if (globe.light < -10) return screenLayer.reservedColour;
  // Twilight is dithered: it thins out as the light grows and ends at 200. It is decided before
  // snow, so a twilight pixel never shows ice.
  if (static_cast<int>(platform::Random(300)) + globe.light < 200) return 14;
  if (lat > 35 || lat < -35) return SnowCover(lat, colour);
  // The Sun's glint is a reflection: only open water (colour 5) shows it, never land or cloud.
  const int g = static_cast<int>(platform::Random(40)) + globe.light - 1500;
  return colour == 5 && (g > 75 || (g > 25 && ((curI + curJ) & 1))) ? 13 : colour;
}

}  // namespace

void TraceGlobe() {
  platform::SetFillStyle(platform::kSolidFill, 0);
  platform::Randomize();
  globe.seasonShift = static_cast<int8_t>(Nint(20.0 * std::sin((tiltRotation.poleNode + 20.0 - globe.helioLonDeg) / kDegPerRad)));
  globe.globeSteps = 0;
  globe.siteCellLon = static_cast<int16_t>(globe.defaultSiteLongitude / 10 + 180);
  // The Earth turns with universal time: the present instant less Delta-T.
  const double lightTime = BodyDistance(kEarth, globe.globePlanet) / 173.0;
  if (globe.globePlanet == kEarth) {
    const double ut = CurrentJulianDay() - state.applyDeltaT * DeltaT(static_cast<float>(state.baseYear + state.yearOffset));
    const double t = ut - kEarthRotationEpoch - lightTime;
    const double turns = (t * 360.0 * 24.0 / kEarthRotationPeriod + kEarthRotationPhase) / 360.0;
    // Only the fraction of a turn counts, and the map column runs against it: 3.25 turns give 270.
    globe.globeRotation = Mod360(360 - Nint((turns - std::trunc(turns)) * 360.0));
  } else {
    // The other planets turn by their IAU elements, seen as the light left them.
    globe.globeRotation = FaceRotation(globe.globePlanet, CurrentJulianDay() - lightTime, tiltRotation.poleNode);
  }
  const bool polarIce = PolarIce(globe.globePlanet);

  // The extra pixel affects depth and loop bounds only. The test against r2 still decides which
  // pixels belong to the disk, so the numbering is the same with or without it.
  const int R = globe.globeRadius + (globe.globeNeedsTrace ? 1 : 0);
  PrepareLighting(static_cast<int16_t>(R));
  const PointerLifted pointer;
  const bool cache = CacheUsable();
  const double aspect = screenLayer.pixelAspect;
  const int r2 = globe.globeRadius * globe.globeRadius;
  const float* g = globe.globeRot;
  // A disk too large for the caches is not numbered: only its part on the screen is traced.
  int iFrom = -R, iTo = R;
  if (!cache) {
    iFrom = std::max(iFrom, -globe.globeCentreX - 1);
    iTo = std::min(iTo, platform::GetMaxX() - globe.globeCentreX + 1);
  }
  int n = 0;
  for (int i = iFrom; i <= iTo; ++i) {
    const int h = static_cast<int>(std::trunc(std::sqrt(static_cast<double>(R * R - i * i)) / aspect));
    int jFrom = -h, jTo = h;
    if (!cache) {
      jFrom = std::max(jFrom, -globe.globeCentreY - 1);
      jTo = std::min(jTo, platform::GetMaxY() - globe.globeCentreY + 1);
    }
    for (int j = jFrom; j <= jTo; ++j) {
      const double b = j * aspect;
      if (b * b > r2 - i * i) continue;
      const double z2 = static_cast<double>(R * R - i * i) - b * b;
      const double z = z2 > 0.0 ? std::sqrt(z2) : 0.0;
      curI = i;
      curJ = j;
      globe.siteHere = false;
      globe.light = static_cast<int16_t>(Nint(globe.sunVectorY * z + globe.sunVectorZ * b) + globe.sunVectorX * i);
      uint8_t code;
      uint16_t cell = 0;
      if (globe.light > 0) {
        uint8_t colour = 4;
        const double X = g[1] * i + g[2] * b + g[3] * z;
        const double Y = g[4] * i + g[5] * b + g[6] * z;
        const double Z = g[7] * i + g[8] * b + g[9] * z;
        const int lat = LatitudeOf(Y);
        // The polar cells keep their latitude in the index, so that a rotation finds them ice.
        cell = static_cast<uint16_t>(360 * lat + 32400);
        if (!polarIce || (lat < kIceLat && lat > -kIceLat)) {
          const int col = Mod360(Nint(globe.globeRotation + kDegPerRad * std::atan2(X, Z)));
          cell = static_cast<uint16_t>(360 * lat + col + 32400);
          colour = LandClass(lat, col);
        } else {
          colour = SnowCover(lat, colour);
        }
        if (globe.globePlanet == kEarth) colour = EarthShading(lat, colour);
        code = colour;
      } else {
        // Night pixels keep cell 0 and the reserved code; RotateGlobe skips that code, so the
        // night side changes only with a new trace.
        code = screenLayer.reservedColour;
      }
      if (cache) {
        PutCode(n, code);
        if (n < kGlobeCachePixels) globe.cellIndex[n] = cell;
      }
      // The home site's mark goes to the screen only. The cache keeps the code beneath it, so the
      // ground can return when the site moves on.
      platform::PutPixel(globe.globeCentreX + i, globe.globeCentreY + j, globe.siteHere && code < 13 ? 13 : DisplayColour(code));
      ++n;
    }
  }
  globe.globeCacheValid = cache && n <= kGlobeCachePixels;
  globe.globeNeedsTrace = false;
}

void RotateGlobe(int16_t angle) {
  const int R = globe.globeRadius;
  const int c = (R - 1) * (R - 1);
  const int e = Nint((0.7 * R) * (0.7 * R));
  globe.siteHere = false;
  // This must come before the h table, whose size holds only for a cached radius, and before stale
  // cells are read.
  if (globe.globeNeedsTrace || !globe.globeCacheValid || !CacheUsable()) {
    TraceGlobe();
    return;
  }
  int h[maxCachedRadius + 3];
  for (int k = 0; k <= R + 1; ++k)
    h[k] = static_cast<int>(std::trunc(std::sqrt(static_cast<double>((R + 1) * (R + 1) - k * k)) / screenLayer.pixelAspect));
  // The cells keep the columns of the last trace, so angle is measured from that trace and not
  // from the previous step. An angle of 15 makes turn 345, and column 100 becomes 85.
  const int turn = 360 - Mod360(angle);
  const bool earth = globe.globePlanet == kEarth;
  const bool polarIce = PolarIce(globe.globePlanet);
  const int parity = globe.rotationParity;
  if (!earth) globe.rotationParity ^= 1;
  const double aspect = screenLayer.pixelAspect;
  int n = 0, count = 0;
  for (int i = -(R + 1); i <= R + 1; ++i) {
    const int hi = h[i < 0 ? -i : i];
    for (int j = -hi; j <= hi; ++j) {
      const double b = j * aspect;
      if (b * b > R * R - i * i) continue;
      // Counted before any skip; otherwise the later pixels would read their neighbours' cache
      // entries.
      const int pixel = n++;
      const uint8_t t = CacheCode(pixel);
      if (t == screenLayer.reservedColour) continue;
      if (!earth && ((i + j) & 1) != parity) continue;
      curI = i;
      curJ = j;
      const int index = globe.cellIndex[pixel];
      const int lat = index / 360 - 90;
      globe.siteHere = false;
      uint8_t colour = 4;
      if (!polarIce || (lat < kIceLat && lat > -kIceLat)) colour = LandClass(lat, (index % 360 + turn) % 360);
      const double d2 = i * i + b * b;
      // Water in about the last pixel of the rim becomes 9. Beyond 0.7 of the radius, every other
      // land pixel turns to 2, with a random margin that blurs the edge.
      if (colour == 5) {
        if (d2 > c + static_cast<int>(platform::Random(10))) colour = 9;
      } else if (colour >= 6 && colour <= 8 && ((i + j) & 1)) {
        if (d2 - e > static_cast<int>(platform::Random(500))) colour = 2;
      }
      if (t == 0) continue;
      // The Earth's snow line moves with the season; the other planets' caps are in their maps.
      if (earth && (lat > 35 || lat < -35)) colour = SnowCover(lat, colour);
      if (t == colour) continue;
      if (count >= maxChanges) {
        // More changes than the list holds: a full trace is quicker and overflows nothing.
        TraceGlobe();
        return;
      }
      uint8_t drawn;
      // Glint and twilight belong to the place on the disk, not to the ground passing under it, so
      // codes 13 and up stay in the cache and only the drawn colour varies. In twilight, ground 8
      // is drawn as 7 and water as 0.
      if (t < 13) {
        SetCacheCode(pixel, colour);
        drawn = globe.siteHere ? 13 : colour;
      } else if (t == 13) {
        drawn = colour == 5 ? 9 : colour;
      } else {
        drawn = colour == 5 ? 0 : static_cast<uint8_t>(colour - 1);
      }
      globe.changedX[count] = static_cast<int8_t>(i);
      globe.changedY[count] = static_cast<int8_t>(j);
      globe.changedColour[count] = drawn;
      ++count;
    }
  }
  // The changes are collected first, so the pointer is hidden only for this short loop. The early
  // returns need no guard because TraceGlobe lifts the pointer itself.
  const PointerLifted pointer;
  for (int k = 0; k < count; ++k) platform::PutPixel(globe.globeCentreX + globe.changedX[k], globe.globeCentreY + globe.changedY[k], globe.changedColour[k]);
}
