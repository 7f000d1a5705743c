/*
 * Moves the dots, disks and tails of planets, minor bodies and satellites without recomposing the
 * picture. A mover projects its body, undoes the mark at the stored screen position, reads the
 * colour at the new place, draws there and stores both for the next call. The stored positions and
 * colours must therefore agree with what is on the screen. Comet tails are exclusive-or lines,
 * removed by drawing them again. In the sky view the home planet's entry holds the Sun's position,
 * which the other planets' calls read. EraseDots takes the marks off and parks them at x = 1000.
 */
#include "spaceview/moving_dots.h"

#include <algorithm>
#include <cmath>

#include "astro/apparent.h"
#include "state/state.h"
#include "state/angles.h"
#include "screen/input.h"
#include "sim/integration.h"
#include "platform/graphics.h"
#include "screen/projection.h"
#include "screen/screen_layer.h"
#include "overlays/earth_globe.h"
#include "spaceview/sky_closeups.h"
#include "spaceview/sky_comets.h"
#include "spaceview/sky_marks.h"
#include "spaceview/space_view.h"
#include "spaceview/trails.h"

MovingDots movingDots;

namespace {

// Semi-major axes of the planets, 10^6 km: the dots' colour switch on the near side.
constexpr double kDotAxis[10] = {0,        57.9091,  108.2089,  149.5979,  227.9405,
                                 778.292,  1429.37,  2874.9929, 4504.3276, 5910.0879};

// In the default rounding mode halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
int Nint(double v) { return static_cast<int>(std::nearbyint(v)); }

// A point off the screen reads as 0, so callers can pass positions beyond the edge.
uint8_t ReadPixel(int32_t x, int32_t y) {
  if (x < 0 || x > 639 || y < 0 || y > ScreenBottom()) return 0;
  return static_cast<uint8_t>(platform::GetPixel(x, y));
}

// Cuts the segment to a box a little larger than the screen, so that a line to a far
// point costs no more than one across the screen; the same segment always gives the
// same pixels, which the exclusive-or erasing relies on.
bool ClipSegment(double& x1, double& y1, double& x2, double& y2) {
  const double xmin = -64, xmax = 703, ymin = -64, ymax = ScreenBottom() + 64.0;
  double t0 = 0.0, t1 = 1.0;
  const double dx = x2 - x1, dy = y2 - y1;
  // Each p, q pair is one edge of the box. Negative p means the segment enters there and raises
  // t0; positive p means it leaves and lowers t1. From (-164, 100) to (836, 100), t0 becomes 0.1
  // and t1 0.867, which cuts x to -64 and 703.
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {x1 - xmin, xmax - x1, y1 - ymin, ymax - y1};
  for (int k = 0; k < 4; ++k) {
    // Parallel to this edge: there is no crossing to divide for, and the segment is either wholly
    // outside it or not limited by it.
    if (p[k] == 0.0) {
      if (q[k] < 0.0) return false;
      continue;
    }
    const double t = q[k] / p[k];
    if (p[k] < 0.0) t0 = std::max(t0, t);
    else t1 = std::min(t1, t);
    if (t0 > t1) return false;
  }
  // The new start is held aside because the new end is still computed from the old x1 and y1.
  const double ax = x1 + t0 * dx, ay = y1 + t0 * dy;
  x2 = x1 + t1 * dx;
  y2 = y1 + t1 * dy;
  x1 = ax;
  y1 = ay;
  return true;
}

// Strictly inside the Moon's disk as the sky view last drew it.
bool InMoonDisk(int32_t x, int32_t y) {
  // Worked in double so that a large radius cannot overflow when squared.
  const double dx = x - projection.moonScreenX, dy = y - projection.moonScreenY;
  return dx * dx + dy * dy < static_cast<double>(projection.moonRadiusPx) * projection.moonRadiusPx;
}

}  // namespace

