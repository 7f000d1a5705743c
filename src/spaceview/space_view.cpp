/*
 * Composes the whole space view and the planets, cross and asteroids of the sky views.
 * ComposeSpaceView prepares the matrix, then draws orbits, dots and the equinox line, or hands
 * over to DrawSkyBodies in sky mode. Table orbits and conics both go through ProjectOrbitPoint,
 * which chooses the flat or the stereo projection. In stereo, Project3D returns the right eye's
 * point and collects the left eye's in spaceView, for DrawLeftEye to draw once the orbit is
 * complete. The matrix is shared state: orbit points need ScaleMatrix after BuildSpaceMatrix, flat
 * dots need BuildSpaceMatrix alone.
 */
#include "spaceview/space_view.h"

#include "data/colour_rows.h"

#include <cmath>

#include "astro/elements.h"
#include "state/angles.h"
#include "state/state.h"
#include "data/orbit_table.h"
#include "platform/graphics.h"
#include "overlays/earth_globe.h"
#include "screen/input.h"
#include "screen/projection.h"
#include "screen/screen_layer.h"
#include "sim/pace.h"
#include "spaceview/moving_dots.h"
#include "spaceview/sky_marks.h"
#include "spaceview/trails.h"

SpaceView spaceView;
// Indexed by planet number from 1. The entries 1 to 9 are all above 1, the least colour that
// DrawBodyDots accepts as a dot.
const uint8_t kThreeDColourRow[10] = {0, 3, 3, 3, 3, 4, 4, 3, 3, 2};

