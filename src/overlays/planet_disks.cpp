/*
 * Draws a planet's close-up pixel by pixel or as filled polygons, starting in DrawPlanetCloseUp,
 * which stores centre, radius and planet in globe, where the drawing methods read them back. A
 * radius of 0 or less gives a point, Saturn takes the ring path, and other planets go to a small
 * disk, a shaded disk or the map trace. Shading takes the dot product of a pixel's place on the
 * sphere with the Sun's direction and compares it with thresholds. For Saturn, the polar ratio
 * must be set before RingGeometry runs, and the body is filled with colour 8 before BandedBody
 * recolours it. UpdatePlanetLighting re-enters the same path when the terminator has moved.
 */
#include "overlays/planet_disks.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstring>

#include "overlays/earth_globe.h"
#include "platform/clock.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "screen/projection.h"
#include "screen/screen_layer.h"
#include "state/angles.h"
#include "state/state.h"

PlanetDisks planetDisks;

namespace {

// Ring edges and outlines, 1/256 of 10^6 km.
constexpr float kRingOuter = 35.2f;
// Pixel radii beyond this would wrap the 16-bit point coordinates; such rings are off screen.
constexpr double kRingPixelLimit = 8000.0;

// Halves go to the even neighbour in the default rounding mode: 2.5 gives 2 and 3.5 gives 4.
int Nint(double v) { return static_cast<int>(std::nearbyint(v)); }

// sqrtTable[i] = nint(sqrt(i)): the largest k with k^2 - k < i (no square root lies halfway).
constexpr std::array<uint8_t, 51> sqrtTable = [] {
  std::array<uint8_t, 51> table{};
  for (int i = 1; i <= 50; ++i) {
    // For i = 7, k rises while 2 < 7 and 6 < 7 and stops at 3, as 12 is not below 7; for i = 6 it
    // stops at 2. Entry 0 keeps its initial 0.
    int k = 1;
    while ((k + 1) * k < i) ++k;
    table[i] = static_cast<uint8_t>(k);
  }
  return table;
}();

// The larger the planet appears, the finer the ellipse step: 270 degrees take 135 steps of 2
// degrees, but about 34 of 8. Both edges of a band share one point list, so a finer step costs
// twice its points there.
int16_t RingStepDegrees() {
  const int z = Nint(state.magnification * globe.planetZoom[kSaturn] / 2048.0);
  if (z > 16) return 2;
  if (z < 2) return 8;
  return 4;
}

int PlanetViewZoom() { return Nint(state.magnification * globe.planetZoom[kSaturn] / 2048.0); }

// Ring radius units per pixel: RingPixels divides a radius by this value.
double RingScale() { return 256.0 * state.fieldScale / globe.planetZoom[kSaturn]; }

// The negated comparison also sends a NaN or an infinite quotient from a zero scale to the limit.
// The sign is kept, because a negative ring opening gives a negative minor semi-axis.
int16_t RingPixels(double radius, double q) {
  double v = radius / q;
  if (!(v < kRingPixelLimit)) v = kRingPixelLimit;
  if (v < -kRingPixelLimit) v = -kRingPixelLimit;
  return static_cast<int16_t>(Nint(v));
}

// The point list starts at index 1 and ellipsePointCount is the next free index, so callers set it
// to 1 before adding points and the number stored is one less. Fewer than three points enclose no
// area and are skipped.
void FillPoints(int colour) {
  const int count = projection.ellipsePointCount - 1;
  if (count < 3) return;
  platform::GraphPoint pts[kEllipsePointMax];
  for (int k = 0; k < count; ++k) pts[k] = {projection.ellipsePoints[k + 1].x, projection.ellipsePoints[k + 1].y};
  platform::SetColour(colour);
  platform::SetFillStyle(platform::kSolidFill, colour);
  platform::FillPoly(count, pts);
}

// The range of the band being drawn, for its outlines.
int16_t bandFrom, bandTo;
// DrawRingBands must set these before RingBand or RingOutline runs. A radius times bandOpening
// gives the minor semi-axis, and bandQ converts both to pixels.
double bandAngle, bandOpening, bandQ;

// Restarts the shared point list, so a band must be filled before its outline is asked for. The
// line stays open at the ends of the range, which lets the far and near parts of a ring be drawn
// separately.
void RingOutline(double radius, uint8_t colour) {
  projection.ellipsePointCount = 1;
  const int16_t ra = RingPixels(radius, bandQ), rb = RingPixels(radius * bandOpening, bandQ);
  EllipsePoints(globe.globeCentreX, globe.globeCentreY, bandFrom, bandTo, ra, rb, RingStepDegrees(), bandAngle);
  const int count = projection.ellipsePointCount - 1;
  if (count < 2) return;
  platform::GraphPoint pts[kEllipsePointMax];
  for (int k = 0; k < count; ++k) pts[k] = {projection.ellipsePoints[k + 1].x, projection.ellipsePoints[k + 1].y};
  platform::SetColour(colour);
  platform::DrawPoly(count, pts);
}

// The outer semi-axes come in pixels, the inner radius in ring units.
void RingBand(int16_t outerA, int16_t outerB, double inner, uint8_t colour) {
  const int16_t step = RingStepDegrees();
  projection.ellipsePointCount = 1;
  EllipsePoints(globe.globeCentreX, globe.globeCentreY, bandFrom, bandTo, outerA, outerB, step, bandAngle);
  // The second edge runs backwards and is appended to the first, so that the points go round the
  // strip. Run in the same direction, the joining sides would cross it.
  EllipsePoints(globe.globeCentreX, globe.globeCentreY, bandTo, bandFrom, RingPixels(inner, bandQ),
                RingPixels(inner * bandOpening, bandQ), step, bandAngle);
  FillPoints(colour);
}

// The random term makes the change of colour ragged: on Venus a light value of 60 turns to 9 when
// the draw is below 40.
void SurfaceSpeckle(int lightValue, uint8_t& colour) {
  if (globe.globePlanet == kMercury) {
    if (lightValue + static_cast<int>(platform::Random(50)) < 0) colour = planetDisks.speckleColour1;
  } else if (globe.globePlanet == kVenus) {
    if (lightValue + static_cast<int>(platform::Random(50)) < 100) colour = 9;
  }
}

// Takes the waiting key out of the keyboard buffer, so the caller has to look in commandKey for
// it. Drawing goes on to the end; keyInterrupt just tells that the latest key read was one of the
// listed letters.
void NoteWaitingKey() {
  if (state.trackedObject == 0 || !platform::KeyPressed()) return;
  const platform::BiosKey key = platform::ReadKey();
  const char c = static_cast<char>(std::toupper(key.ch));
  state.commandKey = static_cast<uint8_t>(c);
  // strchr also finds the terminating zero, so a key without a character has to be excluded first.
  planetDisks.keyInterrupt = c != 0 && std::strchr("DRSPZAILMB", c) != nullptr;
}

// RingGeometry must have set bodyMinorPx and bodyTiltAngle for this radius. Outside 1 to 90 pixels
// nothing is drawn.
void TheBody() {
  planetDisks.polarRatio = 0.89f;
  projection.ellipsePointCount = 1;
  const int r = globe.globeRadius;
  if (r >= 1 && r <= 6) {
    SmallDisk(globe.globeCentreX, globe.globeCentreY, static_cast<int16_t>(r), 9, 9);
  } else if (r >= 7 && r <= 90) {
    EllipsePoints(globe.globeCentreX, globe.globeCentreY, 0, 360, static_cast<int16_t>(r - 1),
                  static_cast<int16_t>(planetDisks.bodyMinorPx - 1), 2, planetDisks.bodyTiltAngle);
    // Colour 8 is both the plain surface and the mark by which BandedBody finds the edges of the
    // tilted ellipse, so this fill has to come first.
    FillPoints(8);
    BandedBody();
  }
}

void DiskDispatch(int16_t r, int p) {
  projection.ellipsePointCount = 1;
  planetDisks.polarRatio = 1.0f;
  // Forgets the terminator last drawn; UpdatePlanetLighting stores its own value after the redraw
  // for this reason.
  planetDisks.terminatorValue = 100;
  globe.lastGlobeRadius = 0;
  const int16_t cx = globe.globeCentreX, cy = globe.globeCentreY;
  switch (p) {
    case kMercury:
      // Mercury's face is traced from its map; Venus shows only its clouds.
      if (r < 3)
        SmallDisk(cx, cy, static_cast<int16_t>(r + 1), 9, 9);
      else
        TraceGlobe();
      break;
    case kVenus:
      if (r < 3)
        SmallDisk(cx, cy, static_cast<int16_t>(r + 1), 9, 9);
      else
        ShadedDisk(screenLayer.colourRows[0][p]);
      break;
    case kEarth:
    case kMars:
    case kJupiter:
      // SmallDisk covers offsets 1 - r to r - 1, so passing r + 1 gives 2r + 1 columns: a radius
      // of 3 gives 7.
      if (r < 4) {
        const bool earth = p == kEarth;
        SmallDisk(cx, cy, static_cast<int16_t>(r + 1), earth ? 9 : 8, earth ? 3 : 6);
      } else {
        TraceGlobe();
      }
      break;
    // The small disk is used up to r = 6, which keeps r + 1 within the largest radius SmallDisk
    // can draw.
    default:
      // Uranus, Neptune and Pluto have no surface of their own: a lit disk in their colour.
      if (r <= kSmallDiskMaxRadius - 1)
        SmallDisk(cx, cy, static_cast<int16_t>(r + 1), screenLayer.colourRows[0][p], screenLayer.colourRows[1][p]);
      else
        ShadedDisk(screenLayer.colourRows[0][p]);
      break;
  }
}

}  // namespace

