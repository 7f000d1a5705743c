/*
 * Draws the stars, deep-sky objects and their labels from the catalogues, in one of two ways.
 * DrawSkyObjects cuts the catalogue to a latitude band, drops records that are too faint, too far
 * round in longitude or below the horizon, and projects the rest for the pass its kind names. For
 * a tracked object BuildStrip instead lays the stars out once in flat pixel coordinates, and
 * ScrollStrip moves them by shifting a common zero point. BuildStrip must come first, and the
 * Moon's disc must be set by SetMoonDisc before the scroll tests against it. The strip, its zero
 * point and the disc are shared through starRenderer and projection.
 */
#include "skyview/star_renderer.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "astro/apparent.h"
#include "astro/sidereal.h"
#include "skyview/horizon.h"
#include "state/state.h"
#include "data/greek_letters.h"
#include "platform/clock.h"
#include "overlays/legible_labels.h"
#include "overlays/sky_labels.h"
#include "platform/graphics.h"
#include "state/angles.h"
#include "screen/input.h"
#include "screen/projection.h"
#include "screen/screen_layer.h"
#include "skyview/catalogs.h"
#include "skyview/legible_stars.h"
#include "skyview/sky_view.h"

StarRenderer starRenderer;

namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr double kSphere = 39552.0;  // radius of the sky sphere before the field scale

long Round(double x) { return std::lrint(x); }

// Remainder in 0..m-1 for any sign of v: angles of far dates and large pans
// can be negative.
int32_t PositiveMod(int64_t v, int32_t m) {
  // The remainder takes the sign of v in C++: -10 modulo 256 is -10, and adding 256 gives 246.
  int64_t r = v % m;
  return static_cast<int32_t>(r < 0 ? r + m : r);
}

// Left out of the plot (stored numbers): M7, M8, M42 to M45 and eleven open
// clusters, large and bright enough that a symbol would only hide their stars.
bool SkippedDeepSky(int cls, int number) {
  // Stored numbers are one below the printed ones, so 41 here is M42.
  static constexpr int kMessier[] = {6, 7, 41, 42, 43, 44};
  static constexpr int kOpen[] = {25, 30, 39, 70, 79, 81, 91, 96, 109, 131, 136};
  if (cls == 0)
    for (int n : kMessier)
      if (n == number) return true;
  if (cls == 4)
    for (int n : kOpen)
      if (n == number) return true;
  return false;
}

// Size of a shape-15 deep-sky symbol.
double LargeSymbolSize(int cls, int number) {
  if (cls == 1 && number == 43) return 645.0;
  if (cls == 1 && number == 9) return 281.0;
  return 150.0;
}

bool OnScreen(int32_t x, int32_t y) {
  return x >= 0 && x < 640 && y >= 0 && y < screenLayer.screenHeight;
}

int DeepSkyPointColour() { return screenLayer.screenHeight == 350 ? 6 : 8; }

void PutPixel(int32_t x, int32_t y, int colour) {
  if (OnScreen(x, y)) platform::PutPixel(x, y, colour);
}

// Off the screen the answer is the brightest colour, so the tests for a darker or black pixel fail
// there and nothing is drawn.
int GetPixel(int32_t x, int32_t y) { return OnScreen(x, y) ? platform::GetPixel(x, y) : 15; }

// Magnitudes are in tenths, and each brightness step u makes a star a whole magnitude brighter: 45
// with u = 3 is drawn as 15.
void DrawStar(int32_t x, int32_t y, int magnitude, int u) {
  const int f = magnitude - 10 * u;
  if (screenLayer.legible && !state.threeDOrbits) {
    DrawLegibleStar(x, y, f, UseColouredStarScale());
    return;
  }
  if (UseColouredStarScale()) {
    const int colour = ColouredStarColour(f);
    // A pixel at least as bright stays, so a faint star cannot dim a brighter one or a planet
    // under it.
    if (GetPixel(x, y) < colour) PutPixel(x, y, colour);
    return;
  }
  const StarShape s = PlainStarShape(f, state.threeDOrbits);
  if (s.plus) {
    PutPixel(x, y, s.centre);
    PutPixel(x - 1, y, s.neighbour);
    PutPixel(x + 1, y, s.neighbour);
    PutPixel(x, y - 1, s.neighbour);
    PutPixel(x, y + 1, s.neighbour);
    return;
  }
  if (state.threeDOrbits) {
    PutPixel(x, y, s.centre);
    return;
  }
  // Both pixels hang on the test of the star's own pixel; the right one has no test of its own.
  if (GetPixel(x, y) < s.centre) {
    PutPixel(x, y, s.centre);
    PutPixel(x + 1, y, s.neighbour);
  }
}