void TimeTic(int32_t x, int32_t y) {
  if (!InViewArea(x, y, 0)) return;
  platform::SetColour(1);
  if (state.skyMode) {
    platform::Line(x, y - 3, x, y);
    return;
  }
  // Outside the sky view the tick points away from the projection centre. An offset of (30, 40)
  // has d = 50, so the line runs to x + 2, y + 2. Within 10 pixels no tick is drawn, which also
  // keeps d = 0 out of the division.
  const double dx = x - projection.projCentreX, dy = y - projection.projCentreY;
  const double d = std::sqrt(dx * dx + dy * dy);
  if (d > 10.0) platform::Line(x, y, x + Nint(3.0 * dx / d), y + Nint(3.0 * dy / d));
}

void MovePlanetDotSpace(int i) {
  if (i < 1 || i > 9) return;
  const auto [x, y] = Project(state.planetX[i], state.planetY[i], state.planetZ[i]);
  // The tick comes before the test for an unchanged position, so a slow planet still gets one.
  if (state.ticDue) TimeTic(x, y);
  // Returns before the erase, so the stored position and colour still describe the dot on the
  // screen.
  if (!InViewArea(x, y, -10)) return;
  if (x == projection.planetScreenX[i] && y == projection.planetScreenY[i]) return;
  platform::PutPixel(projection.planetScreenX[i], projection.planetScreenY[i], spaceView.planetUnderColour[i]);
  uint8_t under = ReadPixel(x, y);
  const double R = state.centreLon / kDegPerRad;
  if (under == 9) {
    // On the Sun's disk: in front of it only when the planet lies towards the viewer.
    const double theta = std::atan2(state.planetY[i], state.planetX[i]);
    // The cosine exceeds 0.95 within about 18 degrees of the viewer's longitude. Otherwise nothing
    // is drawn, but the position and colour 9 are stored all the same.
    if (std::cos(R - theta) > 0.95) platform::PutPixel(x, y, 0);
  } else {
    // The saved colour is replaced, not just recorded: the next erase then writes 1 and leaves a
    // trail point, or 0 in the bottom rows. Colours from 13 up, and points on the centre row or
    // column, keep what was read.
    if (under < 13 && x != projection.projCentreX && y != projection.projCentreY) under = y < ScreenBottom() - 22 ? 1 : 0;
    // The planet's distance towards the viewer's longitude as a fraction of its orbit's semi-major
    // axis. For planet 3, 74.8 gives 0.5, above 0.27, so the near-side colour is used if the view
    // latitude is within 15 degrees.
    const double along = (state.planetX[i] * std::cos(R) + state.planetY[i] * std::sin(R)) / kDotAxis[i];
    const bool nearSide = std::fabs(state.centreLat) < 15.0f && along > 0.27;
    platform::PutPixel(x, y, nearSide ? screenLayer.orbitColoursAlt[i] : screenLayer.orbitColours[i]);
  }
  spaceView.planetUnderColour[i] = under;
  projection.planetScreenX[i] = ScreenCoordinate(x);
  projection.planetScreenY[i] = ScreenCoordinate(y);
}

// The same call draws and erases, so it must be given identical end points both times.
void TailLine(int i, int x1, int y1, int x2, int y2) {
  // A tail this wide is not drawn. Its stored end is pulled back to the dot, so that the later
  // erase does not draw a long line that was never there.
  if (std::abs(static_cast<double>(x1) - x2) > 200.0 * state.magnification) {
    spaceView.minorPrevScreenX[i] = spaceView.minorScreenX[i];
    spaceView.minorPrevScreenY[i] = spaceView.minorScreenY[i];
    return;
  }
  double ax = x1, ay = y1, bx = x2, by = y2;
  if (!ClipSegment(ax, ay, bx, by)) return;
  platform::SetWriteMode(platform::kXorMode);
  platform::SetColour(3 - (screenLayer.screenHeight == 350 ? 1 : 0));
  platform::Line(Nint(ax), Nint(ay), Nint(bx), Nint(by));
  // Copy mode has to come back, or later lines such as the time ticks would be combined with the
  // picture.
  platform::SetWriteMode(platform::kCopyMode);
}