// Turns the view and the planet's rotation into integer factors, so that the pixel loop needs just
// three products for each coordinate. polarRatio and, for a flattened disk, ringOpening must be
// current.
void PrepareBandLighting(int16_t r) {
  const SimulationState& st = state;
  const double k = 1536.0 / (globe.globeRadius > 0 ? globe.globeRadius : 1);
  const double s = projection.invertView ? -1.0 : 1.0;
  // Scales offsets by the apparent polar radius. With a radius of 60, a ratio of 0.89 and edge-on
  // rings, 25.6 / 0.89 gives about 28.8 per pixel.
  double a0 = k / (planetDisks.polarRatio + (1.0 - planetDisks.polarRatio) * std::fabs(planetDisks.ringOpening));
  if (globe.globePlanet != kSaturn) a0 = a0 * 9000.0 / 1536.0;
  planetDisks.bandCoefA = static_cast<int16_t>(-Nint(r * a0 * globe.globeRot[4] / 128.0));
  planetDisks.bandCoefB = static_cast<int16_t>(-Nint(r * a0 * globe.globeRot[6] / 128.0));
  planetDisks.bandCoefC = static_cast<int16_t>(Nint(r * a0 * globe.globeRot[5] / 128.0));
  if (globe.globePlanet != kSaturn) return;
  // The tilt is reduced by a factor between 1 and 0.5, depending on the planet's place from the
  // node and on the Sun's sideways direction.
  const double f = (1.0 - 0.5 * std::fabs(std::sin((globe.helioLonDeg - tiltRotation.poleNode) / kDegPerRad) * globe.sunDirCos)) * tiltRotation.poleTilt / kDegPerRad;
  const double sN = std::sin((tiltRotation.poleNode - st.centreLon) / kDegPerRad), cN = std::cos((tiltRotation.poleNode - st.centreLon) / kDegPerRad);
  // An inverted view flips the horizontal and vertical factors, D and F; the depth factor E keeps
  // its sign.
  planetDisks.shadowCoefD = static_cast<int16_t>(s * Nint(-a0 * cN * std::sin(f)));
  planetDisks.shadowCoefE = static_cast<int16_t>(Nint(-a0 * (std::cos(f) * st.sinCentreLat - std::sin(f) * st.cosCentreLat * sN)));
  planetDisks.shadowCoefF = static_cast<int16_t>(s * Nint(a0 * (std::cos(f) * st.cosCentreLat + std::sin(f) * st.sinCentreLat * sN)));
}

