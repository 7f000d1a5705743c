/*
 * Draws the Sun's and Moon's disks in the sky view's close-ups and moves them over the picture
 * without recomposing it. Each DrawSkyCloseUps pass projects both bodies, decides what is due from
 * movement, refresh flags and pace, tests for an eclipse, and hands over to one of three drawers:
 * Moon tracked (10), Sun tracked (11) or neither. The disks share one set of half-chord tables and
 * a nibble store of covered colours, while a running count of pixels in colour 9 tells how much of
 * the Sun is hidden. ResetCloseUps must follow a new composition; it raises the refresh flags that
 * the pass lowers.
 */
#include "spaceview/sky_closeups.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "astro/apparent.h"
#include "data/lunar_map.h"
#include "platform/clock.h"
#include "platform/graphics.h"
#include "screen/input.h"
#include "screen/menu_bar.h"
#include "screen/projection.h"
#include "screen/screen_layer.h"
#include "skyview/sky_view.h"
#include "spaceview/moving_dots.h"
#include "spaceview/space_view.h"
#include "sim/pace.h"
#include "state/angles.h"
#include "state/state.h"

SkyCloseUps skyCloseUps;

namespace {

constexpr int kDiskTableMax = 100;     // the disk tables hold radii up to 100 pixels
constexpr int kMoonDrawMax = 98;       // the Moon's drawn radius, so that R + 2 fits them
constexpr int kRestore = -1;           // DiskPixel: the saved colour

// The disk tables shared by FillDisk and MoveDisk.
int storedDiskRadius = 0;
// The disk whose moves the tables were last built for (its remembered centre's x), or null
// after a fill: only that disk's own change of radius redraws its edge.
const int16_t* storedDiskOwner = nullptr;
// halfWidth is indexed by screen rows from the centre and gives columns; halfHeight is indexed by
// columns and gives rows, so it already contains the pixel aspect.
int16_t halfWidth[kDiskTableMax + 1], halfHeight[kDiskTableMax + 1];

// Either flag makes SunRing return at once, for drawing as well as erasing. A caller that wants
// the ring back must clear the flag first, and one that wants it gone must erase before setting
// it.
bool ringErased = false, ringHidden = false;
// Set by SkyDarkness, so that RestoreSkyColours reapplies the palette scheme only after the
// colours were really changed.
bool skyDarkened = false;
bool lunarWatch = false;
int16_t sunDrawnX = -1000, sunDrawnY = -1000;   // where DrawSkySun last drew the disk
int16_t sunNewX = 0, sunNewY = 0;                // this pass's projected Sun
std::vector<uint8_t> sunBackground;               // the image under the Sun's disk
int16_t sunBackgroundX = -1000, sunBackgroundY = -1000;
// DiskPixel compares it with the squared distance from the projection centre: 0 spares just the
// centre pixel, -1 spares nothing.
int diskProtect = 0;                              // MoveDisk's protected radius squared

// In the default rounding mode halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
int Nint(double v) { return static_cast<int>(std::nearbyint(v)); }
bool Ega() { return screenLayer.screenHeight == 350; }
int RingColour() { return 3 - (Ega() ? 1 : 0); }
int Sign(int v) { return (v > 0) - (v < 0); }

bool OnScreen(int x, int y) { return x >= 0 && x < kScreenWidth && y >= 0 && y <= ScreenBottom(); }

// The store is a tile of kDiskMaskSize columns and twice as many rows, repeated over the screen;
// the column block, x / kDiskMaskSize, goes to the nibble functions separately. Rows 2 *
// kDiskMaskSize apart share a slot, so an area saved at one time must be less tall than that.
int BackgroundIndex(int x, int y) {
  return kDiskMaskSize * (y % (2 * kDiskMaskSize)) + x % kDiskMaskSize;
}

uint8_t SavedColour(int x, int y) {
  if (!OnScreen(x, y)) return 0;
  return GetNibble(skyCloseUps.diskBackground[BackgroundIndex(x, y)], x / kDiskMaskSize);
}

// Putting a pixel of colour 9 back uncovers a piece of the Sun, so the count drops here;
// SaveUnderDisk raises it when such a pixel is covered.
void SetPixelCounted(int x, int y, int colour) {
  if (colour == 9) --skyCloseUps.sunPixelCount;
  platform::PutPixel(x, y, colour);
}

// The Moon's topocentric place, heliocentric (10^6 km).
void MoonPoint(double& x, double& y, double& z) {
  // The topocentric correction works on coordinates relative to the Earth, so it has to come
  // before the Earth's heliocentric place is added.
  x = state.satX[0];
  y = state.satY[0];
  z = state.satZ[0];
  TopocentricCorrection(x, y, z);
  x += state.planetX[3];
  y += state.planetY[3];
  z += state.planetZ[3];
}

// The angle of 0.696 million km at the Earth's distance, scaled to pixels: at 149.6 and a
// fieldScale of 1 it is 0.004652 * 39114, or 182. The cap keeps the result within int16_t, and the
// substitute scale avoids a division by zero.
void SunSize() {
  const double rE = std::hypot(state.planetX[3], state.planetY[3]);
  const double fs = state.fieldScale > 0.0f ? state.fieldScale : 1.0 / 1024;
  movingDots.sunRadiusPxSky = static_cast<int16_t>(std::min(30000, Nint(ArcTan2(0.696, rE) * 39114.0 / fs)));
}

void SetSunColour() {
  if (screenLayer.rgbColours) SetColourRGB(9, 63, 63, 50);
  else platform::SetPaletteEntry(9, 55);
}

void SetBlack(int index) {
  if (screenLayer.rgbColours) SetColourRGB(index, 0, 0, 0);
  else platform::SetPaletteEntry(index, 0);
}

// The tracking flag is dropped even when no colour was changed, which also stops the pass from
// setting the darkness again.
void RestoreSkyColours() {
  skyCloseUps.sunTracked = false;
  if (!skyDarkened) return;
  skyDarkened = false;
  if (screenLayer.appliedScheme != 0) ApplyPaletteScheme(screenLayer.appliedScheme);
}

// The Moon's geocentric elongation from the anti-Sun point, reduced to -180..180 degrees.
double Elongation() {
  // The Earth's heliocentric direction is also the anti-Sun direction, so 0 is full Moon and 180
  // either way is new Moon. With the Moon at 350 degrees and the Earth at 10, the difference of
  // 340 becomes -20.
  const double e = (ArcTan2(state.satY[0], state.satX[0]) - ArcTan2(state.planetY[3], state.planetX[3])) * kDegPerRad;
  return std::remainder(e, 360.0);
}

void EraseRing(int x, int y) { SunRing(x, y, 0); }

}  // namespace

