/*
 * Composes the view centred on one planet. ComposePlanetView settles the zoom and the matrices,
 * draws the solar system around the planet while the field is wide, then hands over to a composer
 * for the Earth, Saturn or another system, draws the planet's close-up and lastly places the
 * satellites. The parts share the state record, planetViewZoom and the satellite arrays, so the
 * zoom must be set before a composer asks for colours or disc sizes. Stale bodies get fresh
 * satellite states on the way; otherwise the present ones are drawn on. AimAtPlanet turns the view
 * along the line between the home planet and another.
 */
#include "views/planet_view.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "astro/calendar.h"
#include "astro/elements.h"
#include "astro/moon.h"
#include "astro/saturn_moons.h"
#include "astro/sidereal.h"
#include "data/menu_texts.h"
#include "data/satellite_elements.h"
#include "overlays/celestial_grid.h"
#include "overlays/earth_globe.h"
#include "overlays/planet_disks.h"
#include "platform/graphics.h"
#include "screen/menu_bar.h"
#include "screen/projection.h"
#include "screen/screen_layer.h"
#include "sim/integration.h"
#include "sim/pace.h"
#include "skyview/satellite_systems.h"
#include "skyview/sky_view.h"
#include "spaceview/moving_dots.h"
#include "spaceview/space_view.h"
#include "spaceview/trails.h"
#include "state/angles.h"
#include "state/state.h"

PlanetView planetView;

// The limits belong to the lower step: a radius of 25 still gives 5 and one of 15 gives 1.
int RotationStep(int radius) { return radius > 25 ? 10 : radius > 15 ? 5 : 1; }