// The globe fields are filled before any branch, since even PlanetPoint reads them. With a
// positive radius, a planet number outside 1 to kPlanetCount draws nothing.
void DrawPlanetCloseUp(int16_t cx, int16_t cy, int16_t r, int p) {
  globe.globeCentreX = cx;
  globe.globeCentreY = cy;
  globe.globeRadius = r;
  globe.globePlanet = static_cast<uint8_t>(p);
  if (r <= 0) {
    PlanetPoint();
    return;
  }
  if (p == kSaturn) {
    DrawRingedPlanet();
    return;
  }
  if (p >= 1 && p <= kPlanetCount) DiskDispatch(r, p);
}

void ShadedDisk(int16_t colour) {
  // The loop reaches beyond the visible radius; pixels out there get colour 0, which clears a
  // narrow rim around the disk.
  const int R = globe.globeRadius + 2;
  // Prepared at every drawing so that a redraw for a new lighting shows the new phase.
  PrepareLighting(static_cast<int16_t>(R));
  planetDisks.keyInterrupt = false;
  state.commandKey = 0;
  int T = 0;
  // With the Sun on the far side and a view near the ecliptic, the threshold goes below zero and
  // widens the lit part. For a radius of 30 and sunDirSin of -0.5, 525 * -0.5 / 4 gives -66.
  if (screenLayer.sunDirSin < 0 && state.cosCentreLat > 0.95)
    T = Nint(MinOf(800.0, 7500.0 / globe.globeRadius + 275.0) * screenLayer.sunDirSin / 4.0);
  planetDisks.speckleColour1 = static_cast<uint8_t>(3 + (screenLayer.rgbColours ? 3 : 0));
  const int r2 = globe.globeRadius * globe.globeRadius;
  int n = 0;
  uint8_t depthTable[256];
  for (int i = 1 - R; i <= R - 1; ++i) {
    const double h = (R - 0.5) * (R - 0.5) - i * i;
    // H counts screen rows; aspectTable turns rows back into column-width units, so that b and i
    // can be compared with one radius. Rows past 100 share the table's entry 100.
    const int H = static_cast<int>(std::trunc(std::sqrt(h) / screenLayer.pixelAspect));
    const int W = screenLayer.aspectTable[std::min(H, 100)];
    // Depth towards the viewer for each vertical offset in this column, worked out once and used
    // for both halves.
    for (int m = 0; m <= W; ++m) depthTable[m] = static_cast<uint8_t>(Nint(std::sqrt(static_cast<double>(W * W - m * m))));
    NoteWaitingKey();
    for (int j = -H; j <= H; ++j) {
      const int aj = j < 0 ? -j : j;
      const int b = (j < 0 ? -1 : 1) * screenLayer.aspectTable[std::min(aj, 100)];
      const int depth = depthTable[std::min(b < 0 ? -b : b, W)];
      uint8_t c = 0;
      if (b * b <= r2 - i * i) {
        // The dot product of the surface point (across, depth, down) and the Sun vector; its sign
        // tells day from night.
        const int lightValue = depth * globe.sunVectorY + i * globe.sunVectorX + b * globe.sunVectorZ;
        if (lightValue < T) {
          c = screenLayer.reservedColour;
        } else {
          c = static_cast<uint8_t>(colour);
          SurfaceSpeckle(lightValue, c);
        }
      }
      // A disk larger than the cache is always drawn in full.
      if (globe.globeNeedsTrace || n >= kGlobeCachePixels || CacheCode(n) != c) {
        platform::PutPixel(globe.globeCentreX + i, globe.globeCentreY + j, c);
        SetCacheCode(n, c);
      }
      // Counts unchanged pixels too: the cache is matched by drawing order, so skipping one here
      // would shift every later comparison.
      ++n;
    }
  }
  globe.lastGlobeRadius = globe.globeRadius;
  globe.globeNeedsTrace = false;
}