// A symbol is drawn only when it meets the screen and its figures keep to
// 16-bit coordinates: in the deepest zooms of the planet views they would not.
bool SymbolVisible(int32_t x, int32_t y, long rx, long ry) {
  if (rx > 30000 || ry > 30000) return false;
  // The symbol's bounding box has to touch the screen, so a centre at x = -10 with a radius of 15
  // still counts.
  return x + rx >= 0 && x - rx < 640 && y + ry >= 0 && y - ry < screenLayer.screenHeight;
}

// A class switched off but still marked as shown is drawn again in colour 0, which wipes its
// symbols from the view.
void DrawDeepSky(int32_t x, int32_t y, int cls, int shape, int number) {
  if (!viewSwitches.deepSkyClassOn[cls] && !starRenderer.deepSkyClassShown[cls]) return;
  if (SkippedDeepSky(cls, number)) return;
  const int on = viewSwitches.deepSkyClassOn[cls] ? 1 : 0;
  if (shape == 0) {
    const int d = DeepSkyPointColour();
    const int under = GetPixel(x, y);
    // A point is written or wiped only over black or its own colour, so that stars and planets at
    // the same pixel survive.
    if (under == 0 || under == d) PutPixel(x, y, on * d);
    return;
  }
  platform::SetColour(2 * on);
  if (shape < 15) {
    platform::SetFillStyle(platform::kSolidFill, 2 * on);
    const long rx = Round(5.5 * catalogs.shapeSize[shape] / state.fieldScale);
    // Pixels need not be square: dividing by the aspect keeps the symbol round to the eye.
    const long ry = Round(5.5 * catalogs.shapeSize[shape] / (state.fieldScale * screenLayer.pixelAspect));
    if (SymbolVisible(x, y, rx, ry)) platform::FillEllipse(x, y, rx, ry);
    return;
  }
  if (cls == 0 && number == 30) {
    // The Andromeda galaxy: an ellipse tilted by -20 degrees.
    const long ra = Round(990.0 / state.fieldScale), rb = Round(330.0 / state.fieldScale);
    // The long radius is tested both ways, since it bounds the tilted ellipse in every direction.
    if (!SymbolVisible(x, y, ra, ra)) return;
    // Points are stored from index 1 and the count stands one past the last, hence the n below.
    projection.ellipsePointCount = 1;
    EllipsePoints(x, y, 0, 360, ra, rb, 4, -0.34906585);
    const int n = projection.ellipsePointCount - 1;
    if (n > 1) {
      platform::MoveTo(projection.ellipsePoints[1].x, projection.ellipsePoints[1].y);
      for (int i = 2; i <= n; ++i) platform::LineTo(projection.ellipsePoints[i].x, projection.ellipsePoints[i].y);
    }
    return;
  }
  const long r = Round(5.5 * LargeSymbolSize(cls, number) / state.fieldScale);
  if (SymbolVisible(x, y, r, r)) platform::Circle(x, y, r);
}

// Labels keep out of the lowest 30 pixels above the screen's bottom limit.
bool LabelFits(int32_t y) { return y < ScreenBottom() - 30; }

// Kinds 1 and 2 label stars, higher ones deep-sky objects. Star names (codes above 175) appear at
// any magnification; numbers and Greek letters need the constellations on or a magnification above
// 8.
void DrawLabel(int kind, int32_t x, int32_t y, int magnitude, int label, int cls, int shape,
               int number, int limit) {
  if (!LabelFits(y) || SkyLabelBlocked(x, y)) return;
  if (kind <= 2) {
    if (magnitude > limit) return;
    if (!(viewSwitches.constellationsOn || state.magnification > 8 || label > 175)) return;
    DrawStarLabel(x, y, magnitude, label);
    return;
  }
  if (!viewSwitches.deepSkyClassOn[cls]) return;
  DrawDeepSkyLabel(x, y, cls, number, shape);
}

}  // namespace