namespace {

// Halves go to the even neighbour in the default rounding mode: 16.5 becomes 16, 17.5 becomes 18.
int Nint(double v) { return static_cast<int>(std::nearbyint(v)); }

// Saturn's satellites drawn while moving at low zoom: Mimas .. Phoebe without the small ones.
constexpr char kAllLetters[] = "ABCDEFGHIJKLMNOPQR";
constexpr char kSaturnLargeLetters[] = "GHILNOPQR";

// An orbit around the planet, a in 10^6 km, angles in degrees, in the frame of the present
// matrix (scaled by 1/4096: the points are formed in 4096ths).
void DrawSatelliteOrbit(double a, double e, double i, double node, double peri) {
  // Written as negated conditions so that a NaN is turned away too; with e at 1 or more the curve
  // would not close.
  if (!(a > 0.0) || !(e >= 0.0 && e < 1.0)) return;
  const double p = a * (1.0 - e * e) * 4096.0;
  const double cO = std::cos(node / kDegPerRad), sO = std::sin(node / kDegPerRad);
  const double ci = std::cos(i / kDegPerRad), si = std::sin(i / kDegPerRad);
  bool started = false;
  // Both steps divide 360, so the last point falls on the first and closes the curve. Long
  // ellipses get 2 degrees, as their points lie farther apart in places.
  for (int nu = 0; nu <= 360; nu += e >= 0.5 ? 2 : 4) {
    const double v = nu / kDegPerRad;
    const double r = p / (1.0 + e * std::cos(v));
    // The angle from the node is the argument of periapsis plus the true anomaly; the next line
    // tilts it by the inclination and turns it by the node.
    const double u = peri / kDegPerRad + v, cu = std::cos(u), su = std::sin(u);
    const ScreenXY q = ClampFarPoint(Project(r * (cu * cO - su * sO * ci), r * (su * cO * ci + cu * sO), r * su * si));
    if (started) platform::LineTo(q.x, q.y);
    else platform::MoveTo(q.x, q.y);
    started = true;
  }
}

void ComposeEarthSystem(bool big) {
  SimulationState& s = state;
  movingDots.satelliteColours[1] = SatelliteColour(4);
  // Stale bodies get the Moon set up anew; otherwise its place is formed for the present instant.
  if (s.bodiesStale) InitialiseMoon();
  else MoonPosition(CurrentJulianDay());
  s.satOn[1] = true;
  SetSatelliteNames(kEarth);
  if (viewSwitches.drawOrbitsOn && !s.globeMode && planetView.planetViewZoom > 0)
    DrawSatelliteOrbit(0.37973, 0.0549, moon.moonInclination, moon.moonNode, moon.moonPerigeeArgument);
  BuildTiltedMatrix(-23.45, 180.0);
  // Radius 0 up to zoom 16, 1 from 17 to 32 and 2 above; 0 makes PlaceSatellites treat the Moon as
  // a dot.
  planetDisks.satelliteDiscRadius[1] = static_cast<uint8_t>((big ? 1 : 0) + (planetView.planetViewZoom > 16 ? 1 : 0));
  // Recompose leaves the sky layer out in globe mode, so it is drawn here, before the close-up and
  // the Moon are drawn over it. The Moon's disc then follows the magnification: 200 gives a radius
  // of 163.
  if (s.globeMode) {
    ApplyPaletteScheme(0);
    DrawSkyLayer();
    planetDisks.satelliteDiscRadius[1] = static_cast<uint8_t>(Nint(s.magnification * 0.815));
  }
  movingDots.satelliteDiscColours[1][0] = 3;
  movingDots.satelliteDiscColours[1][1] = 3;
}

void ComposeSaturnSystem(bool big) {
  SimulationState& s = state;
  const SatelliteRecord* table = SatellitesOf(kSaturn);
  const SaturnMoonAngles angles = SaturnSatelliteAngles();
  const float* satNode = angles.satNode;
  const float* satPeriapsis = angles.satPeriapsis;
  const float* satTrueLongitude = angles.satTrueLongitude;
  movingDots.satelliteTicThreshold = 16;
  // Orbits are drawn for numbers above the threshold, 17 and 18 at the plain 16. Here it follows
  // the field: with fieldScale half of planetZoom it is 10 and the orbits start at number 11.
  if (s.magnification > 128 || s.skyMode)
    movingDots.satelliteTicThreshold = static_cast<uint8_t>(Nint(10.0 * s.fieldScale / globe.planetZoom[kSaturn] + 5.0));
  for (int k = 1; k <= 18; ++k) {
    const SatelliteRecord& r = table[k];
    // The elements are turned into node, argument and anomaly by differences: node 40, periapsis
    // 100 and longitude 130 give 160, 60 and 30. The 120 degrees added to the node must match
    // those in the orbit drawn below, or the satellites would leave their curves.
    if (s.bodiesStale)
      ElementsToState(bodyMass[kSaturn] + r.mass, r.a, r.e, r.i, satNode[k] + 120.0, satPeriapsis[k] - satNode[k],
                      satTrueLongitude[k] - satPeriapsis[k], s.satX[k], s.satY[k], s.satZ[k], s.satVX[k],
                      s.satVY[k], s.satVZ[k]);
    // Needed at every composition, stale or not, because ComposePlanetView has just zeroed the
    // masses.
    s.satMass[k] = r.mass;
    movingDots.satelliteColours[k] = SatelliteColour(r.kind);
    if (viewSwitches.drawOrbitsOn && k > movingDots.satelliteTicThreshold && SatelliteOrbitFits(r.a, satNode[k], r.i))
      DrawSatelliteOrbit(r.a, r.e, r.i, satNode[k] + 120.0, satPeriapsis[k] - satNode[k]);
  }
  SetSatelliteNames(kSaturn);
  if (s.bodiesStale) {
    // Velocities half a kick back, as the step expects, once every member stands in its place.
    for (int k = 1; k <= 18; ++k) StaggerSatelliteVelocity(kSaturn, k);
    satelliteSystems.satelliteSystemPlanet = kSaturn;
  }
  // The other satellites keep radius 0 and stay dots. From zoom 17 to 32 number 15 has radius 2
  // while 14 and 17 are still 0; above 32 they become 3 and 1.
  if (planetView.planetViewZoom > 16) {
    planetDisks.satelliteDiscRadius[15] = static_cast<uint8_t>((big ? 1 : 0) + 2);
    movingDots.satelliteDiscColours[15][0] = 8, movingDots.satelliteDiscColours[15][1] = 5;
    planetDisks.satelliteDiscRadius[14] = big ? 1 : 0;
    movingDots.satelliteDiscColours[14][0] = 4, movingDots.satelliteDiscColours[14][1] = 3;
    planetDisks.satelliteDiscRadius[17] = big ? 1 : 0;
    movingDots.satelliteDiscColours[17][0] = 3, movingDots.satelliteDiscColours[17][1] = 2;
  }
}

// The other systems keep their integrated states (or a resume file's); they are formed from
// the mean elements when the bodies are stale: every way into a planet's system sets that.
void ComposeOtherSystem(int p) {
  SimulationState& s = state;
  const SatelliteRecord* table = SatellitesOf(p);
  // Without a table there is nothing to form or colour, and the caller's matrix stays in force.
  if (table == nullptr) return;
  if (s.bodiesStale) SetUpSatelliteSystem(p);
  BuildTiltedMatrix(planetPoleTilt[p], planetPoleNode[p]);
  ScaleMatrix(globe.planetZoom[p]);
  SetSatelliteNames(p);
  const int n = satelliteCount[p];
  for (int k = 1; k <= n && k <= kSatelliteMax; ++k) movingDots.satelliteColours[k] = SatelliteColour(table[k].kind);
}

// The members at composition: projected, their under-colours kept, drawn as disks or dots.
void PlaceSatellites(int p) {
  SimulationState& s = state;
  // On the globe the Moon is placed when its direction lies more than about 154 degrees from the
  // view's centre longitude: 170 degrees gives a cosine of -0.98 and passes, 150 gives -0.87 and
  // does not.
  if (s.globeMode && !(std::cos(s.centreLon / kDegPerRad - ArcTan2(s.satY[1], s.satX[1])) < -0.9)) return;
  // An attached body takes the slot after the last satellite, the same slot that ComposePlanetView
  // colours.
  int n = satelliteCount[p] + (s.attachedBody > 0 ? 1 : 0);
  if (n > kSatelliteMax) n = kSatelliteMax;
  const bool magnified = static_cast<double>(s.magnification) * globe.planetZoom[p] > 2048.0;
  for (int k = 1; k <= n; ++k) {
    if (!s.satOn[k]) continue;
    const ProjectedPoint pk = ProjectPoint(s.satX[k], s.satY[k], s.satZ[k]);
    const int32_t x = pk.x, y = pk.y;
    // Read before anything is drawn at this place, otherwise the satellite's own colour would be
    // kept as the one beneath it.
    const uint8_t under = static_cast<uint8_t>(platform::GetPixel(x, y));
    spaceView.dotUnderColour[k] = under;
    movingDots.satelliteScreenX[k] = ScreenCoordinate(x);
    movingDots.satelliteScreenY[k] = ScreenCoordinate(y);
    if (planetDisks.satelliteDiscRadius[k] > 0) {
      SaveSmallDisk(static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(k), 1);
      SmallDisk(x, y, planetDisks.satelliteDiscRadius[k], movingDots.satelliteDiscColours[k][0], movingDots.satelliteDiscColours[k][1]);
    } else if ((magnified && under < 2) || k > satelliteCount[p]) {
      // A satellite's dot needs enough magnification and a pixel of colour 0 or 1 beneath, so it
      // does not overwrite brighter drawing; an attached body is put down regardless.
      platform::PutPixel(x, y, movingDots.satelliteColours[k]);
    }
  }
}

}  // namespace