namespace {

// "3-D Orbits" set-up: eye offset factor, viewer distance (1/4096 units), depth factor.
double eyeFactor, viewerDistance, depthFactor;

// Halves go to the even neighbour in the default rounding mode: 2.5 gives 2 and 3.5 gives 4.
int Nint(double v) { return static_cast<int>(std::nearbyint(v)); }

// Moves or draws to a projected point, pulled in when it is far away.
void PenTo(ScreenXY p, bool draw) {
  p = ClampFarPoint(p);
  if (draw) platform::LineTo(p.x, p.y);
  else platform::MoveTo(p.x, p.y);
}

EyePoint ProjectOrbitPoint(double x, double y, double z) {
  if (state.threeDOrbits) return Project3D(x, y, z);
  const ScreenXY p = Project(x, y, z);
  return {p.x, p.y, true};
}

// The left eye's polyline of the orbit just drawn, in exclusive-or mode.
void DrawLeftEye() {
  if (spaceView.leftEyeCount == 0) return;
  // Over the background 11 this line leaves 11 xor 11 = 0, and over a right-eye line in 5 it
  // leaves 14, so crossings of the two eyes' lines keep a colour of their own.
  platform::SetWriteMode(platform::kXorMode);
  platform::SetColour(11);
  platform::MoveTo(spaceView.leftEyeX[0], spaceView.leftEyeY[0]);
  for (int k = 1; k < spaceView.leftEyeCount; ++k) {
    if (spaceView.leftEyeDrawn[k]) platform::LineTo(spaceView.leftEyeX[k], spaceView.leftEyeY[k]);
    else platform::MoveTo(spaceView.leftEyeX[k], spaceView.leftEyeY[k]);
  }
  platform::SetWriteMode(platform::kCopyMode);
  // DrawPlanetOrbits sets no colour itself, so the pen must be back at 5 in copy mode before the
  // right eye's next orbit.
  platform::SetColour(5);
  spaceView.leftEyeCount = 0;
}

// A point off the screen answers 0, the same as black sky, so callers cannot tell the two apart.
uint8_t ReadPixel(int32_t x, int32_t y) {
  if (x < 0 || x > 639 || y < 0 || y > ScreenBottom()) return 0;
  return static_cast<uint8_t>(platform::GetPixel(x, y));
}

bool NamedMoon(int i) {
  const auto& n = state.minorName[i];
  return n.length == 4 && n.chars[0] == 'M' && n.chars[1] == 'o' && n.chars[2] == 'o' && n.chars[3] == 'n';
}

// The conic's points p and e in 10^6 km, or false when the record is not a drawable orbit.
bool ConicOf(int i, double& p, double& e, double& a) {
  const MinorElementRecord& rec = state.minorElements[i];
  e = rec.e;
  const double first = rec.qOrA;
  if (!std::isfinite(e) || !std::isfinite(first) || e < 0.0 || first <= 0.0) return false;
  if (state.isComet[i]) {
    // The record holds q: the semi-latus rectum q (1 + e) is finite for every e, and
    // a = q / (1 - e) only for an ellipse; open orbits take a < 0 (no division by zero).
    p = first * (1.0 + e) * kUnitsPerAu;
    a = e < 1.0 ? first / (1.0 - e) * kUnitsPerAu : -1.0;
    return true;
  }
  if (e >= 1.0) return false;  // an asteroid's record holds a, meaningless for an open orbit
  a = first * kUnitsPerAu;
  // The same p as the comet branch finds from q: a = 2 and e = 0.5 give 0.75 * 2 = 1.5, and the
  // matching q = 1 gives 1 * 1.5.
  p = (1.0 - e * e) * a;
  return true;
}

// The result is a table index in 0..359: -30 becomes 330, and 359.7 rounds to 360 and wraps to 0.
// The fmod comes first so that a huge angle still fits the integer.
int WholeDegree(double v) {
  if (!std::isfinite(v)) return 0;
  const long n = std::lrint(std::fmod(v, 360.0));
  return static_cast<int>(((n % 360) + 360) % 360);
}

void DrawConic(int i) {
  double p, e, a;
  if (!ConicOf(i, p, e, a)) return;
  const MinorElementRecord& rec = state.minorElements[i];
  const int node = WholeDegree(SmallBodyNodeOfDate(i)), inc = WholeDegree(rec.i);
  const double peri = std::isfinite(rec.peri) ? std::fmod(rec.peri, 360.0) : 0.0;
  const double cO = projection.cosTable[node], sO = projection.sinTable[node], ci = projection.cosTable[inc], si = projection.sinTable[inc];
  const int lowStep = (a > 0.0 && a / state.fieldScale >= 30.0) ? 6 : 4;
  bool previousInside = false, started = false;
  spaceView.leftEyeCount = 0;
  // Going past 360 closes an ellipse with a small overlap: steps of 4 end at 364, steps of 6 at
  // 366.
  for (int nu = 0; nu <= 366;) {
    const double denominator = 1.0 + e * std::cos(nu / kDegPerRad);
    // An open orbit has no point where 1 + e cos nu is not positive. With e = 2 that is between
    // 120 and 240 degrees; r = -1 makes the test below skip it.
    const double r = denominator > 0.0 ? p / denominator : -1.0;
    if (r > 0.0 && r < 1.0e7) {
      const int u = WholeDegree(std::nearbyint(720.0 + peri + nu));
      const double cu = projection.cosTable[u], su = projection.sinTable[u];
      // r in 10^6 km times table values scaled by 4096: the point in 1/4096 units.
      const double x = r * (cu * cO - su * sO * ci / 4096.0) / 4096.0;
      const double y = r * (su * cO * ci / 4096.0 + cu * sO) / 4096.0;
      const double z = r * su * si / 4096.0;
      const EyePoint q = ProjectOrbitPoint(x, y, z);
      const bool inside = q.inFront && InViewArea(q.x, q.y, -300);
      // One end inside is enough, so a segment that crosses the edge of the area is still drawn.
      PenTo({q.x, q.y}, started && q.inFront && (inside || previousInside));
      started = true;
      previousInside = inside;
    }
    // A long ellipse gets steps of 1 degree while r is below a, which holds until cos nu falls to
    // -e. For e = 0.95 that lasts to about 161 degrees either side of perihelion; the slow far end
    // makes do with 2.
    const bool nearPerihelion = e > 0.9 && a > 0.0 && r > 0.0 && a / r > 1.0;
    if (nearPerihelion) nu += 1;
    else if (e >= 0.5) nu += 2;
    else nu += lowStep;
  }
  if (state.threeDOrbits) DrawLeftEye();
}

// Apparent radius in pixels of the tracked object, 0 when nothing is tracked.
int TrackedRadiusPx() {
  const int t = state.trackedObject;
  if (t >= 1 && t <= 9) return PlanetRadiusPx(t);
  if (t == 10) return projection.moonRadiusPx;
  if (t == 11) return movingDots.sunRadiusPxSky;
  return 0;
}

void SetUpThreeD() {
  SetUpProject3D();
  platform::SetPaletteEntry(5, 5);
  platform::SetPaletteEntry(11, 5);
  platform::SetFillStyle(platform::kSolidFill, 11);
  // Takes the place of the clearing that ComposeSpaceView leaves out in 3-D, and gives DrawLeftEye
  // the colour 11 its exclusive-or lines need under them.
  platform::Bar(0, 0, 639, ScreenBottom() - 23);
  platform::SetColour(5);
}

}  // namespace