// A 16-bit angle has 65536 steps to the turn. starCos covers its high byte in 256 coarse steps,
// and the fine tables cover the low byte within one of them.
const StarTables starTables = [] {
  StarTables t{};
  for (int i = 0; i < 256; ++i) {
    t.starCos[i] = static_cast<float>(std::cos(kTwoPi * i / 256.0));
    t.starFineSin[i] = static_cast<float>(std::sin(kTwoPi * i / 65536.0));
    t.starFineCos[i] = static_cast<float>(std::cos(kTwoPi * i / 65536.0));
  }
  return t;
}();

// Each comparison that holds adds 1, so a magnification of 10 passes the first three and gives 3;
// the result runs from 0 to 5.
int BrightnessSteps(int32_t m) {
  return (m > 2) + (m > 4) + (m > 8) + (m > 32) + (m > 128);
}

// In tenths of a magnitude: magnification 1 gives 45, 4 gives 60, and anything above 8 gives 70.
// Callers leave out stars at the limit itself.
int LimitingMagnitude(int32_t m) { return m > 8 ? 70 : 5 * m + 40; }

// The values are the centre's colour, the neighbour's colour and whether the star is a plus of
// five pixels. Without the plus the neighbour is the pixel to the right: f = 15 gives 4 with a 3
// beside it. In the 3D view the faintest stars get one shade more.
StarShape PlainStarShape(int f, bool threeD) {
  if (f < -10) return {4, 3, true};
  if (f < 0) return {3, 3, true};
  if (f < 10) return {4, 4, false};
  if (f < 20) return {4, 3, false};
  if (f < 30) return {4, 0, false};
  if (f < 40) return {3, 0, false};
  return {static_cast<uint8_t>(threeD ? 3 : 2), 0, false};
}

// The lower f, the brighter the star, and each bound belongs to the brighter side: 20 gives 6 and
// 21 gives 5.
uint8_t ColouredStarColour(int f) {
  if (f <= 10) return 7;
  if (f <= 20) return 6;
  if (f <= 30) return 5;
  if (f <= 40) return 4;
  if (f <= 55) return 3;
  return 2;
}

// Strip stars are single pixels, so their brightness can show only in the colour.
uint8_t PlainStripColour(int f) {
  if (f <= 20) return 4;
  if (f <= 40) return 3;
  return 2;
}

bool UseColouredStarScale() { return screenLayer.rgbColours && screenLayer.paletteScheme < 2 && !state.threeDOrbits; }

// The band is widened towards the poles and moved by the vertical pan vp. At latitude 30,
// magnification 4 and no pan, widen is 10 and both sides come to 13 degrees, so the band runs from
// 43 to 17.
void SkyBand(double centreLatitude, int32_t m, int vp, int& north, int& south) {
  const double widen = 20.0 * std::fabs(std::sin(centreLatitude / kDegPerRad));
  const long a = Round((40.0 - vp + widen) / m + 0.5);
  const long b = Round((vp + 40.0 + widen) / m + 0.5);
  // A large vertical pan moves the band off the sphere: keep it inside the index.
  north = static_cast<int>(std::lrint(std::fmax(-90.0, std::fmin(90.0, centreLatitude + a))));
  south = static_cast<int>(std::lrint(std::fmax(-90.0, std::fmin(90.0, centreLatitude - b))));
}