// Depends on planetViewZoom, so the colours must be asked for again after each change of zoom.
// Kind 3 gets 0 at zoom 5, 2 at zoom 12 and 3 at zoom 20; kind 2 stays at 0 until zoom 17.
uint8_t SatelliteColour(int kind) {
  const int z = planetView.planetViewZoom;
  if (z == 0) return 0;
  if (z >= 1 && z <= 7) return kind >= 4 ? 2 : 0;
  if (z >= 8 && z <= 16) return kind == 2 ? 0 : (kind == 3 ? 2 : 3);
  return kind == 2 ? 2 : (kind == 3 ? 3 : static_cast<uint8_t>(kind));
}

// Estimates how far the orbit opens on the screen from the latitude at which its plane is seen,
// and compares that with half the screen's width. A plane seen edge-on has extent 0 and fits
// whatever its size.
bool SatelliteOrbitFits(double a, double node, double inclination) {
  const int p = state.selectedPlanet >= 1 && state.selectedPlanet <= kPlanetCount ? state.selectedPlanet : 0;
  const double t = std::sin((state.centreLon - node) / kDegPerRad);
  const double extent =
      std::fabs(std::sin((state.centreLat - t * inclination) / kDegPerRad) * a * globe.planetZoom[p] / projection.verticalScale);
  return platform::GetMaxX() / 2.0 > extent;
}