// Reads a two-bit surface level, 0 to 3, from the packed lunar map. The offsets r and c are first
// brought to the grid of magnification 64: at 16, r = -10 and c = 20 become row -40 and column 81.
int LunarMapValue(int r, int c, int32_t magnification) {
  int row, col;
  switch (magnification) {
    case 64: row = r; col = c; break;
    case 32: row = 2 * r; col = 2 * c; break;
    case 16: row = 4 * r; col = 4 * c + 1; break;
    case 8: row = 8 * r + 1; col = 8 * c; break;
    default: {
      // 16 at the usual 4; other magnifications (a resumed odd field) sample the same way.
      const double step = magnification > 0 ? 64.0 / magnification : 16.0;
      row = Nint(r * step);
      col = Nint(c * step);
      break;
    }
  }
  // Clamping comes after the scaling, so offsets beyond the map repeat its border values instead
  // of reading outside the array.
  row = std::clamp(row, -90, 90);
  col = std::clamp(col, 0, 4 * kLunarMapRowBytes - 1);
  // Four columns share a byte, the leftmost in the top bits: column 5 is in byte 1 of its row,
  // shifted right by 4.
  const uint8_t b = lunarMap[kLunarMapMiddle + kLunarMapRowBytes * row + col / 4];
  return (b >> (6 - 2 * (col % 4))) & 3;
}

// Returns 0 for an index out of range, for the home planet itself (distance 0) and for disks that
// round to nothing; DrawUntracked takes 0 as the sign to set a single dot. The upper limit is what
// the disk tables can hold.
int SkyPlanetRadiusPx(int p) {
  if (p < 1 || p > kPlanetCount) return 0;
  const int h = state.homePlanet >= 1 && state.homePlanet <= 9 ? state.homePlanet : 3;
  const double d = std::sqrt((state.planetX[p] - state.planetX[h]) * (state.planetX[p] - state.planetX[h]) +
                             (state.planetY[p] - state.planetY[h]) * (state.planetY[p] - state.planetY[h]) +
                             (state.planetZ[p] - state.planetZ[h]) * (state.planetZ[p] - state.planetZ[h]));
  if (d <= 0.0 || state.fieldScale <= 0.0f) return 0;
  return std::min(kDiskTableMax, Nint(40677.0 / d * bodyRadius[p] / state.fieldScale));
}

// Converts the angular radius in degrees to pixels: at a distance of 0.3844 million km and a
// fieldScale of 4 it is 0.2593 * 681.6 / 4, or 44. The cap at 255 fits the uint8_t, and the lower
// limit keeps a tiny Moon visible as a disk.
void MoonRadius() {
  const int k = state.skyMode ? 0 : 1;
  const double d = std::sqrt(state.satX[k] * state.satX[k] + state.satY[k] * state.satY[k] + state.satZ[k] * state.satZ[k]);
  const double a = ArcTan2(0.00174, d) * kDegPerRad;
  const double fs = state.fieldScale > 0.0f ? state.fieldScale : 1.0 / 1024;
  int r = Nint(std::min(255.0, a * 21.3 * 32.0 / fs));
  r = std::max(r, Ega() ? 3 : 2);
  projection.moonRadiusPx = static_cast<uint8_t>(r);
}

// Draws 36 radial strokes, one every 10 degrees. With nothing tracked they are XORed and the
// colour argument is ignored: the same call draws and erases, so calls must strictly alternate at
// the same place, which ringErased helps to ensure. With an object tracked, colour 0 erases.
void SunRing(int x, int y, int colour) {
  if (state.magnification > 4 || ringErased || ringHidden) return;
  const double inner = 8960.0 / state.fieldScale, outer = 10240.0 / state.fieldScale;
  const bool tracked = state.trackedObject > 0;
  if (tracked) {
    platform::SetColour(colour);
  } else {
    platform::SetWriteMode(platform::kXorMode);
    platform::SetColour(RingColour());
  }
  for (int a = 0; a < 360; a += 10) {
    const double c = projection.cosTable[a] / 4096.0, s = projection.sinTable[a] / 4096.0;
    platform::Line(x + Nint(c * inner), y + Nint(s * inner / screenLayer.pixelAspect), x + Nint(c * outer),
                   y + Nint(s * outer / screenLayer.pixelAspect));
  }
  // The write mode is global to the graphics layer; left at XOR, it would garble the lines drawn
  // next.
  platform::SetWriteMode(platform::kCopyMode);
}

void ClearSunRingErased() { ringErased = false; }

// Sets palette entries 2 to 7 from nearly black at level 0 to their brightest at level 6, without
// touching pixels. At level 3 entry 4 becomes 12, 13, 13; the highest value, 10 * 6 + 1 = 61,
// stays within the 63 of a colour component. Without RGB colours just entry 2 switches, above
// level 2.
void SkyDarkness(int level) {
  const int a = std::clamp(level, 0, 6);
  skyDarkened = true;
  if (screenLayer.rgbColours) {
    static constexpr int kFactor[6] = {1, 3, 4, 6, 8, 10};
    for (int i = 2; i <= 7; ++i) {
      const int v = kFactor[i - 2] * a;
      SetColourRGB(i, v, v + 1, v + 1);
    }
  } else {
    platform::SetPaletteEntry(2, a > 2 ? 56 : 0);
  }
}