void MoveMinorDot(int i, double r) {
  if (i < 1 || i > kMinorMax) return;
  if (state.skyMode && state.isComet[i]) {
    // The sky views draw a comet by its brightness, with its tail away from the Sun.
    if (state.ticDue) {
      const SeenPosition seen = SeenMinorPosition(i);
      const ProjectedPoint p = ProjectPoint(seen.x, seen.y, seen.z);
      if (p.inFront) TimeTic(p.x, p.y);
    }
    // The body is switched off and the marker cleared before any comet drawing, so it is handled
    // once.
    if (state.sunGrazer == i) {
      state.minorOn[i] = false;
      state.sunGrazer = 0;
      return;
    }
    MoveSkyComet(i);
    return;
  }
  const double k = state.viewMode == kSpaceView ? 30.0 : 20.0;
  // Scale factor for the far end of the tail, which lies at t times the body's position. With k =
  // 30, r = 60 gives 1.25, r = 30 gives 2, and r = 15 would give 5 but is held to 3. As t is at
  // least 1, the tail points away from the origin.
  const double t = r > 0.0 ? std::min(3.0, (k / r) * (k / r) + 1.0) : 3.0;
  const SeenPosition seen = SeenMinorPosition(i);
  const ProjectedPoint p = ProjectPoint(seen.x, seen.y, seen.z);
  const int32_t x = p.x, y = p.y;
  const bool inFront = p.inFront;
  if (state.ticDue && inFront) TimeTic(x, y);
  if (x == spaceView.minorScreenX[i] && y == spaceView.minorScreenY[i]) return;
  const bool comet = state.isComet[i];
  bool visible = InViewArea(x, y, -5) || (comet && InViewArea(spaceView.minorPrevScreenX[i], spaceView.minorPrevScreenY[i], -200));
  if (state.skyMode) visible = visible && inFront;
  if (!visible) {
    if (comet) {
      spaceView.minorPrevScreenX[i] = ScreenCoordinate(x);
      spaceView.minorPrevScreenY[i] = ScreenCoordinate(y);
    }
    return;
  }
  // Repeats the last tail line to remove it. This must precede reading the background below, or
  // the tail's colour could be saved as background.
  if (comet) TailLine(i, spaceView.minorScreenX[i], spaceView.minorScreenY[i], spaceView.minorPrevScreenX[i], spaceView.minorPrevScreenY[i]);
  if (state.sunGrazer == i) {
    // Fell into the Sun: it leaves the simulation; its dot stays until the next composition.
    state.minorOn[i] = false;
    state.sunGrazer = 0;
    return;
  }
  // Saved colours from 12 up are put back exactly; lower ones give way to a trail point.
  if (spaceView.dotUnderColour[i] >= 12) platform::PutPixel(spaceView.minorScreenX[i], spaceView.minorScreenY[i], spaceView.dotUnderColour[i]);
  else TrailPoint(spaceView.minorScreenX[i], spaceView.minorScreenY[i]);
  if (state.trackedObject == kTrackedMoon && InMoonDisk(x, y)) return;
  const uint8_t under = ReadPixel(x, y);
  spaceView.dotUnderColour[i] = under;
  spaceView.minorScreenX[i] = ScreenCoordinate(x);
  spaceView.minorScreenY[i] = ScreenCoordinate(y);
  if (comet) {
    const ProjectedPoint tail = ProjectPoint(t * state.minorX[i], t * state.minorY[i], t * state.minorZ[i]);
    spaceView.minorPrevScreenX[i] = ScreenCoordinate(tail.x);
    spaceView.minorPrevScreenY[i] = ScreenCoordinate(tail.y);
    TailLine(i, spaceView.minorScreenX[i], spaceView.minorScreenY[i], spaceView.minorPrevScreenX[i], spaceView.minorPrevScreenY[i]);
  }
  // The dot goes only on colours 0 to 2 and 12, so it does not cover other things. It comes after
  // the new tail, whose line starts on the same pixel.
  if (under <= 2 || under == 12) platform::PutPixel(x, y, screenLayer.minorColour[i]);
}