// Sets viewLat and viewLon to the reverse of the direction from the home planet to p, hence the
// minus sign on z and the added 180 degrees: a planet at longitude 30 gives 210 before precession
// is taken off. A number outside the planets changes nothing.
void AimAtPlanet(int p) {
  SimulationState& s = state;
  if (p < 1 || p > kPlanetCount) return;
  ComputePlanetElements(1, 9);
  const int h = s.homePlanet >= 1 && s.homePlanet <= kPlanetCount ? s.homePlanet : kEarth;
  // Positions from the mean elements into scratch: the simulated states stay as they are.
  const double keep[6] = {s.planetX[h], s.planetY[h], s.planetZ[h], s.planetX[p], s.planetY[p], s.planetZ[p]};
  const bool frame = s.keepEclipticFrame;
  s.keepEclipticFrame = true;
  PlanetState(h, false);
  // Copied before the second PlanetState call, which writes to the same entries when p is the home
  // planet.
  const double hx = s.planetX[h], hy = s.planetY[h];
  PlanetState(p, false);
  const double px = s.planetX[p], py = s.planetY[p], pz = s.planetZ[p];
  s.keepEclipticFrame = frame;
  s.planetX[h] = keep[0], s.planetY[h] = keep[1], s.planetZ[h] = keep[2];
  s.planetX[p] = keep[3], s.planetY[p] = keep[4], s.planetZ[p] = keep[5];
  const double dx = px - hx, dy = py - hy;
  double lat = ArcTan2(-pz, std::sqrt(dx * dx + dy * dy)) * kDegPerRad;
  // Brings angles counted up to 360 back to a signed latitude: 350 becomes -10.
  if (lat > 90.0) lat -= 360.0;
  s.viewLat = static_cast<float>(lat);
  // The home planet has no direction from itself, so its heliocentric longitude is used instead.
  if (p == h) {
    s.viewLat = 0.0f;
    s.viewLon = static_cast<float>(Normalize360(ArcTan2(hy, hx) * kDegPerRad + 180.0));
  } else {
    s.viewLon = static_cast<float>(Normalize360(ArcTan2(dy, dx) * kDegPerRad + 180.0));
  }
  s.viewLon -= PrecessionSinceJ2000();
  if (s.skyMode) AimAtEcliptic();
  LatitudeText();
  LongitudeText();
}