// Kind 0 draws the stars, 3 the deep-sky symbols, 1 and 2 star labels, and those above 3 deep-sky
// labels. On leaving, the default font, top-left justification and copy mode are set, whatever the
// caller had before.
void DrawSkyObjects(int kind) {
  // The magnification is a divisor below, so it must not be 0.
  const int32_t m = state.magnification < 1 ? 1 : state.magnification;
  platform::SetTextStyle(platform::kSmallFont, platform::kHorizontalText, 4);
  platform::SetTextJustify(platform::kLeftText, platform::kMiddleText);
  platform::SetColour((kind == 1 || kind == 4) ? 1 : 0);
  if (screenLayer.legible && kind == 2) platform::SetColour(LegibleLabelColour());
  // Each pass over the star labels places them afresh, so that the pass that takes them away
  // finds the places the pass that wrote them chose.
  if (kind == 1 || kind == 2) legibleLabels.skyLabelBoxes.count = 0;
  if (kind == 0 && WideSpaceView()) DrawSun();

  // Catalogue longitudes are brought to the present by a turn of theta about the ecliptic's pole;
  // latitudes stay as stored.
  const double theta = PrecessionSinceJ2000();
  const double st = std::sin(theta / kDegPerRad), ct = std::cos(theta / kDegPerRad);
  const bool threeD = state.threeDOrbits;
  // The matrix is built with the 3D flag off, and the flag is put back at once because the drawing
  // code reads it.
  state.threeDOrbits = false;
  BuildSpaceMatrix(1.0);
  state.threeDOrbits = threeD;
  // The stored centre is undone here: ra0 is its true ecliptic longitude and betaC its true
  // latitude.
  const double ra0 = Normalize360(state.centreLon + 180.0);
  const double betaC = -state.centreLat;

  // The shift of the projection's centre from the screen's, turned into degrees, so that the cuts
  // follow a panned picture.
  const long hp = Round((60.0 / m) * (screenLayer.screenCentreX - projection.projCentreX) / 320.0);
  const long vp = Round((160.0 / m) * (screenLayer.screenCentreY - projection.projCentreY) / screenLayer.screenHeight);
  // In 256ths of a turn, so that adding a star's high longitude byte gives its distance in
  // longitude from the view centre.
  const int64_t lonOffset = Round((theta - ra0 + hp) * 256.0 / 360.0) + 256;
  // The least cosine of that distance that still passes. On the ecliptic at magnification 1 it is
  // 0.9 cos 70, about 0.31, or 72 degrees to each side. At a pole it drops below -1 and every
  // longitude passes, as the meridians meet there.
  const double threshold =
      0.9 * (2.0 * std::cos(betaC / kDegPerRad) - 2.0 + std::cos(70.0 / m / kDegPerRad));

  int north, south;
  SkyBand(betaC, m, static_cast<int>(vp), north, south);
  const bool deepSky = kind >= 3;
  const uint16_t* index = deepSky ? catalogs.deepSkyIndex : catalogs.starIndex;
  const int count = deepSky ? catalogs.deepSkyCount : catalogs.starCount;
  // The index has a slot for each degree from -90 to 90, and the records run from north to south.
  // They count from 1, hence the clamps at both ends.
  int first = index[north + 90];
  int last = index[south + 90];
  if (first < 1) first = 1;
  if (last > count) last = count;

  const int limit = LimitingMagnitude(m);
  const int u = BrightnessSteps(m) + starRenderer.brightnessOffset;
  // With the ground shown, nothing below the site's horizon.
  const bool ground = GroundShown();
  const SiteHorizon horizon = ground ? SiteHorizonNow() : SiteHorizon{};
  for (int r = first; r <= last; ++r) {
    const uint8_t* rec;
    uint16_t lon16, lat16;
    // Deep-sky records bring no magnitude. The 20 set here lies under the lowest limit, 45, so
    // they pass the test below.
    int magnitude = 20, label = 0, cls = 0, shape = 0, number = 0;
    if (deepSky) {
      rec = DeepSkyRecordAt(r);
      lat16 = DeepSkyLatitude16(rec);
      lon16 = DeepSkyLongitude16(rec);
      shape = DeepSkyShape(rec);
      cls = DeepSkyClass(rec);
      number = DeepSkyNumber(rec);
      // There are nine class switches, 0 to 8; a higher class would index past them.
      if (cls > 8) continue;
    } else {
      rec = StarRecordAt(r);
      lon16 = StarLongitude16(rec);
      lat16 = StarLatitude16(rec);
      magnitude = StarMagnitude(rec);
      label = StarLabel(rec);
    }
    const uint8_t lonH = lon16 >> 8, lonL = lon16 & 255, latH = lat16 >> 8, latL = lat16 & 255;
    if (magnitude >= limit) continue;
    // One table look-up drops most distant records before the sines and the projection are worked
    // out.
    if (starTables.starCos[PositiveMod(lonH + lonOffset, 256)] <= threshold) continue;
    double a = BinarySin(lonH, lonL), b = BinaryCos(lonH, lonL);
    double c = BinarySin(latH, latL), d = BinaryCos(latH, latL);
    // At high magnification a 16-bit step, about 0.0055 degrees, would show. The fine part counts
    // sixteenths of it, and for so small an angle e the sine becomes a + b e and the cosine b - a
    // e.
    if (m > 32 && !deepSky) {
      const double e1 = StarLongitudeFine(rec) * kTwoPi / 1048576.0;
      const double e2 = StarLatitudeFine(rec) * kTwoPi / 1048576.0;
      const double a1 = a + b * e1, b1 = b - a * e1;
      const double c1 = c + d * e2, d1 = d - c * e2;
      a = a1, b = b1, c = c1, d = d1;
    }
    // The unit vector in the ecliptic of date, with the precession turn applied. The horizon is
    // given in the same frame, so its test has to follow this step.
    const double vx = d * (ct * b - st * a), vy = d * (st * b + ct * a);
    if (ground && BelowHorizon(horizon, vx, vy, c)) continue;
    const auto [x, y] = Project(kSphere * vx, kSphere * vy, kSphere * c);
    switch (kind) {
      case 0:
        DrawStar(x, y, magnitude, u);
        // The hook is optional and also hears of stars whose point falls outside the screen.
        if (starRenderer.starDrawn != nullptr) starRenderer.starDrawn(x, y, magnitude);
        break;
      case 3:
        DrawDeepSky(x, y, cls, shape, number);
        break;
      default:
        DrawLabel(kind, x, y, magnitude, label, cls, shape, number, limit);
        break;
    }
  }

  platform::SetTextStyle(platform::kDefaultFont, platform::kHorizontalText, 1);
  platform::SetTextJustify(platform::kLeftText, platform::kTopText);
  // While the palette is blanked, the colours come on only after the star pass has filled the
  // picture.
  if (kind == 0 && screenLayer.paletteBlanked && !state.globeMode) ApplyPaletteScheme(screenLayer.paletteScheme);
  platform::SetWriteMode(platform::kCopyMode);
}