// Fills a ragged polygon in colour 2, stretched sideways by the cos squared term. It is laid down
// nearly black, because SkyDarkness(0) runs first, and shows up when the pass later raises the
// level. With sr = 40 and mr = 42 the stretch is 40 pixels; with a Moon smaller than the Sun it is
// 0.
void Corona() {
  SkyDarkness(0);
  platform::SetFillStyle(platform::kSolidFill, 2);
  platform::SetColour(2);
  const int sr = movingDots.sunRadiusPxSky, mr = projection.moonRadiusPx;
  const int a = mr < sr ? 0 : Nint(std::max(5.0, (mr - sr) * sr / 2.0));
  platform::GraphPoint points[180];
  for (int i = 1; i <= 180; ++i) {
    const int deg = 2 * i;
    const double c = projection.cosTable[deg] / 4096.0, s = projection.sinTable[deg] / 4096.0;
    const double R = sr + a * c * c + platform::Random(static_cast<uint32_t>(a / 2));
    points[i - 1].x = static_cast<int16_t>(projection.projCentreX + Nint(c * R));
    points[i - 1].y = static_cast<int16_t>(Nint(projection.projCentreY + s * R / screenLayer.pixelAspect));
  }
  platform::FillPoly(180, points);
}

// Mode 1 removes the old disk, mode 2 saves the image under the new place, any other mode draws. A
// move needs the order 1, 2, 3: saving before the removal would store the old Sun, and saving
// after the drawing would store the new one.
void DrawSkySun(int mode) {
  const int sr = movingDots.sunRadiusPxSky;
  if (mode == 1) {
    // On a refresh the composition has already replaced the picture, so neither the saved image
    // nor a black disk may be put over it.
    if (!skyCloseUps.sunRefresh) {
      if (!sunBackground.empty() && InViewArea(sunBackgroundX, sunBackgroundY, 0)) {
        platform::PutImage(sunBackgroundX - sr, sunBackgroundY - sr, sunBackground.data(), platform::kCopyPut);
      } else if (sunDrawnX > -1000) {
        platform::SetColour(0);
        platform::SetFillStyle(platform::kSolidFill, 0);
        platform::FillEllipse(sunDrawnX, sunDrawnY, sr, Nint(sr / screenLayer.pixelAspect));
      }
    }
    if (sunDrawnX > -1000) {
      EraseRing(sunDrawnX, sunDrawnY);
      // Without this mark a second erasure would XOR the ring back onto the screen.
      ringErased = true;
    }
    return;
  }
  const int x = state.trackedObject == 11 ? projection.projCentreX : sunNewX;
  const int y = state.trackedObject == 11 ? projection.projCentreY : sunNewY;
  if (mode == 2) {
    // Emptied even when the new place cannot be saved; the next mode 1 then falls back to a black
    // ellipse instead of pasting an outdated image.
    sunBackground.clear();
    if (InViewArea(x, y, 0) && sr < 2000) {
      sunBackground.resize(platform::ImageSize(x - sr, y - sr, x + sr, y + sr));
      platform::GetImage(x - sr, y - sr, x + sr, y + sr, sunBackground.data());
      sunBackgroundX = static_cast<int16_t>(x);
      sunBackgroundY = static_cast<int16_t>(y);
    }
    return;
  }
  // The corona polygon reaches under the Sun, so it must be painted before the disk.
  if (skyCloseUps.sunTracked && skyCloseUps.sunRefresh) Corona();
  const int outline = state.magnification > 15 ? 8 - 2 * (Ega() ? 1 : 0) : 9;
  platform::SetColour(outline);
  platform::SetFillStyle(platform::kSolidFill, 9);
  const int r = std::max(0, sr - 1);
  platform::FillEllipse(x, y, r, Nint(r / screenLayer.pixelAspect));
  // Cleared before the call, since SunRing does nothing while the flag is set.
  ringErased = false;
  SunRing(x, y, RingColour());
  sunDrawnX = skyCloseUps.skySunX = static_cast<int16_t>(x);
  sunDrawnY = skyCloseUps.skySunY = static_cast<int16_t>(y);
}

namespace {

// A lit pixel of the Moon in the Earth's shadow, t its squared distance (pixels) from the
// shadow's centre, u the umbra's squared radius, w the width of its rim: the penumbra dims
// the disk by a level, the rim glows brown (8), and the umbra is a dark copper red, the
// highlands (the brightest lit level) in 12, the maria a little darker in 11 (screen layer).
int EclipseShade(int colour, double t, int u, int w, const int lit[4]) {
  // With R = 30 the umbra's u is 6416 and w is 642: from 25664, twice the umbra's radius, a pixel
  // is unshaded; above 7058 it is dimmed; from 6416 it is rim. Highlands keep the rim colour
  // inward to 5774.
  if (t >= 4.0 * u) return colour;
  if (t > u + w) return colour > lit[1] ? colour - 1 : colour;
  if (t >= u) return 8;
  if (t > u - w && colour == lit[3]) return 8;
  return colour == lit[3] ? 12 : 11;
}

}  // namespace