void SetUpProject3D() {
  // A distance below 1 cm would put the eyes on the Sun; the prompt's range is only a hint.
  const double E = spaceView.eyeDistance >= 1 ? spaceView.eyeDistance : 1;
  eyeFactor = 3.8 / E;
  // 102400 is 25 * 4096, so the distance is 25 * E * fieldScale in the 1/4096 units of the orbit
  // points. It depends on fieldScale and has to be set up again when that changes.
  viewerDistance = E * 102400.0 * state.fieldScale;
  depthFactor = std::sqrt(eyeFactor * eyeFactor + 1.0) / viewerDistance;
}

// Keeps far points far: 66000 cut to 16 bits would come out as 464, a place on the screen, but
// here it becomes 30000.
int16_t ScreenCoordinate(int32_t v) {
  if (v > 30000) return 30000;
  if (v < -30000) return -30000;
  return static_cast<int16_t>(v);
}

EyePoint Project3D(double x, double y, double z) {
  const double R = state.centreLon / kDegPerRad, T = state.centreLat / kDegPerRad;
  const double D = viewerDistance, f = eyeFactor, g = depthFactor;
  const double u = -x * std::sin(R) + y * std::cos(R);
  const double v = -x * std::cos(R) - y * std::sin(R);
  const double w = v * std::cos(T) - z * std::sin(T);
  // The limits below are relative to D, so they work at every field scale, and the negated test
  // also turns away a NaN.
  const double d1 = D + v, d2 = D + v * std::cos(T), q = w * g + 1.0;
  // A point at or behind the eyes has no perspective image: it is not drawn.
  if (!(d1 > 1e-9 * D && d2 > 1e-9 * D && q > 1e-9)) return {projection.projCentreX, projection.projCentreY, false};
  // The shift o parts the two eyes' images sideways. It is 0 for w = 0, where both fall on one
  // column, and changes sign with w, so nearer and farther points part in opposite directions.
  const double zp = z * D / d1, vp = v * D / d2, o = w * f;
  const double* m = projection.projMatrix;
  const double left = projection.projCentreX - ((u - o) / q) * m[1];
  const double right = projection.projCentreX - ((u + o) / q) * m[1];
  const double sy = projection.projCentreY + vp * m[5] - zp * m[6];
  // Converting a double outside the int32_t range is undefined, and 1e9 lies well within it.
  auto clamp = [](double t) { return std::fmax(-1.0e9, std::fmin(1.0e9, t)); };
  const EyePoint p = {static_cast<int32_t>(std::nearbyint(clamp(right))), static_cast<int32_t>(std::nearbyint(clamp(sy))), true};
  // Calls for body dots add points here too, which is why each orbit first sets leftEyeCount to 0.
  // When the arrays are full only the left eye's line stops; the right eye's point is still
  // returned.
  if (spaceView.leftEyeCount < kLeftEyeMax) {
    const int32_t lx = static_cast<int32_t>(std::nearbyint(clamp(left)));
    const bool inside = InViewArea(lx, p.y, -300);
    const ScreenXY eye = ClampFarPoint({lx, p.y});
    spaceView.leftEyeX[spaceView.leftEyeCount] = ScreenCoordinate(eye.x);
    spaceView.leftEyeY[spaceView.leftEyeCount] = ScreenCoordinate(eye.y);
    spaceView.leftEyeDrawn[spaceView.leftEyeCount] = inside;
    ++spaceView.leftEyeCount;
  }
  return p;
}