// colour replaces each dot, except where the saved colour is 12 or more, which is restored.
void EraseDots(int colour) {
  for (int i = 1; i <= 9; ++i) {
    if (!state.planetOn[i]) continue;
    ErasePlanetMark(i);
    const uint8_t under = spaceView.planetUnderColour[i];
    platform::PutPixel(projection.planetScreenX[i], projection.planetScreenY[i], under >= 12 ? under : colour);
    // 1000 is right of the last column, 639, so the next move finds a changed position and draws
    // afresh.
    projection.planetScreenX[i] = 1000;
  }
  const int n = state.minorCount > kMinorMax ? kMinorMax : state.minorCount;
  for (int i = 1; i <= n; ++i) {
    if (!state.minorOn[i]) continue;
    if (state.skyMode && state.isComet[i]) {
      EraseSkyComet(i);
      spaceView.minorScreenX[i] = 1000;
      continue;
    }
    // The tail goes first because it runs through the dot's pixel, which is then overwritten.
    if (state.isComet[i]) TailLine(i, spaceView.minorScreenX[i], spaceView.minorScreenY[i], spaceView.minorPrevScreenX[i], spaceView.minorPrevScreenY[i]);
    const uint8_t under = spaceView.dotUnderColour[i];
    platform::PutPixel(spaceView.minorScreenX[i], spaceView.minorScreenY[i], under >= 12 ? under : colour);
    spaceView.minorScreenX[i] = 1000;
  }
  // Joins each tail end to its dot, so the next erase has no old tail to draw.
  for (int i = 0; i <= 20; ++i) {
    spaceView.minorPrevScreenX[i] = spaceView.minorScreenX[i];
    spaceView.minorPrevScreenY[i] = spaceView.minorScreenY[i];
  }
}


namespace {

bool LetterDrawn(int k) {
  // Number 1 stands for 'A', 3 for 'C'.
  const char letter = static_cast<char>(64 + k);
  for (int n = 0; n < 24 && movingDots.satelliteLetters[n] != '\0'; ++n)
    if (movingDots.satelliteLetters[n] == letter) return true;
  return false;
}

}  // namespace