// Paints the disk pixel by pixel, treating it as a sphere lit from the Sun's direction, with the
// lunar map for the surface and the Earth's shadow on top. It overwrites the disk without saving
// what lies below, so untracked callers run the save and MoveDisk first.
void DrawMoon(int x, int y) {
  const int R = std::min<int>(projection.moonRadiusPx, kMoonDrawMax);
  if (R < 1) return;
  // Scales the light so that brightness does not depend on the disk's size: at R = 40 the factor s
  // * 20 is 64, and a point facing the Sun reaches 40 * 64 = 2560, as at any other radius.
  const double s = 128.0 / R;
  const int U = Nint(2.67 * R);
  const double e = Elongation();
  const double er = e / kDegPerRad;
  const int32_t M = state.magnification;
  const double aspect = screenLayer.pixelAspect;

  // The Earth's shadow relative to the Moon's centre, pixels right and down.
  double cx = 0.0, cy = 0.0;
  skyCloseUps.lunarEclipse = false;
  // Twice the Earth's heliocentric place is a point opposite the Sun; when that is behind the
  // viewer the shadow cannot be in view.
  if (InFrontOfViewer(2.0 * state.planetX[3], 2.0 * state.planetY[3], 0.0)) {
    const double beta = std::atan2(state.satZ[0], std::hypot(state.satX[0], state.satY[0])) * kDegPerRad;
    // The scale is 16 * M / 3 pixels per degree: at magnification 16 an elongation of 0.5 degrees
    // gives 43 pixels.
    cx = std::nearbyint(16.0 * M / 3.0 * e);
    cy = std::nearbyint(16.0 * M / 3.0 * beta);
    // Eclipse shading is switched on once the shadow's centre is nearer than the square root of 5
    // times U; for R = 30, U is 80 and the limit about 179 pixels.
    skyCloseUps.lunarEclipse = cx * cx + (cy * aspect) * (cy * aspect) < 5.0 * U * U;
  }
  ShowUmbraColours(skyCloseUps.lunarEclipse);
  const int sx = projection.invertView ? -1 : 1;

  // Within about 20 degrees of new Moon no lit part is computed and the disk is plain colour 1.
  if (std::cos(er) < -0.94) {
    platform::SetColour(1);
    platform::SetFillStyle(platform::kSolidFill, 1);
    platform::FillEllipse(x, y, R - 1, Nint((R - 1) / aspect));
    // A larger disk drawn before would leave its rim around the smaller one, so that rim is
    // painted black.
    if (R < skyCloseUps.moonRadiusDrawn) {
      platform::SetColour(0);
      platform::Ellipse(x, y, 0, 360, skyCloseUps.moonRadiusDrawn - 1, Nint((skyCloseUps.moonRadiusDrawn - 1) / aspect));
    }
    skyCloseUps.moonRadiusDrawn = static_cast<uint8_t>(R);
    return;
  }

  const double cosLat = std::cos(state.centreLat / kDegPerRad), sinLat = std::sin(state.centreLat / kDegPerRad);
  // l, m and o are the Sun's direction across, towards the viewer and down, in whole numbers so
  // that the pixel loop can use integers.
  const int l = Nint(-std::sin(er) * s * 20.0);
  const int m = Nint(std::cos(er) * cosLat * s * 20.0);
  const int o = Nint(std::cos(er) * sinLat * s * 20.0);

  // Map coordinates of the pixel offsets -100..200.
  int offset[301];
  const double fs = state.fieldScale > 0.0f ? state.fieldScale : 1.0;
  // The range is lopsided because the map is read with i, from -R to R, as its row and with R +
  // jj, from 0 to 2R, as its column: the map lies on its side. R is at most 98, so 2R stays below
  // 200.
  for (int k = -100; k <= 200; ++k) offset[k + 100] = Nint(k * 180.0 / (fs * R));

  // The tracked Moon is scanned two pixels wider than R. Those outer pixels fail the inside test
  // and become black, which wipes the edge of a slightly larger earlier disk.
  const int Rp = state.trackedObject == 10 ? R + 2 : R - (Ega() ? 1 : 0);
  if (Rp < 1) return;
  int half[kDiskTableMax + 2];
  for (int k = 0; k < Rp; ++k) {
    const double q = (Rp - 0.5) * (Rp - 0.5) - static_cast<double>(k) * k;
    half[k] = q > 0.0 ? static_cast<int>(std::sqrt(q)) : 0;
  }
  half[Rp] = 0;
  half[0] = Rp - 1;
  const bool vgaGreys = screenLayer.displayMode == 2 && screenLayer.paletteScheme <= 1;
  const int lit[4] = {0, vgaGreys ? 4 : 2, vgaGreys ? 5 : 3, vgaGreys ? 6 : 4};
  constexpr int kDarkSide = 1;
  const int u = Nint((2.67 * R) * (2.67 * R));
  const int w = Nint(u / 10.0);

  int depth[kDiskTableMax + 2];
  for (int i = -(Rp - 1); i <= Rp - 1; ++i) {
    const int ai = std::abs(i);
    const int hi = half[ai];
    for (int k = 0; k <= hi + 1 && k <= kDiskTableMax + 1; ++k) {
      const double q = static_cast<double>(Rp) * Rp - static_cast<double>(i) * i - static_cast<double>(k) * k;
      depth[k] = q > 0.0 ? Nint(std::sqrt(q)) : 0;
    }
    const int E = Nint(hi / aspect);
    const int inside = R * R - i * i;
    for (int j = -E; j <= E; ++j) {
      const int aj = std::min(std::abs(j), 100);
      // The table turns a count of screen rows into square-pixel units, so that the circle test
      // and the sphere's depth hold on screens with oblong pixels.
      const int jj = j < 0 ? -screenLayer.aspectTable[aj] : screenLayer.aspectTable[aj];
      int colour;
      if (jj * jj > inside) {
        colour = 0;
      } else {
        // The dot product of the surface direction and the light: positive on the day side, near
        // zero at the terminator, negative at night.
        const int B = i * l + depth[std::min(std::abs(jj), std::min(hi + 1, kDiskTableMax + 1))] * m + jj * o;
        if (B < -10) {
          colour = kDarkSide;
        } else if (M < 4) {
          colour = lit[2];
        } else {
          const int v = LunarMapValue(offset[std::clamp(i, -100, 200) + 100], offset[std::clamp(R + jj, -100, 200) + 100], M);
          // Above magnification 16 a random offset replaces the constant 150, so the terminator
          // breaks up into grains instead of showing hard steps.
          const int b = B + (M > 16 ? static_cast<int>(platform::Random(300)) : 150);
          int entry;
          if (v < 3 && b > 900 && M > 20) entry = v + 1;
          else entry = v > 0 ? v - (b < 500) - (b < 250) : 0;
          colour = entry >= 1 ? lit[entry] : kDarkSide;
        }
        if (skyCloseUps.lunarEclipse && colour >= lit[1]) {
          // The random amount added to the squared distance blurs the borders between the shadow's
          // zones.
          const double t = (i - cx) * (i - cx) + (j - cy) * (j - cy) + platform::Random(static_cast<uint32_t>(std::max(0, w)));
          colour = EclipseShade(colour, t, u, w, lit);
        }
      }
      platform::PutPixel(x + sx * i, y + sx * j, colour);
    }
  }
  skyCloseUps.moonRadiusDrawn = static_cast<uint8_t>(R);
}

