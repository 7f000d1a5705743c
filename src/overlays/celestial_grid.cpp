/*
 * Draws the right ascension and declination grid over the sky view, with the ecliptic across it.
 * PrepareGridTables must run first: it tabulates the tilted positions of a quarter of the sphere,
 * and GridPoint reaches the rest by symmetry. DrawCelestialGrid sets the rotation and scales in
 * the shared grids before its first GridPoint call, which reads them. The declination circles are
 * drawn first and leave their points in gridVertices; the hour lines then join those points from
 * circle to circle.
 */
#include "overlays/celestial_grid.h"

#include <cmath>
#include <cstdio>

#include "astro/sidereal.h"
#include "state/state.h"
#include "platform/graphics.h"
#include "state/angles.h"
#include "screen/projection.h"
#include "screen/screen_layer.h"

Grids grids;

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kSkySphere = 39552.0;

// Grid points of the declination circles, by hour index 0..72 and circle 0..9.
struct GridVertex {
  int32_t x, y;
  bool set;
};
GridVertex gridVertices[73][10];

long Nint(double x) { return std::lrint(x); }

}  // namespace

// Tabulates hours 18..54 (90 to 270 degrees) and declinations 0..89 after a turn about the x axis.
// gridLonTable holds an angle in radians, but gridLatTable holds the sine of the latitude.
void PrepareGridTables() {
  double cT, sT;
  if (state.planetMode || state.trackedObject > 0) {
    cT = tiltRotation.cosTilt;
    sT = tiltRotation.sinTilt;
  } else {
    cT = obliquity.cosObliquity;
    // With the sine negated, the formulas below become the usual change from equatorial to
    // ecliptic coordinates.
    sT = -obliquity.sinObliquity;
    tiltRotation.sinTilt = -obliquity.sinObliquity;
    tiltRotation.poleTilt = -23.45f;
  }
  for (int i = 18; i <= 54; ++i) {
    const int lon = 5 * i;
    const double sinL = projection.sinTable[lon] / 4096.0, cosL = projection.cosTable[lon] / 4096.0;
    for (int j = 0; j <= 18; ++j) {
      // The last row is 89 degrees because the tangent below grows without bound at 90.
      const int lat = j == 18 ? 89 : 5 * j;
      const double sinP = projection.sinTable[lat] / 4096.0, cosP = projection.cosTable[lat] / 4096.0;
      grids.gridLonTable[i - kGridLonFirst][j] =
          static_cast<float>(ArcTan2(sinL * cT - Tangent(lat / kDegPerRad) * sT, cosL));
      grids.gridLatTable[i - kGridLonFirst][j] = static_cast<float>(sinP * cT + cosP * sT * sinL);
    }
  }
}

// Hours outside 18..54 are mirrored to a column with the same sine and opposite cosine. A southern
// point is read as the northern one at the negated hour, then its longitude and height are
// negated: hour 10 at -30 becomes hour 62, then table hour 46, row 6. Pass b as a multiple of 5 or
// as 89 or -89, since it is rounded to a row.
void GridPoint(int a, int b, int cx, int cy, int32_t& x, int32_t& y) {
  // Callers step round the sphere past either end of 0..72.
  a = ((a % 72) + 72) % 72;
  if (b > 90) b = 90;
  if (b < -90) b = -90;
  int e = static_cast<int>(Nint(b / 5.0));
  if (e < 0) {
    e = -e;
    a = 72 - a;
  }
  int i;
  double g;
  if (a < 18) {
    i = 36 - a;
    g = kPi - grids.gridLonTable[i - kGridLonFirst][e];
  } else if (a > 54) {
    i = 108 - a;
    g = 3.0 * kPi - grids.gridLonTable[i - kGridLonFirst][e];
  } else {
    i = a;
    g = grids.gridLonTable[i - kGridLonFirst][e];
  }
  double sigma = 1.0;
  if (b < 0) {
    sigma = -1.0;
    g = 2.0 * kPi - g;
  }
  const double z = grids.gridLatTable[i - kGridLonFirst][e];
  // Rounding can push z * z just above 1; fmax keeps the root from becoming NaN.
  const double r = std::sqrt(std::fmax(0.0, 1.0 - z * z)) * grids.sphereRadius;
  x = static_cast<int32_t>(Nint(cx + r * grids.gridScaleX * std::sin(g - grids.gridRotation)));
  // gridScaleY2 already contains the sphere radius, so z is not multiplied by it; r brings the
  // radius to the other terms.
  y = static_cast<int32_t>(Nint(cy + r * grids.gridScaleY1 * std::cos(g - grids.gridRotation) -
                                sigma * grids.gridScaleY2 * z));
}

ScreenXY ProjectRaDecOnSphere(RaDec d) {
  float lambda, beta;
  EquatorialToEcliptic(static_cast<float>(d.ra / kDegPerRad),
                       static_cast<float>(d.dec / kDegPerRad), lambda, beta);
  const double cb = std::cos(beta) * kSkySphere;
  return Project(cb * std::cos(lambda), cb * std::sin(lambda), std::sin(beta) * kSkySphere);
}