// Works out its own Sun vector, scaled to 128, and so needs no PrepareLighting first. The colour
// has three steps: for r = 5 a light value above 150 gives lit, below -50 the dark colour, and
// between them base.
void SmallDisk(int32_t x, int32_t y, int16_t r, int16_t lit, int16_t base) {
  const SimulationState& st = state;
  int sx = Nint(-globe.sunDirCos * 128.0), sy = Nint(screenLayer.sunDirSin * st.cosCentreLat * 128.0),
      sz = Nint(screenLayer.sunDirSin * st.sinCentreLat * 128.0);
  if (projection.invertView) {
    sx = -sx;
    sz = -sz;
  }
  if (r < 1) return;
  // Keeps the squared depths within sqrtTable.
  if (r > kSmallDiskMaxRadius) r = kSmallDiskMaxRadius;
  if (r == 1) {
    platform::PutPixel(x, y, lit);
    return;
  }
  const int64_t g2 = static_cast<int64_t>(globe.globeRadius) * globe.globeRadius;
  for (int i = 1 - r; i <= r - 1; ++i) {
    const double h = (r - 0.5) * (r - 0.5) - i * i;
    const int H = static_cast<int>(std::trunc(std::sqrt(h) / screenLayer.pixelAspect));
    // The squared half-height of this column; less b squared it is the squared depth, whose root
    // comes from the table.
    const int rho = Nint(h);
    for (int j = -H; j <= H; ++j) {
      // In globe mode, pixels inside the globe's circle are left as they are, so a satellite's
      // disk does not paint over the planet. The one-pixel disk has returned before this test.
      if (st.globeMode) {
        const int64_t dy = y + j - globe.globeCentreY, dx = x + i - globe.globeCentreX;
        if (dy * dy + dx * dx <= g2) continue;
      }
      const int aj = j < 0 ? -j : j;
      const int b = (j < 0 ? -1 : 1) * screenLayer.aspectTable[aj];
      // The row offset in pixel units can round past the circle: the depth is then 0.
      const int index = std::clamp(rho - b * b, 0, 50);
      const int lightValue = i * sx + sqrtTable[index] * sy + b * sz;
      int colour = base;
      if (lightValue < -10 * r) colour = st.globeMode ? 1 : 11;
      if (lightValue > 30 * r) colour = lit;
      platform::PutPixel(x + i, y + j, colour);
    }
  }
}