// Using r - 0.5 rounds the outline: for r = 5 and square pixels, row 3 reaches 3 columns out and
// row 4 reaches 2, while row 0 is set to 4. The owner is cleared, so MoveDisk has to name itself
// again afterwards.
void BuildDiskTables(int r) {
  r = std::clamp(r, 1, kDiskTableMax);
  storedDiskRadius = r;
  storedDiskOwner = nullptr;
  const double aspect = screenLayer.pixelAspect;
  const double r2 = (r - 0.5) * (r - 0.5);
  const int n = std::min(kDiskTableMax, Nint(r / aspect));
  for (int i = 0; i < n; ++i) {
    const double q = r2 - (i * aspect) * (i * aspect);
    halfWidth[i] = static_cast<int16_t>(q > 0.0 ? std::sqrt(q) : 0.0);
  }
  halfWidth[n] = 0;
  halfWidth[0] = static_cast<int16_t>(r - 1);
  if (screenLayer.displayMode == 2 && screenLayer.rgbColours) {
    std::copy(halfWidth, halfWidth + kDiskTableMax + 1, halfHeight);
    return;
  }
  for (int j = 0; j < r; ++j) {
    const double q = r2 - static_cast<double>(j) * j;
    halfHeight[j] = static_cast<int16_t>((q > 0.0 ? std::sqrt(q) : 0.0) / aspect);
  }
  halfHeight[r] = 0;
  halfHeight[0] = static_cast<int16_t>(Nint(r / aspect));
}

// Rebuilds the shared tables for its own radius; with no owner left, the next MoveDisk cannot
// mistake the difference in radius for a shrinking disk.
void FillDisk(int x, int y, int r, int colour) {
  BuildDiskTables(r);
  r = storedDiskRadius;
  for (int i = -(r - 1); i <= r - 1; ++i) {
    const int h = halfHeight[std::abs(i)];
    for (int j = 0; j <= h; ++j) {
      platform::PutPixel(x + i, y + j, colour);
      platform::PutPixel(x + i, y - j, colour);
    }
  }
}

void SaveUnderDisk(int x, int y) {
  if (!OnScreen(x, y)) return;
  uint8_t c = static_cast<uint8_t>(platform::GetPixel(x, y));
  if (c == 9) ++skyCloseUps.sunPixelCount;
  if (state.trackedObject > 0) {
    // While an object is tracked, some colours are stored as 0 and so disappear once the disk has
    // passed over them. Colour 9 is kept under either scheme, because uncovering the Sun and the
    // pixel count depend on it.
    const bool keep = screenLayer.paletteScheme == 1 ? (c <= 2 || c == 8 || c == 9) : (c != 3 && c != 4);
    if (!keep) c = 0;
  }
  SetNibble(c, skyCloseUps.diskBackground[BackgroundIndex(x, y)], x / kDiskMaskSize);
}

void SaveOrRestoreSquare(int x, int y, int r, bool save) {
  // The clamp makes the square at most 2 * kDiskMaskSize - 1 pixels high, one less than the
  // store's repeat, so no two of its rows share a slot.
  r = std::clamp(r, 0, kDiskMaskSize - 1);
  for (int j = y - r; j <= y + r; ++j) {
    for (int i = x - r; i <= x + r; ++i) {
      if (!OnScreen(i, j)) continue;
      if (save) SaveUnderDisk(i, j);
      else platform::PutPixel(i, j, SavedColour(i, j));
    }
  }
}

namespace {

// With saving on, a new pixel's background is stored before it is covered, and a restored one
// comes from the store. With saving off, restoring means black, and pixels inside the protected
// circle are left alone.
void DiskPixel(int x, int y, int c, bool saving) {
  if (!OnScreen(x, y)) return;
  if (saving) {
    if (c == kRestore) c = SavedColour(x, y);
    else SaveUnderDisk(x, y);
  } else if (c == kRestore) {
    c = 0;
  }
  if (c >= 15) return;
  const double dx = x - projection.projCentreX, dy = (y - projection.projCentreY) * static_cast<double>(screenLayer.pixelAspect);
  // Saving overrides the protection, so a caller who needs the centre disk spared must pass saving
  // as false.
  if (saving || dx * dx + dy * dy > diskProtect) SetPixelCounted(x, y, c);
}

}  // namespace

namespace {

// A disk drawn at radius R now has radius r = R - 1: its old edge goes. The Moon's disks
// (colours 0 and 1) are drawn again dark inside; the Sun's disk keeps its pixels and only its
// outer edge gets the sky back, sparing the tracked disk at the centre.
void ShrinkDiskEdge(int oldX, int oldY, int r, int R, int protect, int colour, bool saving) {
  const bool sun = colour == 9;
  if (!sun) {
    platform::SetColour(0);
    platform::SetFillStyle(platform::kSolidFill, 0);
    platform::FillEllipse(oldX, oldY, R, Nint(R / screenLayer.pixelAspect));
    platform::SetFillStyle(platform::kSolidFill, 1);
    platform::FillEllipse(oldX, oldY, r - 1, Nint((r - 1) / screenLayer.pixelAspect));
  }
  // The old disk's edge from its own tables, so that the saved background stays right.
  diskProtect = sun ? protect : -1;
  for (int j = -(R - 1); j <= R - 1; ++j) {
    const int h = halfHeight[std::abs(j)];
    DiskPixel(oldX + j, oldY - h, sun ? kRestore : 0, saving);
    DiskPixel(oldX + j, oldY + h, sun ? kRestore : 0, saving);
  }
}

}  // namespace