namespace {

// A star's number or name in the legible look: in the 8 x 8 font, beside the star where it
// covers no label placed before it; a Greek letter keeps its place and takes its room.
void DrawLegibleStarLabel(int32_t x, int32_t y, const char* text) {
  const int w = 8 * static_cast<int>(std::strlen(text));
  LabelBox b;
  // Without a free place the label is left out, and no box is kept for it.
  if (!PlaceLabel(legibleLabels.skyLabelBoxes, x, y, w, 8, nullptr, nullptr, 0, b)) return;
  // The pass writes in the small font set by DrawSkyObjects, so the settings are put back for the
  // labels that follow.
  const platform::TextSettings kept = platform::GetTextSettings();
  platform::SetTextStyle(platform::kDefaultFont, platform::kHorizontalText, 1);
  platform::SetTextJustify(platform::kLeftText, platform::kTopText);
  platform::OutTextXY(b.left + 1, b.top + 1, text);
  platform::SetTextStyle(kept.font, kept.direction, kept.size);
  platform::SetTextJustify(kept.horizontal, kept.vertical);
  KeepLabelBox(legibleLabels.skyLabelBoxes, b);
}

}  // namespace

// Codes 1 to 150 are numbers, 151 to 174 Greek letters 1 to 24, and 176 to 225 names 1 to 50;
// others write nothing. Code 153 is thus the third letter.
void DrawStarLabel(int32_t x, int32_t y, int magnitude, int labelCode) {
  const int limit = LimitingMagnitude(state.magnification < 1 ? 1 : state.magnification);
  char text[20];
  if (screenLayer.legible) {
    if (labelCode >= 1 && labelCode <= 150) {
      if (state.magnification <= 4) return;
      std::snprintf(text, sizeof text, "%d", labelCode);
      DrawLegibleStarLabel(x, y, text);
    } else if (labelCode >= 151 && labelCode <= 174) {
      // Letters go only to stars at least a magnitude brighter than the limit, and only above the
      // bar.
      if (magnitude >= limit - 10 || !AboveBar(x, y)) return;
      // The box covers the letter's 8 by 8 pixels, from x + 5 to x + 12, so later labels keep
      // clear of it.
      const LabelBox b{static_cast<int16_t>(x + 5), static_cast<int16_t>(y - 3), static_cast<int16_t>(x + 12), static_cast<int16_t>(y + 4)};
      platform::PutImage(x + 5, y - 3, GreekLetterImage(labelCode - 150), platform::kXorPut);
      KeepLabelBox(legibleLabels.skyLabelBoxes, b);
    } else if (labelCode >= 176 && labelCode <= 225) {
      DrawLegibleStarLabel(x, y, StarName(labelCode - 175));
    }
    return;
  }
  if (labelCode >= 1 && labelCode <= 150) {
    if (state.magnification <= 4) return;
    std::snprintf(text, sizeof text, "%d", labelCode);
    platform::OutTextXY(x + 5, y - 1, text);
  } else if (labelCode >= 151 && labelCode <= 174) {
    if (magnitude >= limit - 10 || !AboveBar(x, y)) return;
    // Drawn by exclusive or, so the same call a second time takes the letter away again.
    platform::PutImage(x + 5, y - 3, GreekLetterImage(labelCode - 150), platform::kXorPut);
  } else if (labelCode >= 176 && labelCode <= 225) {
    platform::OutTextXY(x + 4, y - 1, StarName(labelCode - 175));
  }
}