void MovePlanetDotSky(int i) {
  if (i < 1 || i > 9) return;
  const int home = state.homePlanet;
  if (i == home) {
    StepSatellite(home, 0);
    const SeenPosition seenSun = SeenPlanetPosition(0);
    const ProjectedPoint sun = ProjectPoint(seenSun.x, seenSun.y, seenSun.z);
    // With the Sun behind the viewer, x is parked at 1000 and y keeps its last value.
    projection.planetScreenX[home] = sun.inFront ? ScreenCoordinate(sun.x) : 1000;
    if (sun.inFront) projection.planetScreenY[home] = ScreenCoordinate(sun.y);
    DrawSkyCloseUps();
    return;  // the observer's own planet has no dot
  }
  // The precise mode draws the planet where it is seen (light time, aberration).
  const SeenPosition seen = SeenPlanetPosition(i);
  const ProjectedPoint p = ProjectPoint(seen.x, seen.y, seen.z);
  if (!p.inFront || i == state.trackedObject) return;
  const int32_t x = p.x, y = p.y;
  if (state.ticDue) TimeTic(x, y);
  if (!InViewArea(x, y, -10)) return;
  if (x == projection.planetScreenX[i] && y == projection.planetScreenY[i]) return;
  ErasePlanetMark(i);
  const int h = home >= 1 && home <= 9 ? home : 3;
  const int sunX = projection.planetScreenX[h], sunY = projection.planetScreenY[h];
  // The test is a square around the Sun, and it uses the planet's last stored position, not the
  // new one. A Sun radius of 16 pixels reaches 80 each way.
  const int reach = 5 * movingDots.sunRadiusPxSky;
  const bool near = std::abs(projection.planetScreenX[i] - sunX) <= reach && std::abs(projection.planetScreenY[i] - sunY) <= reach;
  // A planet that was hidden near the Sun shows its dot again once it is away from it.
  if (!near && movingDots.planetTransit[i] < 0) movingDots.planetTransit[i] = 0;
  const int radius = PlanetRadiusPx(i);
  // Planets 1 and 2 become a black disk near the Sun once they are at least a pixel in radius. The
  // square is handled before the disk is painted over it.
  if (i <= 2 && near && movingDots.planetTransit[i] == 0 && radius >= 1) {
    SaveOrRestoreSquare(x, y, radius, true);
    projection.planetScreenX[i] = 1000;
    platform::SetColour(0);
    platform::SetFillStyle(platform::kSolidFill, 0);
    platform::FillEllipse(x, y, radius - 1, radius - 1);
  }
  // planetTransit selects the method: 0 is an ordinary dot, -1 a planet hidden near the Sun, and a
  // positive value the radius of a disk that MoveDisk carries along.
  if (movingDots.planetTransit[i] < 1) {
    const uint8_t under = spaceView.planetUnderColour[i];
    if (under >= 12 || (near && state.trackedObject == kTrackedSun))
      platform::PutPixel(projection.planetScreenX[i], projection.planetScreenY[i], under);
    else
      TrailPoint(projection.planetScreenX[i], projection.planetScreenY[i]);
    if (state.trackedObject == kTrackedMoon && InMoonDisk(x, y)) return;
    spaceView.planetUnderColour[i] = ReadPixel(x, y);
    if (near) {
      const double dx = x - projection.projCentreX, dy = y - projection.projCentreY;
      const double theta = std::atan2(state.planetY[i], state.planetX[i]);
      // In front means within the Sun's radius plus 4 pixels and towards the viewer. The radius is
      // held to 1..100: it must stay positive to mark a disk, and fit in int8_t.
      const bool inFront = std::sqrt(dx * dx + dy * dy) <= movingDots.sunRadiusPxSky + 4 &&
                           std::cos(state.centreLon / kDegPerRad - theta) > 0.95;
      movingDots.planetTransit[i] = inFront ? static_cast<int8_t>(std::max(1, std::min(radius, 100))) : -1;
    }
  } else {
    MoveDisk(x, y, projection.planetScreenX[i], projection.planetScreenY[i], movingDots.planetTransit[i], movingDots.sunRadiusPxSky, 0, true);
  }
  // With planetTransit at -1 nothing is drawn, yet the position is stored.
  if (!near && movingDots.planetTransit[i] == 0) {
    platform::PutPixel(x, y, spaceView.skyPlanetColours[i]);
    DrawPlanetMark(i, x, y, spaceView.skyPlanetColours[i]);
  }
  else if (near && movingDots.planetTransit[i] == 0) platform::PutPixel(x, y, 0);
  projection.planetScreenX[i] = ScreenCoordinate(x);
  projection.planetScreenY[i] = ScreenCoordinate(y);
}