// Walks the disk one pixel at a time, first down or up, then sideways, giving the background back
// along the trailing edge and painting the leading edge one pixel further on. The interior is
// never touched. oldX and oldY are the caller's memory of the place and end at the new one, unless
// an early return for radius or view leaves them as they were.
void MoveDisk(int newX, int newY, int16_t& oldX, int16_t& oldY, int r, int protectRadius, int colour,
              bool saving) {
  if (r < 1) return;
  r = std::min(r, kDiskTableMax);
  if (!InViewArea(newX, newY, static_cast<int16_t>(-2 * r))) return;
  // After a long jump, or when both disks are to be redrawn, the new place is just adopted and no
  // pixel changes; the caller has to deal with the old disk.
  if ((skyCloseUps.sunRefresh && skyCloseUps.moonRefresh) || std::abs(newX - oldX) > 20 || std::abs(newY - oldY) > 10) {
    oldX = static_cast<int16_t>(newX);
    oldY = static_cast<int16_t>(newY);
    return;
  }
  const bool centreTracked = state.trackedObject == 10 || state.trackedObject == 11;
  const int protect = protectRadius * protectRadius - (centreTracked ? 0 : 1);
  // Tables built for another disk (the tracked Moon's fill, a transit disk) are only rebuilt:
  // that is no shrinking of this one.
  if (r != storedDiskRadius) {
    const int R = storedDiskRadius;
    // The address of oldX identifies the disk, so each disk must always be moved with the same
    // variable. Only a loss of exactly one pixel in radius is repaired.
    if (R - r == 1 && storedDiskOwner == &oldX) ShrinkDiskEdge(oldX, oldY, r, R, protect, colour, saving);
    BuildDiskTables(r);
  }
  storedDiskOwner = &oldX;
  const int sx = Sign(newX - oldX), sy = Sign(newY - oldY);
  // Set again here because ShrinkDiskEdge may have changed it.
  diskProtect = protect;
  while (oldY != newY) {
    for (int j = -(r - 1); j <= r - 1; ++j) {
      const int h = halfHeight[std::abs(j)];
      DiskPixel(oldX + j, oldY - h * sy, kRestore, saving);
      DiskPixel(oldX + j, oldY + (h + 1) * sy, colour, saving);
    }
    oldY = static_cast<int16_t>(oldY + sy);
  }
  const int h = Ega() ? std::min(kDiskTableMax, Nint(r / screenLayer.pixelAspect)) : r - 1;
  while (oldX != newX) {
    for (int i = -h; i <= h; ++i) {
      const int wdt = halfWidth[std::min(std::abs(i), kDiskTableMax)];
      DiskPixel(oldX - wdt * sx, oldY + i, kRestore, saving);
      DiskPixel(oldX + (wdt + 1) * sx, oldY + i, colour, saving);
    }
    oldX = static_cast<int16_t>(oldX + sx);
  }
}

// Draws nothing itself: it raises the flags and clears the records, and the next DrawSkyCloseUps
// pass does the painting.
void ResetCloseUps() {
  skyCloseUps.sunRefresh = skyCloseUps.moonRefresh = true;
  ringHidden = false;
  // The composition cleared the view: no Sun disk or ring of an earlier one is left to erase.
  ringErased = false;
  sunDrawnX = sunDrawnY = -1000;
  sunBackground.clear();
  skyCloseUps.sunPixelCount = 0;
  for (int p = 1; p <= kPlanetCount; ++p) movingDots.planetTransit[p] = 0;
  if (state.magnification < 128) std::fill(skyCloseUps.diskBackground, skyCloseUps.diskBackground + kDiskBackgroundBytes, 0);
  if (state.trackedObject != 11) RestoreSkyColours();
}