// The text starts 5 pixels beyond the symbol's radius: size 281 at field scale 4 gives a radius of
// 386, so the text stands at x + 391.
void DrawDeepSkyLabel(int32_t x, int32_t y, int deepSkyClass, int number, int shape) {
  if (deepSkyClass == 0 && number == 101) return;
  double size = catalogs.shapeSize[shape & 15];
  // The sizes 645 and 281 match LargeSymbolSize; a change there has to be repeated here or the
  // label leaves its symbol's edge.
  if (deepSkyClass == 1 && number == 43) size = 645.0;
  if (deepSkyClass == 1 && number == 9) size = 281.0;
  if (deepSkyClass == 0 && number == 30) size = 140.0;
  const long g = Round(5.5 * size / state.fieldScale);
  char text[12];
  std::snprintf(text, sizeof text, "%s%d", deepSkyClassPrefix[deepSkyClass], number + 1);
  platform::OutTextXY(x + g + 5, y - 1, text);
}

// Lays out the stars round the view centre at p pixels per degree. Magnification 4 with an aspect
// of 1 gives 21.33 pixels, so the full circle, and the wrap, is 7680.
void BuildStrip() {
  const int32_t m = state.magnification < 1 ? 1 : state.magnification;
  double p = 16.0 * m / (3.0 * screenLayer.pixelAspect);
  starRenderer.stripWrap = static_cast<int32_t>(Round(360.0 * p));
  if (starRenderer.stripWrap < 1) starRenderer.stripWrap = 1;
  projection.stripSignedWidth = starRenderer.stripWrap;
  if (projection.invertView) {
    // An inverted view turns the signs of both axes, while stripWrap stays positive because it
    // serves as a modulus.
    p = -p;
    projection.stripSignedWidth = -projection.stripSignedWidth;
  }
  projection.stripPixelsPerRadian = static_cast<float>(kDegPerRad * p);
  starRenderer.stripCount = 0;
  starRenderer.stripOverflow = false;

  const int u = BrightnessSteps(m);
  const int limit = LimitingMagnitude(m);
  const double theta = PrecessionSinceJ2000();
  const int margin = m > 4 ? 5 : static_cast<int>(Round(40.0 / m)) + 1;
  // centreLat is the negated latitude, so subtracting it gives the true one: -20 with a margin of
  // 5 makes a band from 25 to 15.
  const int centre = static_cast<int>(std::trunc(state.centreLat));
  // The band must stay on the sphere (and inside the index) near the poles.
  int north = margin - centre, south = -centre - margin;
  if (north > 90) north = 90;
  if (north < -90) north = -90;
  if (south > 90) south = 90;
  if (south < -90) south = -90;

  // A star stands on the screen at this zero point minus its strip coordinates, which puts the
  // view centre at the middle of the screen.
  starRenderer.stripZeroX = static_cast<int32_t>(Round(screenLayer.screenCentreX + (state.centreLon - 180.0) * p));
  projection.stripZeroY = static_cast<int32_t>(Round(screenLayer.screenCentreY - p * state.centreLat));

  int first = catalogs.starIndex[north + 90];
  int last = catalogs.starIndex[south + 90];
  if (first < 1) first = 1;
  if (last > catalogs.starCount) last = catalogs.starCount;
  const bool coloured = UseColouredStarScale();
  for (int r = first; r <= last; ++r) {
    const uint8_t* rec = StarRecordAt(r);
    const int magnitude = StarMagnitude(rec);
    if (magnitude >= limit) continue;
    // A full strip stops the loop and leaves a message on the screen; the stars stored so far
    // remain usable.
    if (starRenderer.stripCount >= kStripCapacity) {
      starRenderer.stripOverflow = true;
      char text[12];
      std::snprintf(text, sizeof text, "%d", starRenderer.stripCount + 1);
      platform::SetColour(3);
      platform::OutTextXY(1, 100, text);
      platform::OutTextXY(1, 110, "strip overflow");
      break;
    }
    const double lon = (StarLongitude16(rec) + StarLongitudeFine(rec) / 16.0) * 360.0 / 65536.0;
    double lat = (StarLatitude16(rec) + StarLatitudeFine(rec) / 16.0) * 360.0 / 65536.0;
    // Stored latitudes run round the whole circle, so southern ones arrive above 180: 350 means
    // -10.
    if (lat > 180.0) lat -= 360.0;
    const int i = ++starRenderer.stripCount;
    // Only the remainder modulo the wrap matters; keeping it in 0..wrap-1
    // keeps the scroll's sums far from overflow.
    starRenderer.stripX[i] = PositiveMod(Round((lon + theta) * p), starRenderer.stripWrap);
    starRenderer.stripY[i] = static_cast<int32_t>(Round(p * lat));
    const int f = magnitude - 10 * u;
    starRenderer.stripColour[i] = static_cast<int8_t>(coloured ? ColouredStarColour(f) : PlainStripColour(f));
  }
  // Nothing of this strip is on the screen yet, so the next scroll must draw without wiping old
  // places.
  starRenderer.stripValid = false;
  if (screenLayer.paletteBlanked) ApplyPaletteScheme(screenLayer.paletteScheme);
}