// An unknown planet number falls back to the colours of planet 1. A tracked planet takes its
// colour from row 4 whatever the magnification.
void PlanetPoint() {
  const SimulationState& st = state;
  const int p = globe.globePlanet >= 1 && globe.globePlanet <= kPlanetCount ? globe.globePlanet : 1;
  const int x = globe.globeCentreX, y = globe.globeCentreY;
  if (st.trackedObject >= 1 && st.trackedObject <= kPlanetCount) {
    platform::PutPixel(x, y, screenLayer.colourRows[4][st.trackedObject]);
    return;
  }
  const bool near = std::fabs(st.centreLat) < 25 && std::fabs(st.centreLat - st.centreLon) < 25;
  uint8_t c2 = screenLayer.colourRows[1][p];
  uint8_t c3 = near ? c2 : screenLayer.colourRows[0][p];
  const int32_t M = st.magnification;
  // Below 256 one pixel is drawn. Magnifications between the listed ranges, such as 6 or 24, keep
  // the colour chosen above.
  if (M < 256) {
    if (M >= 1 && M <= 4) c3 = screenLayer.colourRows[3][p];
    else if (M >= 8 && M <= 16) c3 = screenLayer.colourRows[2][p];
    else if (M >= 32 && M <= 64) c3 = near ? screenLayer.colourRows[2][p] : screenLayer.colourRows[1][p];
    platform::PutPixel(x, y, c3);
    return;
  }
  // From 256 up, two pixels lie side by side, c2 on the left and c3 on the right. At 512, k is 2:
  // the right one comes from row 0 and the left one stays at row 1.
  const int k = Nint(M / 256.0);
  if (k == 1) c3 = screenLayer.colourRows[1][p];
  else if (k == 2) c3 = screenLayer.colourRows[0][p];
  else if (k == 4) c2 = screenLayer.colourRows[0][p];
  platform::PutPixel(x - 1, y, c2);
  platform::PutPixel(x, y, c3);
}

namespace {

// Visits the pixels of satellite k's disk in the order of its saved background.
template <typename Visit>
void ForDiskPixels(int16_t x, int16_t y, int16_t k, Visit visit) {
  // Saving and restoring share this test, so a disk skipped by one is skipped by the other while
  // its position and the view stay the same.
  if (k < 1 || k > kSatelliteMax || !InViewArea(x, y, -7)) return;
  int r = planetDisks.satelliteDiscRadius[k];
  if (r > kSmallDiskMaxRadius) r = kSmallDiskMaxRadius;
  int n = 0;
  for (int dy = -r; dy <= r; ++dy) {
    // For radius 7 and dy = 3 the index is 40 and w is 6, a row of 13 pixels. A radius of 0 visits
    // the centre pixel alone. The radius must not change between save and restore, or the saved
    // pixels land elsewhere.
    const int w = sqrtTable[r * r - dy * dy];
    for (int dx = -w; dx <= w && n < kSavedDiskPixels; ++dx) visit(x + dx, y + dy, planetDisks.savedDiskPixels[k][n++]);
  }
}

}  // namespace

// Call before the satellite's disk is drawn. Where disks overlap, a later save holds pixels of the
// earlier disk, so they have to be restored in reverse order.
void SaveSmallDisk(int16_t x, int16_t y, int16_t k, int16_t code) {
  const bool clearColours = code == 4 || code == 6;
  ForDiskPixels(x, y, k, [&](int px, int py, uint8_t& saved) {
    saved = static_cast<uint8_t>(platform::GetPixel(px, py));
    // Storing 0 makes the later restore clear these colours instead of bringing them back.
    if (clearColours && saved >= 2 && saved <= 11) saved = 0;
  });
}

void RestoreSmallDisk(int16_t x, int16_t y, int16_t k) {
  const bool onGlobe = state.globeMode;
  ForDiskPixels(x, y, k, [&](int px, int py, uint8_t& saved) {
    // On the globe, a pixel whose present colour is 4 or more is left alone, so the saved
    // background does not overwrite it.
    if (!onGlobe || platform::GetPixel(px, py) < 4) platform::PutPixel(px, py, saved);
  });
}

// Reads polarRatio and globeRadius, which must be set first; the ring and body drawing then uses
// the angles stored here.
void RingGeometry() {
  const SimulationState& st = state;
  const double d = (st.centreLon - tiltRotation.poleNode) / kDegPerRad;
  planetDisks.bodyTiltAngle = static_cast<float>(-tiltRotation.poleTilt * std::cos(d) * st.cosCentreLat / kDegPerRad);
  const double num = std::cos(d) * tiltRotation.sinTilt;
  const double den = -tiltRotation.cosTilt * st.cosCentreLat + tiltRotation.sinTilt * st.sinCentreLat * std::sin(d);
  // A zero denominator means a quarter turn, with the sign of the numerator.
  planetDisks.ringAngle = static_cast<float>(den != 0.0 ? std::atan(num / den) : (num < 0 ? -M_PI / 2 : M_PI / 2));
  planetDisks.ringOpening = static_cast<float>(tiltRotation.cosTilt * st.sinCentreLat + tiltRotation.sinTilt * st.cosCentreLat * std::sin(d));
  // Seen from the ring plane the body shows its full flattening, from over the pole none. Radius
  // 60, ratio 0.89 and opening 0.5 give 60 * 0.945, or 57 pixels.
  planetDisks.bodyMinorPx = static_cast<int16_t>(Nint(globe.globeRadius * (planetDisks.polarRatio + (1.0 - planetDisks.polarRatio) * std::fabs(planetDisks.ringOpening))));
}