namespace {

// One pass: where the disks are and what must be redrawn.
struct CloseUpPass {
  int moonX = 0, moonY = 0;
  bool moonFront = false, moonDue = false;
  int sunMoved = 0;
};

void DrawUntracked(const CloseUpPass& p) {
  const int t = state.trackedObject;
  // During an eclipse the Sun is left alone except on a refresh, since drawing its whole disk
  // would cover the Moon in front of it.
  if (skyCloseUps.sunDiskDue && (skyCloseUps.sunRefresh || p.sunMoved >= 5 || IsDayFraction(24)) && (!skyCloseUps.eclipse || skyCloseUps.sunRefresh)) {
    DrawSkySun(1);
    DrawSkySun(2);
    DrawSkySun(3);
    // A tracked planet too small for a disk may have just been covered by the Sun, so its dot is
    // set again at the centre.
    if (t >= 1 && t <= 8 && SkyPlanetRadiusPx(t) == 0)
      platform::PutPixel(projection.projCentreX, projection.projCentreY, spaceView.skyPlanetColours[t]);
  }
  if (!p.moonDue) return;
  // The background has to be stored before the first disk goes down; from then on MoveDisk keeps
  // the store up to date edge by edge.
  if (skyCloseUps.moonRefresh) SaveOrRestoreSquare(p.moonX, p.moonY, projection.moonRadiusPx, true);
  MoveDisk(p.moonX, p.moonY, projection.moonScreenX, projection.moonScreenY, projection.moonRadiusPx, 0, 0, true);
  DrawMoon(p.moonX, p.moonY);
}

void DrawMoonTracked(const CloseUpPass& p) {
  if (skyCloseUps.moonRefresh || IsDayFraction(96)) AimAtBodyUnderPointer(10);
  const int sr = movingDots.sunRadiusPxSky, mr = projection.moonRadiusPx;
  if (skyCloseUps.sunDiskDue) {
    // MoveDisk only adopts the new place after such a jump, so the colours stored for the old one
    // no longer apply.
    if (p.sunMoved > 20) std::fill(skyCloseUps.diskBackground, skyCloseUps.diskBackground + kDiskBackgroundBytes, 0);
    if (skyCloseUps.sunRefresh) {
      SaveOrRestoreSquare(sunNewX, sunNewY, sr, true);
      // Colour 9 is black while the two disks are filled, so the full Sun does not show before the
      // Moon's disk covers it; the colour returns afterwards.
      if (skyCloseUps.eclipse) SetBlack(9);
      FillDisk(sunNewX, sunNewY, sr, 9);
      skyCloseUps.skySunX = sunNewX;
      skyCloseUps.skySunY = sunNewY;
      FillDisk(projection.projCentreX, projection.projCentreY, mr, 1);
      if (skyCloseUps.eclipse) SetSunColour();
    } else {
      EraseRing(skyCloseUps.skySunX, skyCloseUps.skySunY);
      // In an eclipse saving is off, because that makes DiskPixel respect the radius mr around the
      // centre and the Sun slides behind the tracked Moon.
      MoveDisk(sunNewX, sunNewY, skyCloseUps.skySunX, skyCloseUps.skySunY, sr, mr, 9, !skyCloseUps.eclipse);
      SunRing(skyCloseUps.skySunX, skyCloseUps.skySunY, RingColour());
    }
  }
  if (skyCloseUps.moonRefresh || lunarWatch || IsDayFraction(4)) DrawMoon(projection.projCentreX, projection.projCentreY);
}

// The sky saved under a disk put back over the disk's own pixels.
void RestoreUnderDisk(int x, int y, int r) {
  // This takes over the shared tables and leaves them without an owner.
  BuildDiskTables(r);
  r = storedDiskRadius;
  for (int i = -(r - 1); i <= r - 1; ++i) {
    const int h = halfHeight[std::abs(i)];
    for (int j = -h; j <= h; ++j)
      if (OnScreen(x + i, y + j)) platform::PutPixel(x + i, y + j, SavedColour(x + i, y + j));
  }
}

bool PlanetDiskDrawn() {
  for (int i = 1; i <= kPlanetCount; ++i)
    if (movingDots.planetTransit[i] > 0) return true;
  return false;
}

void DrawSunTracked(const CloseUpPass& p) {
  const int mr = projection.moonRadiusPx;
  // The periodic redraw waits while a planet's disk is shown in transit, as the full Sun would be
  // painted over it.
  if (skyCloseUps.sunRefresh || (IsDayFraction(6) && !PlanetDiskDrawn())) {
    AimAtBodyUnderPointer(11);
    if (!skyCloseUps.eclipse) DrawSkySun(3);
  }
  if (skyCloseUps.sunRefresh && skyCloseUps.eclipse) {
    platform::SetColour(8 - 2 * (Ega() ? 1 : 0));
    SetBlack(9);
    DrawSkySun(3);
  }
  if (p.moonDue && skyCloseUps.moonRefresh) {
    SaveOrRestoreSquare(p.moonX, p.moonY, mr, true);
    // Count only the Sun's pixels under the disk itself; the moves keep the count from here.
    BuildDiskTables(mr);
    const int r = storedDiskRadius;
    int count = 0;
    for (int i = -(r - 1); i <= r - 1; ++i)
      for (int j = -halfHeight[std::abs(i)]; j <= halfHeight[std::abs(i)]; ++j)
        if (OnScreen(p.moonX + i, p.moonY + j) && platform::GetPixel(p.moonX + i, p.moonY + j) == 9) ++count;
    skyCloseUps.sunPixelCount = static_cast<int16_t>(count);
    FillDisk(p.moonX, p.moonY, mr, 1);
  }
  // Colour 9 was made black for the first drawing; it gets its light back here, after the Moon's
  // disk has been filled over the Sun.
  if (skyCloseUps.eclipse) {
    if (screenLayer.rgbColours) {
      SetColourRGB(8, 38, 22, 13);
      SetColourRGB(9, 63, 63, 50);
    } else {
      platform::SetPaletteEntry(6, 20);
      platform::SetPaletteEntry(9, 55);
    }
  }
  if (p.moonDue) MoveDisk(p.moonX, p.moonY, projection.moonScreenX, projection.moonScreenY, mr, movingDots.sunRadiusPxSky, 1, true);
}

}  // namespace