// Gives the place of the strip's zero point that sets the tracked body at the middle of the
// screen, as seen from the site. The result may lie far outside the screen, and ScrollStrip
// reduces it by the wrap.
void TrackedObjectPoint(int32_t& x, int32_t& y) {
  double vx, vy, vz;
  const int t = state.trackedObject;
  if (t >= 1 && t <= 9) {
    const SeenPosition seen = SeenPlanetPosition(t);
    vx = seen.x - state.planetX[kEarth];
    vy = seen.y - state.planetY[kEarth];
    vz = seen.z;
  } else if (t == 10) {
    vx = state.satX[0];
    vy = state.satY[0];
    vz = state.satZ[0];
  } else {
    const SeenPosition sun = SeenPlanetPosition(0);
    vx = sun.x - state.planetX[kEarth];
    vy = sun.y - state.planetY[kEarth];
    vz = sun.z;
  }
  TopocentricCorrection(vx, vy, vz);
  projection.trackedLonTangent = vx != 0.0 ? vy / vx : 1e6;
  x = static_cast<int32_t>(Round(screenLayer.screenCentreX + ArcTan2(vy, vx) * projection.stripPixelsPerRadian));
  y = static_cast<int32_t>(
      Round(screenLayer.screenCentreY + std::atan(vz / std::sqrt(vx * vx + vy * vy)) * projection.stripPixelsPerRadian));
}