// Fills the bands first and then draws the outlines over them. The space between 34.6 and 33.9 and
// between 31.5 and 30.0 is not filled, which leaves the dark divisions.
void DrawRingBands(int16_t from, int16_t to, double angle, double opening, double q) {
  bandFrom = from;
  bandTo = to;
  bandAngle = angle;
  bandOpening = opening;
  bandQ = q;
  const int z = PlanetViewZoom();
  RingBand(planetDisks.ringOuterPx, static_cast<int16_t>(Nint(planetDisks.ringOuterPx * opening)), 34.6, 6);
  RingBand(RingPixels(33.9, q), RingPixels(33.9 * opening, q), 31.5, 6);
  // Here the smaller radius is passed as the outer edge; the strip between 24.0 and 30.0 is the
  // same either way round.
  RingBand(RingPixels(24.0, q), RingPixels(24.0 * opening, q), 30.0, 7);
  const uint8_t o = screenLayer.rgbColours || z > 32 ? 6 : 7;
  RingOutline(23.0, o);
  if (z > 24) RingOutline(24.5, o);
  // The extra lines lie close together and would run into each other on a small or nearly edge-on
  // ring.
  if (z > 32 && std::fabs(planetDisks.ringOpening) > 0.15) {
    RingOutline(22.5, o);
    RingOutline(23.5, o);
    if (!screenLayer.rgbColours && !planetDisks.dimRings) {
      RingOutline(32.0, 5);
      RingOutline(35.0, 7);
    }
  }
}

void PlanetShadowOnRings() {
  const int p = globe.globePlanet;
  if (globe.globeRadius < 3 || p < 3 || p > kPlanetCount) return;
  const uint8_t colour = state.threeDOrbits ? 11 : 12;
  // The slope of sunlight against the rings. The floor of 0.02 keeps the division below finite and
  // limits the shadow to 50 times the half-chord.
  const double e = MaxOf(0.02, std::fabs(Tangent(tiltRotation.poleTilt / kDegPerRad) * std::sin((globe.helioLonDeg - tiltRotation.poleNode) / kDegPerRad)));
  if (e > 0.7) return;
  const ScreenXY centre = Project(0, 0, 0);
  const double cx0 = centre.x, cy0 = centre.y;
  const double g = 0.995 * bodyRadius[p];
  const double sl = std::sin(globe.helioLonDeg / kDegPerRad), cl = std::cos(globe.helioLonDeg / kDegPerRad);
  const double Z = globe.planetZoom[p];
  const double* m = projection.projMatrix;
  platform::GraphPoint pts[32];
  int count = 0;
  for (int step = 0; step <= 20 && count < 32; ++step) {
    // Crosses the planet's width from -g to g in 21 steps. At each, the half-chord w divided by e
    // is the shadow's length: at the middle, with e = 0.25, it reaches 4g.
    const double t = -g + step * g / 10.0;
    if (t > 1.06 * g) break;
    const double w = t > g ? 0.0 : std::sqrt(std::max(0.0, g * g - t * t));
    const double L = w == 0.0 && p == kSaturn ? 0.04 : w / e;
    // L runs along the planet's heliocentric direction, away from the Sun, and t at right angles
    // to it.
    const double dx = L * cl - t * sl, dy = L * sl + t * cl;
    const double px = cx0 - Z * dx * m[1] + Z * dy * m[2], py = cy0 + Z * dx * m[4] + Z * dy * m[5];
    pts[count++] = {static_cast<int16_t>(std::clamp(Nint(px), -30000, 30000)),
                    static_cast<int16_t>(std::clamp(Nint(py), -30000, 30000))};
  }
  platform::SetColour(colour);
  platform::SetFillStyle(platform::kSolidFill, colour);
  platform::FillPoly(count, pts);
}

// The tests run in order, so -1570 and 1570, which fit two of them, take bandColour. The second
// group mixes two colours at random, giving broken belts; a latitude in no belt keeps the colour
// passed in.
uint8_t BandColour(int v, uint8_t colour) {
  auto in = [v](int lo, int hi) { return v >= lo && v <= hi; };
  if ((v >= -1800 && v < -1569) || in(1570, 1800)) return planetDisks.bandColour;
  if ((v >= -1570 && v < -1449) || (v >= -1350 && v < -1343) || (v >= -984 && v < -959) ||
      (v >= -450 && v < -425) || in(312, 324) || in(420, 456) || in(888, 900) || (v >= 1080 && v < 1090) ||
      in(1450, 1570))
    return platform::RandomReal() > 0.2 ? planetDisks.speckleColour1 : colour;
  if (in(924, 936) || in(1188, 1212) || in(1260, 1284) || (v >= -924 && v < -911) || (v >= -1056 && v < -1031))
    return 9;
  return colour;
}