void DrawPlanetOrbits() {
  platform::SetLineStyle(platform::kSolidLine, 0, platform::kNormalWidth);
  const int32_t mag = state.magnification;
  // The cap keeps the negated margin within int16_t below: a magnification of 4000 would ask for
  // 40000.
  const int margin = Nint(std::fmin(10.0 * mag, 30000.0));
  // Every fourth table point makes 45 chords to an orbit; an enlarged planet view takes all 180.
  const int b = (state.planetMode && mag > 60) ? 1 : 4;
  for (int i = state.firstOrbitPlanet; i <= 9; ++i) {
    if (i < 1 || !projection.orbitFits[i]) continue;
    const OrbitRecord& orbit = orbitTable[i];
    const int32_t scale = 1 << orbitShift[i];
    bool previousInside = false, beforeInside = false;
    spaceView.leftEyeCount = 0;
    for (int k = 0; k <= 180; k += b) {
      const EyePoint q = ProjectOrbitPoint(static_cast<double>(orbit.x[k] * scale), static_cast<double>(orbit.y[k] * scale),
                                           static_cast<double>(orbit.z[k] * scale));
      const bool inside = q.inFront && InViewArea(q.x, q.y, static_cast<int16_t>(-margin));
      // The current point does not count, only the two before it: the line begins with the segment
      // that leaves the first inside point and runs on for two segments after the last one.
      PenTo({q.x, q.y}, k > 0 && q.inFront && (previousInside || beforeInside));
      beforeInside = previousInside;
      previousInside = inside;
    }
    if (state.threeDOrbits) DrawLeftEye();
  }
}

void DrawMinorOrbits() {
  if (state.minorCount == 0) return;
  SetViewArea(false);
  platform::SetColour(state.threeDOrbits ? 5 : 1);
  const int n = state.minorCount > kMinorMax ? kMinorMax : state.minorCount;
  integrator.minorActiveCount = 0;
  for (int i = 1; i <= n; ++i)
    if (state.minorOn[i]) ++integrator.minorActiveCount;
  for (int i = 1; i <= n; ++i) {
    if (!state.minorOn[i]) continue;
    if (state.bodiesStale && !state.planetMode && i != state.attachedBody) InitialiseMinorBody(i);
    if (viewSwitches.drawOrbitsOn) DrawConic(i);
  }
  // In planet mode no body was initialised above, so the flag stays set for a later composition
  // outside it.
  if (!state.planetMode) state.bodiesStale = false;
}

int PlotAsteroidOrbits(int colour) {
  const int n = state.minorCount > kMinorMax ? kMinorMax : state.minorCount;
  int drawn = 0;
  SetViewArea(false);
  // The dots of the steps since the composition left the projection at their own scale.
  BuildSpaceMatrix(1.0);
  ScaleMatrix(1.0);
  for (int i = 1; i <= n; ++i) {
    if (!state.minorOn[i] || state.isComet[i]) continue;
    platform::SetColour(colour);
    DrawConic(i);
    // Counts each asteroid that is on, even one whose elements DrawConic refuses.
    ++drawn;
  }
  return drawn;
}

// A body's dot: where it falls, whether it is seen, and the colour under it (0 in the 3-D
// form, which draws over the orbits).
struct ProjectedDot {
  int32_t x, y;
  bool inFront;
  uint8_t under;
  bool beforeEyes;  // in front of the eyes under "3-D Orbits" (always outside it)
};
static ProjectedDot ProjectDot(double x, double y, double z, bool threeD) {
  if (threeD) {
    // Project3D works in the 1/4096 units of the orbit points, while body positions are in whole
    // units.
    const EyePoint p = Project3D(x * 4096.0, y * 4096.0, z * 4096.0);
    // The tracking strip outside the sky views goes on from this answer.
    projection.lastInFront = p.inFront && InViewArea(p.x, p.y, 0);
    return {p.x, p.y, projection.lastInFront, 0, p.inFront};
  }
  const ProjectedPoint p = ProjectPoint(x, y, z);
  return {p.x, p.y, p.inFront, ReadPixel(p.x, p.y), true};
}