void DrawSkyCloseUps() {
  SimulationState& s = state;
  if (MinimumFieldScale() > s.fieldScale) return;
  if (s.trackedObject > 0 && s.magnification > 64) return;
  CloseUpPass p;

  // The Moon.
  double mx, my, mz;
  MoonPoint(mx, my, mz);
  const ProjectedPoint moon = ProjectPoint(mx, my, mz);
  p.moonFront = s.skyMode && moon.inFront;
  p.moonX = s.trackedObject == 10 ? projection.projCentreX : ScreenCoordinate(moon.x);
  p.moonY = s.trackedObject == 10 ? projection.projCentreY : ScreenCoordinate(moon.y);
  // The new centre is tested, so that a Moon coming into the field is drawn there.
  skyCloseUps.moonVisible = p.moonFront && InViewArea(p.moonX, p.moonY, static_cast<int16_t>(-(projection.moonRadiusPx + 5)));
  // The visibility test above still uses the radius from an earlier pass; the new one applies to
  // everything below.
  if (skyCloseUps.moonVisible) MoonRadius();

  // Close-ups only at moderate paces and magnifications; the bar's Moon dot follows.
  const int pace = std::abs(s.intervalIndex);
  // Higher magnification leaves less room for pace: at 16 the pace may reach 11, at 64 it may
  // reach 8.
  const bool allowed = Nint(s.magnification / 16.0) + pace < 13;
  // A disk drawn before the pace rose would stay as a picture of the Moon that no longer moves.
  if (!allowed && skyCloseUps.closeUpsAllowed && projection.moonScreenX != -200 && s.trackedObject != 10)
    RestoreUnderDisk(projection.moonScreenX, projection.moonScreenY, skyCloseUps.moonRadiusDrawn > 0 ? skyCloseUps.moonRadiusDrawn : projection.moonRadiusPx);
  // -200 stands for no Moon disk on the screen. It is set after the restoring above, which still
  // needs the old place.
  if (!allowed) projection.moonScreenX = -200;
  if (allowed != skyCloseUps.closeUpsAllowed) {
    skyCloseUps.closeUpsAllowed = allowed;
    DrawMoonDot();
  }
  const bool moonDrawn = allowed && skyCloseUps.moonVisible;

  // The Moon's redraw and the watch for a lunar eclipse.
  p.moonDue = moonDrawn && (std::abs(p.moonX - projection.moonScreenX) >= 2 || p.moonY != projection.moonScreenY ||
                            s.trackedObject == 10 || skyCloseUps.moonRefresh);
  // The watch holds when the Moon is within 0.01 million km of the reference plane and about 2.1
  // degrees of the anti-Sun point; a tracked Moon is then redrawn on every pass.
  if (IsDayFraction(96))
    lunarWatch = std::fabs(s.satZ[0]) < 0.01 && std::cos(Elongation() / kDegPerRad) > 0.9993;

  // The Sun (in the precise mode where it is seen).
  const SeenPosition seenSun = SeenPlanetPosition(0);
  const ProjectedPoint sun = ProjectPoint(seenSun.x, seenSun.y, seenSun.z);
  const bool sunFront = sun.inFront;
  sunNewX = s.trackedObject == 11 ? projection.projCentreX : ScreenCoordinate(sun.x);
  sunNewY = s.trackedObject == 11 ? projection.projCentreY : ScreenCoordinate(sun.y);
  if (!sunFront && !ringErased && sunDrawnX > -1000) {
    EraseRing(sunDrawnX, sunDrawnY);
    ringErased = true;
  }
  // The radius changes only on a refresh, because DrawSkySun must put its saved image back with
  // the same offsets it was taken with.
  if (skyCloseUps.sunRefresh) SunSize();

  // The Sun's redraw.
  skyCloseUps.sunDiskDue = (sunFront && s.intervalIndex < 18) || s.trackedObject == 11;
  // Measured before the remembered place is overwritten below; afterwards the distance would be 0.
  p.sunMoved = std::max(std::abs(sunNewX - skyCloseUps.skySunX), std::abs(sunNewY - skyCloseUps.skySunY));
  if (p.sunMoved > 20 || (skyCloseUps.sunRefresh && !skyCloseUps.eclipse)) {
    // With the Moon tracked the old place must survive, since MoveDisk steps from there to the new
    // one.
    if (s.trackedObject != 10) {
      skyCloseUps.skySunX = sunNewX;
      skyCloseUps.skySunY = sunNewY;
    }
  }
  skyCloseUps.sunDiskDue = skyCloseUps.sunDiskDue && (p.sunMoved > 1 || s.trackedObject == 11 || skyCloseUps.sunRefresh);

  // The eclipse test.
  const int sr = movingDots.sunRadiusPxSky, mr = projection.moonRadiusPx;
  const bool was = skyCloseUps.eclipse;
  // The test uses a box, not circles: with both radii 40, offsets of 70 and 70 count as an eclipse
  // although the centres are 99 pixels apart.
  skyCloseUps.eclipse = p.moonFront && std::abs(sunNewX - p.moonX) < mr + sr && std::abs(sunNewY - p.moonY) < mr + sr;
  if ((skyCloseUps.eclipse && !was) || skyCloseUps.sunRefresh) {
    if (s.magnification < 8) {
      RestoreSkyColours();
      if (p.moonX == sunNewX && p.moonY == sunNewY) {
        // Erased before ringHidden is set, and below drawn after it is cleared, as SunRing does
        // nothing while the ring is hidden.
        SunRing(sunNewX, sunNewY, 0);
        ringHidden = true;
      } else if (ringHidden) {
        ringHidden = false;
        SunRing(sunNewX, sunNewY, RingColour());
      }
    } else if (s.trackedObject == 11) {
      skyCloseUps.sunTracked = true;
    } else {
      RestoreSkyColours();
    }
  }

  // The sky darkens with the covered part of the Sun.
  if (skyCloseUps.sunTracked && p.moonDue) {
    const double disk = M_PI * (sr - 1.0) * (sr - 1.0);
    const double c = disk > 0.0 ? std::max(0.0, skyCloseUps.sunPixelCount * static_cast<double>(screenLayer.pixelAspect) / disk) : 0.0;
    // The twelfth power holds the level at 0 until the Sun is nearly covered: half covered gives
    // 0, 0.9 gives 2, and 0.95 gives 3.
    SkyDarkness(Nint(std::min(6.0, 6.0 * std::pow(c, 12))));
  }

  // The drawing by what is tracked.
  if (s.trackedObject == 10) DrawMoonTracked(p);
  else if (s.trackedObject == 11) DrawSunTracked(p);
  else DrawUntracked(p);

  // Redrawn disks are no longer due.
  if (skyCloseUps.sunDiskDue) skyCloseUps.sunRefresh = false;
  // A Moon that was not due keeps its flag, so its background is saved afresh when it first
  // appears.
  if (p.moonDue) skyCloseUps.moonRefresh = false;
  SetFullScreen();
}

// Returns the file's drawing memory to its starting state. A stored radius of 0 matches no disk,
// so the next MoveDisk that gets as far as the tables rebuilds them.
void ResetCloseUpCaches() {
  storedDiskRadius = 0;
  std::fill(std::begin(halfWidth), std::end(halfWidth), 0);
  std::fill(std::begin(halfHeight), std::end(halfHeight), 0);
  ringErased = ringHidden = skyDarkened = lunarWatch = false;
  sunDrawnX = sunDrawnY = -1000;
  sunNewX = sunNewY = 0;
  sunBackground.clear();
  sunBackgroundX = sunBackgroundY = -1000;
  diskProtect = 0;
}