namespace {

// A 32-bit screen point far outside the view still must not wrap a 16-bit
// drawing argument.
int Clip16(int32_t v) { return v > 30000 ? 30000 : (v < -30000 ? -30000 : v); }

void DrawDeclinationCircle(int c, int dec, int raIndex, int span) {
  const int margin = static_cast<int>(std::fmax(-30000.0, -60.0 * state.magnification));
  int32_t px, py;
  GridPoint(raIndex, dec, projection.projCentreX, projection.projCentreY, px, py);
  gridVertices[raIndex][c] = {px, py, true};
  if (std::abs(dec) != 89) {
    char text[12];  // any int
    std::snprintf(text, sizeof text, "%d", dec);
    platform::OutTextXY(Clip16(px + 1), Clip16(py), text);
  }
  // Walks away from raIndex in both directions, at most span - 1 steps each. The loop tests the
  // previous point, so the first point past the limit is still stored and joined, and the line
  // does not stop short.
  for (int dir = 1; dir >= -1; dir -= 2) {
    platform::MoveTo(Clip16(px), Clip16(py));
    int32_t x = px, y = py;
    for (int h = raIndex + dir; InViewArea(Clip16(x), Clip16(y), margin) &&
                                (dir > 0 ? h < raIndex + span : h > raIndex - span);
         h += dir) {
      const int m = (h + 72) % 72;
      GridPoint(m, dec, projection.projCentreX, projection.projCentreY, x, y);
      gridVertices[m][c] = {x, y, true};
      platform::LineTo(Clip16(x), Clip16(y));
    }
  }
}

}  // namespace

void DrawCelestialGrid() {
  platform::SetColour(1);
  grids.gridRotation = state.centreLon / kDegPerRad;
  grids.sphereRadius = kSkySphere;
  screenLayer.fullScreenClip = true;
  SetViewArea(false);
  // The points outlive a call, so stale ones would otherwise be joined into this drawing's hour
  // lines.
  for (auto& column : gridVertices)
    for (auto& v : column) v.set = false;

  const RaDec view = EclipticToEquatorial(static_cast<float>((state.centreLon - 180.0) / kDegPerRad),
                                          static_cast<float>(-state.centreLat / kDegPerRad));
  const double viewRa = view.ra, viewDec = view.dec;
  grids.gridScaleY1 = static_cast<float>(state.sinCentreLat / projection.verticalScale);
  grids.gridScaleY2 = static_cast<float>(grids.sphereRadius * state.cosCentreLat / projection.verticalScale);
  grids.gridScaleX = 1.0f / state.fieldScale;
  platform::SetTextStyle(platform::kSmallFont, platform::kHorizontalText, 4);

  const int step = state.fieldScale > 63.0f ? 10 : 5;
  int32_t px, py;
  GridPoint(0, -SignOf(state.centreLat) * 89, projection.projCentreX, projection.projCentreY, px, py);
  // With the pole on the viewed side in sight, the circles run 36 steps (180 degrees) each way and
  // close round it; otherwise 18 steps, 90 degrees, are the limit.
  const int span = InViewArea(Clip16(px), Clip16(py), 0) ? 37 : 19;
  const bool dense = step == 5 && std::fabs(viewDec) < 70.0;
  const int wide = state.fieldScale > 99.0f ? 1 : 0;
  const int decCentre = static_cast<int>(Nint(viewDec / step)) * step;
  // Right ascension 360 is hour index 0, not a 73rd hour circle.
  const int raIndex = static_cast<int>(Nint(viewRa / 5.0)) % 72;

  // Gives 8 circles, or 9 when wide: at step 5 and viewDec 12 the centre is 10, and the circles
  // run from 30 down to -5. Near a pole the limits shift or shorten the run.
  const int decTop = std::min(90, decCentre + (4 + wide) * step);
  int decBottom = decTop - (8 + wide) * step;
  if (decBottom < -95) decBottom = -95;
  int c = 0;
  // A circle at 90 or -90 is drawn at 89, the last table row, and gets no number.
  for (int dec = decTop; dec > decBottom && c < 10; dec -= step, ++c)
    DrawDeclinationCircle(c, std::abs(dec) == 90 ? SignOf(dec) * 89 : dec, raIndex, span);

  platform::SetTextJustify(platform::kLeftText, platform::kBottomText);
  // Hour indices are wrapped modulo 72 when stored, so column 72 stays unset and is skipped.
  for (int h = 0; h <= 72; ++h) {
    if (h % 3 != 0 && !dense) continue;
    for (int k = 0; k <= 7; ++k) {
      const GridVertex& p = gridVertices[h][k];
      const GridVertex& q = gridVertices[h][k + 1];
      if (!p.set || !q.set) continue;
      platform::Line(Clip16(p.x), Clip16(p.y), Clip16(q.x), Clip16(q.y));
      if (k != 4) continue;
      static constexpr const char* kMinutes[3] = {"00", "20", "40"};
      char text[12];
      // Each index is 20 minutes of right ascension: 7 gives "2h20".
      std::snprintf(text, sizeof text, "%dh%s", h / 3, step == 5 ? kMinutes[h % 3] : "");
      platform::OutTextXY(Clip16(p.x + 4), Clip16(p.y), text);
    }
  }

  // The arc shortens as the magnification grows, and the lower bound of 1 avoids dividing by zero.
  const double delta = 0.10471975 / std::max<int32_t>(1, state.magnification);
  const double lambda0 = (180.0 + state.centreLon) / kDegPerRad;
  for (int i = -11; i <= 11; ++i) {
    const ScreenXY p = ProjectRaDecOnSphere(EclipticToEquatorial(static_cast<float>(lambda0 + i * delta), 0.0f));
    if (i == -11)
      platform::MoveTo(Clip16(p.x), Clip16(p.y));
    else
      platform::LineTo(Clip16(p.x), Clip16(p.y));
  }
  SetFullScreen();
}