void DrawBodyDots(const uint8_t colours[10]) {
  const bool threeD = state.threeDOrbits && !state.skyMode;
  ForgetPlanetMarks();
  for (int i = 1; i <= 9; ++i) {
    if (!state.planetOn[i] || i == state.selectedPlanet) continue;
    if (state.skyMode && i == state.homePlanet) continue;
    // The pixel under the dot is read here, before PutPixel; afterwards it would hold the dot's
    // own colour.
    const ProjectedDot d = ProjectDot(state.planetX[i], state.planetY[i], state.planetZ[i], threeD);
    projection.planetScreenX[i] = ScreenCoordinate(d.x);
    projection.planetScreenY[i] = ScreenCoordinate(d.y);
    spaceView.planetUnderColour[i] = d.under;
    // The space view shows the dots of the planets whose orbits it draws.
    const bool shown = state.skyMode ? (d.inFront && i != state.trackedObject)
                                     : (i >= state.firstOrbitPlanet && d.beforeEyes);
    // Colours 0 and 1 mean no dot, and a pixel above 1 already belongs to a star or another body
    // and is left alone.
    if (colours[i] > 1 && d.under <= 1 && shown) {
      platform::PutPixel(d.x, d.y, colours[i]);
      if (state.skyMode) DrawPlanetMark(i, d.x, d.y, colours[i]);
    }
  }
  const int n = state.minorCount > kMinorMax ? kMinorMax : state.minorCount;
  for (int i = 1; i <= n; ++i) {
    if (!state.minorOn[i] || i == state.attachedBody) continue;
    const ProjectedDot d = ProjectDot(state.minorX[i], state.minorY[i], state.minorZ[i], threeD);
    spaceView.minorScreenX[i] = ScreenCoordinate(d.x);
    spaceView.minorScreenY[i] = ScreenCoordinate(d.y);
    spaceView.dotUnderColour[i] = d.under;
    const bool shown = state.skyMode ? d.inFront : d.beforeEyes;
    // The sky views draw their comets over the finished sky (DrawSkyComets).
    if (state.skyMode && state.isComet[i]) continue;
    if (screenLayer.minorColour[i] > 1 && d.under <= 1 && shown) platform::PutPixel(d.x, d.y, screenLayer.minorColour[i]);
  }
  for (int i = 0; i <= 20; ++i) {
    spaceView.minorPrevScreenX[i] = spaceView.minorScreenX[i];
    spaceView.minorPrevScreenY[i] = spaceView.minorScreenY[i];
  }
}

void DrawEquinoxLine() {
  // An exact comparison: the line appears only when looking straight down on a pole, and 89.9
  // draws none. From the south both ends change sign, which turns the line's vertical direction
  // over.
  if (std::fabs(state.centreLat) != 90.0f) return;
  double d1 = 30.0, d2 = 350.0;
  if (state.centreLat < 0) {
    d1 = -d1;
    d2 = -d2;
  }
  const double sL = state.sinCentreLon, cL = state.cosCentreLon, aspect = screenLayer.pixelAspect;
  if (state.threeDOrbits) platform::SetColour(7);
  platform::Line(Nint(projection.projCentreX - 30.0 * sL), Nint(projection.projCentreY + d1 / aspect * cL),
                 Nint(projection.projCentreX - 350.0 * sL), Nint(projection.projCentreY + d2 / aspect * cL));
}