void BandedBody() {
  const double cs = std::cos((globe.helioLonDeg - 79.0) / kDegPerRad);
  int e[5];
  const double f[5] = {0, 1.5, 1.95, 2.05, 2.26};
  // The edges of the ring shadow, on the scale of the coordinate u below. Shadow lies from e[1] to
  // e[4], except strictly between e[2] and e[3], where light passes through.
  for (int k = 1; k <= 4; ++k)
    e[k] = Nint(std::sin((tiltRotation.poleTilt * cs + 90.0 + ArcCos(f[k] * tiltRotation.sinTilt * cs) * kDegPerRad) / kDegPerRad) * 1785.0);
  const int widen = Nint(15.0 / screenLayer.pixelAspect);
  // A shadow too thin to show is widened away from the equator.
  if (std::abs(e[1] - e[4]) < widen) e[4] += SignOf(static_cast<float>(e[4])) * widen;
  // Both pairs are swapped so that e[1] is the lower limit, as the range test expects.
  if (e[4] < 0) {
    std::swap(e[1], e[4]);
    std::swap(e[2], e[3]);
  }
  const int g = Nint(480.0 * cs / screenLayer.pixelAspect);
  const int gLow = g > 0 ? 0 : g, gHigh = g > 0 ? g : 0;
  // Must precede the loop, which reads the Sun vector and the band and shadow factors.
  PrepareLighting(globe.globeRadius);
  const int D = 90 - 30 * screenLayer.hotLetterDrop;
  const int rgb = screenLayer.rgbColours ? 1 : 0;
  planetDisks.bandColour = static_cast<uint8_t>(5 + rgb);
  planetDisks.speckleColour1 = static_cast<uint8_t>(6 - rgb);
  planetDisks.speckleColour2 = static_cast<uint8_t>(6 + rgb);
  const uint8_t S = screenLayer.rgbColours ? screenLayer.reservedColour : 5;
  const int R = globe.globeRadius;
  const int cx = globe.globeCentreX, cy = globe.globeCentreY;
  uint8_t depthTable[256];
  for (int i = -R; i <= R; ++i) {
    const int H = std::min(Nint(std::sqrt(static_cast<double>(R * R - i * i)) / screenLayer.pixelAspect), 100);
    // Both ends move inwards to the first pixel of colour 8, which keeps the bands inside the
    // filled ellipse. A column without one ends with top = 2 and bottom = 1, so its loop does not
    // run.
    int top = -H, bottom = H;
    while (platform::GetPixel(cx + i, cy + top) != 8 && top < 2) ++top;
    while (platform::GetPixel(cx + i, cy + bottom) != 8 && bottom > 1) --bottom;
    const int W = screenLayer.aspectTable[H];
    for (int m = 0; m <= W; ++m) depthTable[m] = static_cast<uint8_t>(Nint(std::sqrt(static_cast<double>(W * W - m * m))));
    for (int j = top; j <= bottom; ++j) {
      const int aj = j < 0 ? -j : j;
      const int b = (j < 0 ? -1 : 1) * screenLayer.aspectTable[std::min(aj, 100)];
      const int depth = depthTable[std::min(b < 0 ? -b : b, W)];
      const int lightValue = static_cast<int>(platform::Random(D)) + b * globe.sunVectorZ + depth * globe.sunVectorY + i * globe.sunVectorX;
      // A checkerboard: odd and even pixels follow different rules, which mixes two tones into one
      // shade.
      const bool odd = (i + j) & 1;
      uint8_t colour = 8;
      if (lightValue < 0) {
        colour = screenLayer.reservedColour;
      } else {
        const int u = b * planetDisks.shadowCoefF + depth * planetDisks.shadowCoefE + i * planetDisks.shadowCoefD;
        const int v = b * planetDisks.bandCoefC - i * planetDisks.bandCoefA - depth * planetDisks.bandCoefB;
        const bool inShadow = e[1] <= u && u <= e[4] && !(e[2] < u && u < e[3]);
        if (inShadow) {
          if (odd) {
            colour = S;
          } else if (std::fabs(cs) < 0.5) {
            colour = screenLayer.reservedColour;
          } else {
            colour = BandColour(v, colour);
            // Bands stay visible in the shadow, one colour number lower: 8 becomes 7.
            if (colour >= 7 && colour <= 9) --colour;
          }
        } else if (odd) {
          if (gLow < v && v < gHigh && lightValue + static_cast<int>(platform::Random(1500)) > 3000)
            colour = 9;
          else if (R > 20)
            colour = BandColour(v, colour);
        } else {
          // Tones near the terminator: a light value of 80 with a draw of 30 gives 110 and so
          // speckleColour2. Above 200 the pixel keeps 8.
          const int a = static_cast<int>(platform::Random(50)) + lightValue;
          if (a >= -200 && a <= 100) colour = planetDisks.bandColour;
          else if (a > 100 && a <= 200) colour = planetDisks.speckleColour2;
        }
      }
      if (colour != 8) platform::PutPixel(cx + i, cy + j, colour);
    }
  }
}