// Each star is wiped at its old place and drawn at its new one. A negative stripColour marks a
// star that is hidden because something else held its pixel.
void ScrollStrip() {
  int32_t cx, cy;
  TrackedObjectPoint(cx, cy);
  // With the zero point unmoved and the strip already drawn there is nothing to do.
  if (cx == starRenderer.stripZeroX && cy == projection.stripZeroY && starRenderer.stripValid) return;
  const int32_t wrap = starRenderer.stripWrap;
  for (int i = 1; i <= starRenderer.stripCount; ++i) {
    const int32_t ox = PositiveMod(static_cast<int64_t>(starRenderer.stripZeroX) - starRenderer.stripX[i], wrap);
    const int64_t oy = static_cast<int64_t>(projection.stripZeroY) - starRenderer.stripY[i];
    // A star whose old place lies in the Moon's disc is passed over, as wiping it would put a
    // black pixel into the disc.
    if (!OutsideMoonDisc(ox, static_cast<int32_t>(oy))) continue;
    if (ox < 640 && starRenderer.stripValid) {
      // Only a star that was really drawn is wiped. A hidden one never owned its pixel, so it just
      // loses its mark.
      if (starRenderer.stripColour[i] > 0)
        PutPixel(ox, static_cast<int32_t>(oy), 0);
      else
        starRenderer.stripColour[i] = static_cast<int8_t>(-starRenderer.stripColour[i]);
    }
    const int32_t nx = PositiveMod(static_cast<int64_t>(cx) - starRenderer.stripX[i], wrap);
    const int64_t ny = static_cast<int64_t>(cy) - starRenderer.stripY[i];
    if (nx >= 640 || ny < 0 || ny >= screenLayer.screenHeight) continue;
    // A new placement: a star still marked hidden from an old point that was
    // off the screen must not be drawn with its negative mark as colour.
    const int colour = starRenderer.stripColour[i] < 0 ? -starRenderer.stripColour[i] : starRenderer.stripColour[i];
    // Stars go on black pixels only, so planets, labels and the Moon stay whole.
    if (GetPixel(nx, static_cast<int32_t>(ny)) == 0) {
      // Above magnification 2 about one star in twenty is drawn a shade darker. The full colour is
      // stored, so the dimming lasts for one placement, and the lowest colour, 2, still leaves a
      // visible 1.
      const int twinkle = (state.magnification > 2 && platform::RandomReal() < 0.05) ? 1 : 0;
      PutPixel(nx, static_cast<int32_t>(ny), colour - twinkle);
      starRenderer.stripColour[i] = static_cast<int8_t>(colour);
    } else {
      starRenderer.stripColour[i] = static_cast<int8_t>(-colour);
    }
  }
  // The new zero point is kept only after the loop, which needs the old one to find the places to
  // wipe.
  starRenderer.stripZeroX = cx;
  projection.stripZeroY = cy;
  starRenderer.stripValid = true;
}

// A tracked Moon stands at the projection's centre. Otherwise it is shifted to the site and then
// moved by the Earth's position, since ProjectPoint is given Sun-based coordinates here.
void SetMoonDisc() {
  if (state.trackedObject == kTrackedMoon) {
    projection.moonScreenX = projection.projCentreX;
    projection.moonScreenY = projection.projCentreY;
    starRenderer.moonDiscShown = projection.moonRadiusPx > 0;
    return;
  }
  double x = state.satX[0], y = state.satY[0], z = state.satZ[0];
  TopocentricCorrection(x, y, z);
  const ProjectedPoint p = ProjectPoint(x + state.planetX[kEarth], y + state.planetY[kEarth], z + state.planetZ[kEarth]);
  // The clamp keeps a far-off point within 16 bits, where a plain conversion would have no defined
  // result.
  projection.moonScreenX = static_cast<int16_t>(std::fmax(-32768, std::fmin(32767, p.x)));
  projection.moonScreenY = static_cast<int16_t>(std::fmax(-32768, std::fmin(32767, p.y)));
  // A Moon behind the viewer or with no radius hides no stars.
  starRenderer.moonDiscShown = p.inFront && projection.moonRadiusPx > 0;
}

// The box test settles most points before the squares are needed. The rim counts as inside: with
// radius 50 and square pixels, a point 30 across and 40 down gives 2500 on both sides.
bool OutsideMoonDisc(int32_t x, int32_t y) {
  const double cx = projection.moonScreenX, cy = projection.moonScreenY, r = projection.moonRadiusPx;
  if (!starRenderer.moonDiscShown) return true;
  if (std::fabs(x - cx) > r || std::fabs(y - cy) > r) return true;
  const double dy = (cy - y) * screenLayer.pixelAspect;
  return r * r < (cx - x) * (cx - x) + dy * dy;
}