void DrawSkyBodies() {
  // The planets shine in the sky in colours of their own, none of them a star's.
  const uint8_t* colours = screenLayer.displayMode == 2 ? kSkyPlanetColours480 : kSkyPlanetColours350;
  // The colour rows count planets from 0, DrawBodyDots from 1.
  for (int i = 1; i <= kPlanetCount; ++i) spaceView.skyPlanetColours[i] = colours[i - 1];
  BuildSpaceMatrix(1.0);
  if (state.trackedObject == 0) {
    const int arm = Nint(7.0 / screenLayer.pixelAspect);
    platform::SetColour(1);
    platform::Line(projection.projCentreX - 7, projection.projCentreY, projection.projCentreX + 7, projection.projCentreY);
    platform::Line(projection.projCentreX, projection.projCentreY - arm, projection.projCentreX, projection.projCentreY + arm);
  }
  // A tracked object with a visible disk is drawn by the close-ups instead of a dot.
  if (TrackedRadiusPx() == 0) DrawBodyDots(spaceView.skyPlanetColours);
  // Repeated from DrawBodyDots because that call is skipped when the tracked object shows a disk.
  for (int i = 0; i <= 20; ++i) {
    spaceView.minorPrevScreenX[i] = spaceView.minorScreenX[i];
    spaceView.minorPrevScreenY[i] = spaceView.minorScreenY[i];
  }
  const ProjectedPoint sun = ProjectPoint(0.0, 0.0, 0.0);
  const int h = state.homePlanet >= 1 && state.homePlanet <= kPlanetCount ? state.homePlanet : kEarth;
  // The home planet is where the observer stands, so its slot holds the Sun's place in the sky
  // views. Behind the observer x becomes 1000, beyond the 640 columns, and y keeps its old value.
  projection.planetScreenX[h] = sun.inFront ? ScreenCoordinate(sun.x) : 1000;
  if (sun.inFront) projection.planetScreenY[h] = ScreenCoordinate(sun.y);
}

void ComposeSpaceView() {
  SetViewArea(false);
  if (!state.threeDOrbits) platform::ClearViewPort();
  BuildSpaceMatrix(1.0);
  if (state.skyMode) {
    DrawSkyBodies();
    return;
  }
  ScaleMatrix(1.0);
  MarkFittingOrbits();
  // Wider fields leave out the inner planets: a scale of 10 starts at planet 1, 40 at 3, 60 at 4
  // and anything above at 5.
  state.firstOrbitPlanet = state.fieldScale > 60.0f ? 5 : static_cast<uint8_t>(state.fieldScale / 16.0f) + 1;
  if (state.threeDOrbits) {
    SetUpThreeD();
    DrawPlanetOrbits();
    DrawMinorOrbits();
    DrawBodyDots(kThreeDColourRow);
    ApplyPaletteScheme(2);
    DrawSun();
  } else {
    if (screenLayer.composeMode == 1) {
      if (state.viewMode == kSpaceView && state.magnification > 4000) ApplyPaletteScheme(0);
      else platform::SetPaletteEntry(1, 0);
    }
    platform::SetColour(1);
    DrawPlanetOrbits();
    DrawMinorOrbits();
    // Orbits were drawn with the scaled matrix; the dots and the home planet below are in whole
    // units and need the unscaled one.
    BuildSpaceMatrix(1.0);
    SelectOrbitColours(state.fieldScale);
    DrawBodyDots(screenLayer.colourRows[4]);
    if (state.minorCount >= 1 && NamedMoon(1)) screenLayer.minorColour[1] = 4;
    ResetTrail();
    const int h = state.homePlanet >= 1 && state.homePlanet <= kPlanetCount ? state.homePlanet : kEarth;
    // DrawBodyDots passes over a selected planet and those switched off, so the home planet's
    // place is worked out here in any case.
    const ScreenXY home = Project(state.planetX[h], state.planetY[h], state.planetZ[h]);
    projection.planetScreenX[h] = ScreenCoordinate(home.x);
    projection.planetScreenY[h] = ScreenCoordinate(home.y);
  }
  // Overrides what DrawBodyDots has just stored: the colour under each dot now counts as 0, even
  // on an orbit line.
  for (int i = 1; i <= 9; ++i) spaceView.planetUnderColour[i] = 0;
  for (int i = 1; i <= 20; ++i) spaceView.dotUnderColour[i] = 0;
  for (int i = 0; i <= 20; ++i) {
    spaceView.minorPrevScreenX[i] = spaceView.minorScreenX[i];
    spaceView.minorPrevScreenY[i] = spaceView.minorScreenY[i];
  }
  DrawEquinoxLine();
}

// With these zeros Project3D would flatten v and z to nothing, so SetUpProject3D has to run before
// the next 3-D projection.
void ResetThreeDFactors() { eyeFactor = viewerDistance = depthFactor = 0.0; }