void MoveSatelliteDot(int k) {
  const int p = state.selectedPlanet;
  if (p < 1 || p > 9 || k < 1 || k > kSatelliteMax) return;
  const double lambda = state.centreLon / kDegPerRad;
  const double thetaK = ArcTan2(state.satY[k], state.satX[k]);
  // In globe mode the update goes on only while satellite 1 is within about 26 degrees of the
  // direction opposite the viewer.
  if (state.globeMode && std::cos(lambda - ArcTan2(state.satY[1], state.satX[1])) > -0.9) return;
  const auto [x, y] = Project(state.satX[k], state.satY[k], state.satZ[k]);
  if (state.ticDue && k > movingDots.satelliteTicThreshold && !state.globeMode) TimeTic(x, y);
  // Numbers above the planet's own satellite count are attached bodies, which need no letter to be
  // drawn.
  const bool attached = k > satelliteCount[p];
  if (!attached && !LetterDrawn(k)) return;
  if (x == movingDots.satelliteScreenX[k] && y == movingDots.satelliteScreenY[k]) return;
  const int ox = movingDots.satelliteScreenX[k], oy = movingDots.satelliteScreenY[k];
  // Undoes the old mark by the way it was drawn: a disk from its saved background, 1 as a trail
  // point, other colours below 15 by the saved pixel. 15 means there is nothing to restore.
  if (planetDisks.satelliteDiscRadius[k] > 1) {
    RestoreSmallDisk(static_cast<int16_t>(ox), static_cast<int16_t>(oy), static_cast<int16_t>(k));
  } else if (spaceView.dotUnderColour[k] == 1) {
    TrailPoint(ox, oy);
  } else if (spaceView.dotUnderColour[k] < 15) {
    platform::PutPixel(ox, oy, spaceView.dotUnderColour[k]);
  }
  const uint8_t c = ReadPixel(x, y);
  const bool farSide = std::cos(lambda - thetaK) < 0.0;
  // The vertical distance is scaled by the pixel aspect, so that the planet's disc is round in
  // this measure.
  const double dx = x - projection.projCentreX, dy = (projection.projCentreY - y) * static_cast<double>(screenLayer.pixelAspect);
  const double d2 = dx * dx + dy * dy;
  const bool outside = d2 > movingDots.discReachSquared;
  const bool onRing = p == kSaturn && (c == 6 || c == 7);
  // A sum of flags: 1 ring, 2 far side, 4 outside the disc. A satellite behind the disc has 2, one
  // beyond it on the far side 6.
  int code = 2 * farSide + 4 * outside;
  const bool disk = planetDisks.satelliteDiscRadius[k] > 1;
  if (disk) {
    if (p == kSaturn && planetDisks.ringOpening < 0.01f && d2 <= movingDots.ringReachSquared) code += 1;
    SaveSmallDisk(static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(k), static_cast<int16_t>(code));
  } else if (onRing) {
    code += 1;
  }
  // The same array serves MoveMinorDot, index for index.
  uint8_t& under = spaceView.dotUnderColour[k];
  if (c == 12) {
    under = 12;
  } else if (outside && !onRing) {
    if (c > 4) {
      // Outside the disc, a colour above 4 other than 11 gives 15, which both stops the drawing
      // below and tells the next call to restore nothing.
      under = c == 11 ? 0 : 15;
    } else {
      under = y < ScreenBottom() - 21 ? 1 : 0;
      // A disk leaves a trail point through the centre of its saved background.
      if (under == 1 && disk && !state.globeMode && code != 5 && planetDisks.savedDiskPixels[k][24] == 0)
        planetDisks.savedDiskPixels[k][24] = 1;
    }
  } else {
    // Over the disc, low colours are dropped unless the satellite has a radius of at least 1.
    // Colour 3 is kept at Jupiter, where the limit is 2, but becomes 15 at the other planets.
    const int h = p == kJupiter ? 2 : 4;
    under = (c > h || planetDisks.satelliteDiscRadius[k] >= 1) ? c : 15;
  }
  // Codes 2 and 3 lie behind the disc and stay undrawn.
  if (code != 2 && code != 3 && under < 12) {
    if (disk) {
      SmallDisk(x, y, planetDisks.satelliteDiscRadius[k], movingDots.satelliteDiscColours[k][0], movingDots.satelliteDiscColours[k][1]);
    } else if (outside || projection.selectedRadiusPx > 2) {
      platform::PutPixel(x, y, movingDots.satelliteColours[k]);
    }
  }
  // Stored even when nothing was drawn, so that the next call measures movement from here.
  movingDots.satelliteScreenX[k] = ScreenCoordinate(x);
  movingDots.satelliteScreenY[k] = ScreenCoordinate(y);
}