// Paints from back to front, since later pixels simply cover earlier ones. The ratio is set before
// RingGeometry, which needs it for the body's minor axis.
void DrawRingedPlanet() {
  const SimulationState& st = state;
  const double q = RingScale();
  planetDisks.ringOuterPx = static_cast<uint8_t>(std::clamp(Nint(kRingOuter / q), 0, 255));
  planetDisks.dimRings = false;
  const bool behind = screenLayer.sunDirSin < 0.15;
  planetDisks.polarRatio = 0.89f;
  RingGeometry();
  if (screenLayer.rgbColours) {
    screenLayer.ringLight = static_cast<float>(MaxOf(0.3, std::sqrt((screenLayer.sunDirSin * st.cosCentreLat + 1.0) / 2.0)));
  } else {
    const int v = Nint(100.0 * screenLayer.sunDirSin);
    planetDisks.dimRings = v >= -100 && v <= -80;
  }
  // The planet grid over the body comes with the planet grid overlay.
  if (st.cosCentreLat < 0.343) {
    // Seen from more than about 70 degrees of latitude, the whole ring is drawn before the body.
    // The halves overlap by 5 degrees so that no gap shows at the joints.
    DrawRingBands(0, 185, planetDisks.ringAngle, planetDisks.ringOpening, q);
    DrawRingBands(180, 365, planetDisks.ringAngle, planetDisks.ringOpening, q);
    PlanetShadowOnRings();
    TheBody();
  } else {
    // The far part comes first, then the body, then the near part from 220 to 320 across it,
    // overlapping the far part by 5 degrees at each end. The planet's shadow follows whichever
    // part it falls on.
    DrawRingBands(-45, 225, planetDisks.ringAngle, planetDisks.ringOpening, q);
    if (!behind) PlanetShadowOnRings();
    TheBody();
    DrawRingBands(220, 320, planetDisks.ringAngle, planetDisks.ringOpening, q);
    if (behind) PlanetShadowOnRings();
  }
}

// Drawn in XOR mode, so a second call with the same Sun direction removes the line. Copy mode is
// put back for the drawing that follows.
void DrawSunPointer() {
  const SimulationState& st = state;
  if (std::fabs(st.centreLat) != 90.0f) return;
  double q = screenLayer.sunDirSin / screenLayer.pixelAspect;
  if (st.centreLat < 0) q = -q;
  const int cx = globe.globeCentreX, cy = globe.globeCentreY;
  platform::SetWriteMode(platform::kXorMode);
  platform::SetColour(1);
  platform::Line(Nint(cx - 175 * globe.sunDirCos), Nint(cy + 175 * q), Nint(cx - 225 * globe.sunDirCos), Nint(cy + 225 * q));
  platform::SetWriteMode(platform::kCopyMode);
}

void UpdatePlanetLighting() {
  SimulationState& st = state;
  const int p = st.selectedPlanet;
  if (p < 1 || p > kPlanetCount) return;
  // Removes the pointer at the old direction; this has to happen before sunDirSin and sunDirCos
  // change, or the old line would stay.
  DrawSunPointer();
  globe.helioLonDeg = kDegPerRad * ArcTan2(st.planetY[p], st.planetX[p]);
  // When the heliocentric and view longitudes agree, u is 270 degrees and sunDirSin is -1: the Sun
  // is behind the planet.
  const double u = 3.0 * M_PI / 2.0 + ArcTan2(st.planetY[p], st.planetX[p]) - st.centreLon / kDegPerRad;
  screenLayer.sunDirSin = static_cast<float>(std::sin(u));
  globe.sunDirCos = std::cos(u);
  DrawSunPointer();
  if ((st.trackedObject > 0 && st.skyMode) || p >= 5 || st.magnification < 8000) return;
  // The terminator's offset in whole pixels: with a radius of 39 and sunDirSin of 0.5 it is 20,
  // and smaller changes of light cause no redraw.
  const int16_t value = static_cast<int16_t>(Nint((globe.globeRadius + 1) * screenLayer.sunDirSin));
  if (value == planetDisks.terminatorValue) return;
  // The terminator moved by a pixel: draw the disk again and remember where it now lies.
  DrawPlanetCloseUp(globe.globeCentreX, globe.globeCentreY, globe.globeRadius, p);
  planetDisks.terminatorValue = value;
}