// The order matters: each drawing step uses the matrix and projection centre left by the one
// before, and the flags that ask for new states are cleared at the end, after the composers have
// read them.
void ComposePlanetView() {
  SimulationState& s = state;
  // The globe is the Earth's view whatever left the selection empty.
  if (s.globeMode && (s.selectedPlanet < 1 || s.selectedPlanet > kPlanetCount)) s.selectedPlanet = kEarth;
  const int p = s.selectedPlanet;
  if (p < 1 || p > kPlanetCount) {
    // No planet to centre on: an empty view rather than the last picture.
    SetViewArea(false);
    platform::ClearViewPort();
    return;
  }
  for (int k = 1; k <= kSatelliteMax; ++k) s.satMass[k] = 0.0f;
  // Entry 0 holds no satellite, as the loops start at 1; this exact value in it is a mark that
  // forces the states to be formed anew.
  if (s.satX[0] == 1990.0) s.bodiesStale = true;
  if (s.skyMode) AimAtPlanet(p);
  if (s.trackedObject >= 1 && s.trackedObject <= kPlanetCount) AimAtBody(s.trackedObject);
  if (MinimumFieldScale() > s.fieldScale) {
    s.fieldScale = MinimumFieldScale();
    MagnificationText();
    DrawValueCell(kZoomCell.x, kZoomCell.halfWidth, true, menuBar.magnificationText);
  }
  UpdateGlobeRadius(p);
  // Magnification 512 with planetZoom 64 gives 16, the last value of the middle colour band and
  // the last without satellite discs.
  planetView.planetViewZoom = static_cast<int16_t>(Nint(s.magnification * static_cast<double>(globe.planetZoom[p]) / 2048.0));
  for (int k = 1; k <= kSatelliteMax; ++k) planetDisks.satelliteDiscRadius[k] = 0;
  platform::SetTextStyle(platform::kTriplexFont, platform::kHorizontalText, 1);
  platform::SetTextStyle(platform::kDefaultFont, platform::kHorizontalText, 1);
  screenLayer.paletteScheme = 1;

  globe.helioLonDeg = ArcTan2(s.planetY[p], s.planetX[p]) * kDegPerRad;
  const double a = (globe.helioLonDeg - s.centreLon) / kDegPerRad;
  // The small offset keeps the value off zero when the angle is exactly 90 degrees.
  screenLayer.sunDirSin = static_cast<float>(-std::cos(a + 0.0001));
  globe.sunDirCos = std::sin(a);

  // Kept because the wide view moves the projection centre to the Sun; both are put back before
  // the satellites are drawn.
  const int16_t cx = projection.projCentreX, cy = projection.projCentreY;
  s.keepEclipticFrame = WideSpaceView();
  if (s.threeDOrbits) {
    // The stereo pair's set-up: its background fills the view, so no old picture stays.
    SetUpProject3D();
    platform::SetPaletteEntry(5, 5);
    platform::SetPaletteEntry(11, 5);
    platform::SetFillStyle(platform::kSolidFill, 11);
    platform::Bar(0, 0, platform::GetMaxX(), ScreenBottom() - 23);
    platform::SetColour(5);
  } else if (screenLayer.composeMode == 1) {
    screenLayer.fullScreenClip = true;
    SetViewArea(false);
    platform::ClearViewPort();
    ApplyPaletteScheme(0);
  }
  BuildSpaceMatrix(globe.planetZoom[p]);

  double q = 0.0;
  planetView.planetFrameDue = false;
  if (s.keepEclipticFrame) {
    ScreenXY planet;
    if (s.threeDOrbits) {
      ScaleMatrix(1.0);
      const EyePoint e = Project3D(4096.0 * s.planetX[p], 4096.0 * s.planetY[p], 4096.0 * s.planetZ[p]);
      planet = {e.x, e.y};
    } else {
      planet = Project(s.planetX[p], s.planetY[p], s.planetZ[p]);
    }
    s.simulationHeld = true;
    // Mirrors the planet's projected place in the centre, so that the planet itself lands in the
    // middle. With the centre at 320 and the planet at 400 the Sun goes to 240, and the planet, 80
    // further on, to 320.
    projection.sunScreenX = static_cast<int16_t>(2 * projection.projCentreX - planet.x);
    projection.sunScreenY = static_cast<int16_t>(2 * projection.projCentreY - planet.y);
    projection.projCentreX = projection.sunScreenX;
    projection.projCentreY = projection.sunScreenY;
    ComposeSpaceView();
    // Half the frame's width in pixels. With an entry scale of 64, a field scale of 64 gives 10
    // and a frame; 160 gives exactly 4 and none.
    q = 10.0 * planetView.planetEntryScale / s.fieldScale;
    planetView.planetFrameDue = q > 4.0 && q < 81.0;
  } else {
    s.simulationHeld = s.threeDOrbits;
    // Clears out the columns left by an earlier view; the selected planet alone then gets a real
    // place, at the centre.
    for (int i = 1; i <= kPlanetCount; ++i) projection.planetScreenX[i] = 1000;
    for (int i = 1; i <= kMinorMax; ++i) spaceView.minorScreenX[i] = 1000;
    projection.planetScreenX[p] = projection.projCentreX;
    projection.planetScreenY[p] = projection.projCentreY;
    // The attached body shows in its loaded colour, as in the space view.
    const int slot = satelliteCount[p] + 1;
    // A loaded colour of 0 or 1 is replaced by 10 for a comet and 7 for another body.
    if (s.attachedBody > 0 && s.attachedBody <= kMinorMax && slot <= kSatelliteMax)
      movingDots.satelliteColours[slot] = screenLayer.minorColour[s.attachedBody] > 1 ? screenLayer.minorColour[s.attachedBody]
                                                                 : (s.isComet[s.attachedBody] ? 10 : 7);
  }
  s.keepEclipticFrame = false;
  projection.projCentreX = cx;
  projection.projCentreY = cy;
  projection.drawingSatellites = true;
  movingDots.satelliteTicThreshold = 1;

  if (std::fabs(s.centreLat) == 90.0f) DrawSunPointer();
  SetViewArea(false);
  platform::SetColour(1);
  if (planetView.satellitesReset)
    for (int k = 1; k <= kSatelliteMax; ++k) s.satOn[k] = true;

  BuildTiltedMatrix(planetPoleTilt[p], planetPoleNode[p]);
  ScaleMatrix(globe.planetZoom[p]);
  // Venus has no scheme of its own here and keeps the 1 set above.
  if (p >= 3) screenLayer.paletteScheme = static_cast<uint8_t>(p);
  else if (p == kMercury) screenLayer.paletteScheme = kMercuryScheme;
  const bool big = planetView.planetViewZoom > 32;
  if (p == kEarth) ComposeEarthSystem(big);
  else if (p == kSaturn) ComposeSaturnSystem(big);
  else ComposeOtherSystem(p);

  if (planetView.planetFrameDue) {
    // The height is divided by the pixel aspect so that the frame looks square.
    const int w = Nint(q), h = Nint(q / screenLayer.pixelAspect);
    platform::SetColour(8);
    platform::Rectangle(cx - w, cy - h, cx + w, cy + h);
    platform::SetColour(1);
  }
  projection.selectedRadiusPx = static_cast<int16_t>(PlanetRadiusPx(p));
  PrepareGridTables();
  planetView.rotationStep = static_cast<uint8_t>(RotationStep(projection.selectedRadiusPx));
  screenLayer.reservedColour = projection.selectedRadiusPx >= 3 ? 11 : 0;
  // A sidereal day of 24 hours would give 15 degrees per hour.
  planetView.rotationRate = static_cast<float>(360.0 / siderealDayHours[p]);

  const bool threeD = s.threeDOrbits;
  // Switched off for the close-up and put back after it, since the end of the composition still
  // asks for it.
  s.threeDOrbits = false;
  BuildTiltedMatrix(tiltRotation.poleTilt, tiltRotation.poleNode);
  DrawPlanetCloseUp(projection.projCentreX, projection.projCentreY, projection.selectedRadiusPx, p);
  s.threeDOrbits = threeD;
  // The close-up used the matrix of the planet's tilted axis; PlaceSatellites needs the space
  // matrix again to project the satellites' positions.
  BuildSpaceMatrix(globe.planetZoom[p]);

  const int e = p >= 5 ? Nint(planetView.planetViewZoom / 30.0) : 0;
  // Kept squared so that a distance can be compared without a root. Radius 20 at zoom 60 gives 23
  // squared, 529, for planets from number 5 on, and 21 squared, 441, for the others.
  movingDots.discReachSquared = (projection.selectedRadiusPx + 1 + e) * (projection.selectedRadiusPx + 1 + e);
  if (p == kSaturn) movingDots.ringReachSquared = Nint((2.3 * projection.selectedRadiusPx + 1) * (2.3 * projection.selectedRadiusPx + 1));
  std::snprintf(movingDots.satelliteLetters, sizeof movingDots.satelliteLetters, "%s",
                p == kSaturn && planetView.planetViewZoom <= 16 ? kSaturnLargeLetters : kAllLetters);
  // The request to keep the trail holds for one composition; without it the count starts again at
  // 1.
  if (trails.keepTrail) RedrawTrail(1);
  else trails.trailCount = 1;
  trails.keepTrail = false;

  PlaceSatellites(p);

  if (s.threeDOrbits) {
    ApplyPaletteScheme(2);
    platform::SetWriteMode(platform::kCopyMode);
    platform::SetPaletteEntry(14, 1);
  } else {
    // A planet smaller than a pixel leaves its own palette scheme unused, and the ordinary body
    // colours apply.
    if (projection.selectedRadiusPx < 1) {
      AssignBodyColours();
      screenLayer.paletteScheme = 1;
    }
    if (screenLayer.composeMode == 1) ApplyPaletteScheme(screenLayer.paletteScheme);
  }
  s.bodiesStale = false;
  planetView.satellitesReset = false;
  projection.drawingSatellites = false;
}
