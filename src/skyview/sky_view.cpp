/*
 * Turns the stored view direction and field scale into the view centre, its sines and cosines and
 * the menu bar's texts, and changes them by key or by aiming at a body. After a turn or an aim,
 * LatitudeText and LongitudeText carry the new angles on: in the sky modes either one recomputes
 * the ecliptic centre from both view angles before it writes its own text. Zoom steps scale the
 * pan offsets along with the field. DrawSkyLayer then draws from this state, either a tracked
 * object's star strip or the full sky.
 */
#include "skyview/sky_view.h"

#include "astro/site_zone.h"

#include <cmath>
#include <cstdio>

#include "astro/apparent.h"
#include "astro/sidereal.h"
#include "astro/site_zone.h"
#include "state/state.h"
#include "data/menu_texts.h"
#include "overlays/celestial_grid.h"
#include "overlays/constellations.h"
#include "platform/graphics.h"
#include "state/angles.h"
#include "screen/input.h"
#include "screen/menu_bar.h"
#include "screen/projection.h"
#include "screen/screen_layer.h"
#include "skyview/horizon.h"
#include "skyview/star_renderer.h"

SkyView skyView;

namespace {

constexpr char kDegreeSign = '\xF8';  // code page 437

bool InSkyMode() { return state.viewMode == kEarthView || state.viewMode == kEarthTracking; }

// These four values belong to the present centreLat and centreLon, so code that changes either
// angle has to call this before they are read again.
void RefreshCentreTrig() {
  state.sinCentreLat = std::sin(state.centreLat / kDegPerRad);
  state.cosCentreLat = std::cos(state.centreLat / kDegPerRad);
  state.sinCentreLon = std::sin(state.centreLon / kDegPerRad);
  state.cosCentreLon = std::cos(state.centreLon / kDegPerRad);
}

// In the default rounding mode halves go to the even number: 2.5 gives 2 and 3.5 gives 4.
long Round(double x) { return std::lrint(x); }

}  // namespace

void DrawDirectionFields() {
  if (!platform::GraphicsActive()) return;
  DrawValueCell(kLatitudeCell.x, kLatitudeCell.halfWidth, true, menuBar.latitudeText);
  DrawValueCell(kLongitudeCell.x, kLongitudeCell.halfWidth, true, menuBar.longitudeText);
}

// In the sky modes this turns the view direction by the obliquity into the ecliptic. Right
// ascension 90 with declination 0 has ecliptic latitude about -23.4, so centreLat becomes about
// 23.4 and centreLon 270.
void UpdateViewCentre() {
  if (!InSkyMode()) {
    state.centreLat = state.viewLat;
    state.centreLon = state.viewLon;
  } else {
    double dec = state.viewLat / kDegPerRad;
    // At the poles the ecliptic longitude of the centre would be undefined.
    if (state.viewLat == 90.0f) dec = 1.569;
    // 1.569 radians is about 89.9 degrees, where the tangent is still finite.
    if (state.viewLat == -90.0f) dec = -1.569;
    const double ra = state.viewLon / kDegPerRad;
    state.centreLon = static_cast<float>(Normalize360(
        ArcTan2(std::sin(ra) * obliquity.cosObliquity + Tangent(dec) * obliquity.sinObliquity, std::cos(ra)) *
            kDegPerRad +
        180.0));
    state.centreLat = static_cast<float>(
        -ArcSin(std::sin(dec) * obliquity.cosObliquity - std::cos(dec) * obliquity.sinObliquity * std::sin(ra)) *
        kDegPerRad);
  }
  RefreshCentreTrig();
}

// The sky modes show tenths of a degree, the others whole degrees with the sign. A declination of
// -23.44 gives 23.4S, and a stored 30 outside the sky gives 30 degrees S. An exact zero carries no
// letter.
void LatitudeText() {
  char number[24];  // any long and the degree sign; |viewLat| <= 90 in the sky
  if (InSkyMode()) {
    UpdateViewCentre();
    std::snprintf(number, sizeof number, "%.1f", Round(std::fabs(state.viewLat) * 10.0) / 10.0);
  } else {
    state.centreLat = state.viewLat;
    RefreshCentreTrig();
    std::snprintf(number, sizeof number, "%ld%c", Round(std::fabs(state.viewLat)), kDegreeSign);
  }
  if (state.viewLat == 0.0f) {
    menuBar.latitudeText = std::string("0") + kDegreeSign;
    return;
  }
  // Outside the sky modes viewLat holds the negated latitude.
  const bool south = InSkyMode() ? state.viewLat < 0.0f : state.viewLat > 0.0f;
  menuBar.latitudeText = std::string(number) + (south ? "S" : "N");
}

void LongitudeText() {
  char text[16];
  if (InSkyMode()) {
    UpdateViewCentre();
    const double hours = state.viewLon / 15.0;
    long h = static_cast<long>(std::trunc(hours));
    long m = Round((hours - std::trunc(hours)) * 60.0);
    // Rounding can fill the hour: 359.9 degrees is 23 hours and 59.6 minutes, which becomes 0h00
    // instead of 23h60.
    if (m == 60) {
      h = (h + 1) % 24;
      m = 0;
    }
    std::snprintf(text, sizeof text, "%ldh%s%ld", h, m < 10 ? "0" : "", m);
  } else {
    state.centreLon = state.viewLon;
    RefreshCentreTrig();
    std::snprintf(text, sizeof text, "%ld%c", Round(Normalize360(state.centreLon + 180.0)),
                  kDegreeSign);
  }
  menuBar.longitudeText = text;
}

// The number kept in magnification is four times the one shown. A field scale of 4 gives 32, shown
// as 8X; 1/1024 gives 131072, shown as 32kX, with k counting 1024.
void MagnificationText() {
  projection.verticalScale = static_cast<float>(screenLayer.pixelAspect * state.fieldScale);
  state.magnification = static_cast<int32_t>(Round(128.0 / state.fieldScale));
  char text[16];
  const long m = state.magnification;
  if (m == 1)
    std::snprintf(text, sizeof text, "min");
  else if (m == 2)
    std::snprintf(text, sizeof text, "0.5");
  else if (m < 4000)
    std::snprintf(text, sizeof text, "%ldX", Round(m / 4.0));
  else
    std::snprintf(text, sizeof text, "%ldkX", Round(1.0 / state.fieldScale / 32.0));
  menuBar.magnificationText = text;
}

// A smaller field scale is a deeper zoom. The globe test comes first, so it overrides the planet
// and sky limits.
float MinimumFieldScale() {
  if (state.globeMode) return 16.0f;
  if (state.planetMode) {
    if (state.skyMode) return state.trackedObject == 4 ? 0.03125f : 0.0625f;
    return 1.0f / 1024.0f;
  }
  if (state.skyMode) return (state.trackedObject == kTrackedMoon || state.trackedObject == kTrackedSun) ? 2.0f : 4.0f;
  return 1.0f / 256.0f;
}

// The pans are angles, so they shrink and grow with the field to keep the same displacement on the
// screen.
void ScaleField(double factor) {
  state.fieldScale = static_cast<float>(state.fieldScale * factor);
  skyView.panLon = static_cast<float>(skyView.panLon * factor);
  skyView.panLat = static_cast<float>(skyView.panLat * factor);
}

// The field scale doubles or halves, except at the wide end, where the step is between 64 and 96.
// The magnification text is rewritten even at a limit.
bool ZoomStep(int scanCode) {
  constexpr int kUp = 72, kDown = 80;
  bool limit = false;
  if (state.fieldScale > 1.0f) state.fieldScale = std::nearbyint(state.fieldScale);
  // Leaving the 96 step upward: the scale is set to 128 and the pans are raised by the same ratio,
  // so the halving below lands on 64 with the pans at two thirds.
  if (state.fieldScale > 64.0f && scanCode == kUp) {
    state.fieldScale = 128.0f;
    skyView.panLon = static_cast<float>(skyView.panLon * 128.0 / 96.0);
    skyView.panLat = static_cast<float>(skyView.panLat * 128.0 / 96.0);
  }
  if (scanCode == kDown) {
    if (state.fieldScale < 96.0f) {
      ScaleField(2.0);
      // From 64 the doubling gives 128, and three quarters of that is the widest step, 96.
      if (state.fieldScale > 96.0f) ScaleField(0.75);
    } else {
      limit = true;
    }
  } else if (scanCode == kUp) {
    if (MinimumFieldScale() < state.fieldScale) {
      ScaleField(0.5);
      if (state.fieldScale < 0.00098f) state.fieldScale = 1.0f / 1024.0f;
    } else {
      limit = true;
    }
  }
  MagnificationText();
  return limit;
}

// Only the latitude has limits. At a pole the function returns before it touches the angle or its
// text, while the longitude runs round the circle.
bool TurnStep(int scanCode, int stepDegrees) {
  constexpr int kUp = 72, kDown = 80, kLeft = 75, kRight = 77;
  // Outside the sky the latitude is stored negated: swap so that Up is north.
  if (!InSkyMode()) {
    if (scanCode == kUp)
      scanCode = kDown;
    else if (scanCode == kDown)
      scanCode = kUp;
  }
  const float step = static_cast<float>(stepDegrees);
  switch (scanCode) {
    case kUp:
      if (state.viewLat >= 90.0f) return true;
      // Rounding brings a fractional latitude left by aiming back to whole degrees: 23.4 and a
      // step of 1 give 24.
      state.viewLat = std::nearbyint(std::fmin(90.0f, state.viewLat + step));
      LatitudeText();
      break;
    case kDown:
      if (state.viewLat <= -90.0f) return true;
      state.viewLat = std::nearbyint(std::fmax(-90.0f, state.viewLat - step));
      LatitudeText();
      break;
    case kRight:
      state.viewLon += step;
      // The circle closes here: 350 and a step of 15 give 365, stored as 5.
      if (state.viewLon > 359.0f) state.viewLon -= 360.0f;
      LongitudeText();
      break;
    case kLeft:
      state.viewLon -= step;
      if (state.viewLon < 0.0f) state.viewLon += 360.0f;
      LongitudeText();
      break;
    default:
      break;
  }
  return false;
}

// The site's vector is built in the equator's frame, turned by the obliquity into the ecliptic and
// subtracted. The changes are made in place, so a second call would shift the vector twice.
void TopocentricCorrection(double& x, double& y, double& z) {
  constexpr double kEarthRadius = 0.006378;  // 10^6 km
  // The site's angles are in tenths of a degree, hence 572.9578 to radians here and 150 to hours
  // below.
  const double phi = state.siteLatitude / 572.9578;
  const double lonHours = state.siteLongitude / 150.0;
  // Without a named zone the clock is taken to keep the nearest whole hour: 123.4 degrees is 8.227
  // hours, which leaves 0.227.
  const double lonFraction = lonHours - std::nearbyint(lonHours);
  const double dayFraction =
      state.ticksPerDay > 0
          ? static_cast<double>(state.timeTicks % state.ticksPerDay) / state.ticksPerDay
          : 0.0;
  // The site's mean solar time less the date line's: with a named zone, its offset.
  const double solarLead = siteZone.active ? lonHours - SiteZoneHours() : lonFraction - state.daylightSaving;
  // The quarter turn makes the sine below a cosine of the Earth's longitude, so at solar midnight
  // the site points away from the Sun.
  const double angle = ArcTan2(state.planetY[kEarth], state.planetX[kEarth]) + 1.571 +
                       6.283 * (dayFraction + solarLead / 24.0);
  const double cp = std::cos(phi), sp = std::sin(phi);
  x -= kEarthRadius * cp * std::sin(angle);
  y -= kEarthRadius * (-0.917 * cp * std::cos(angle) + 0.398 * sp);
  z -= kEarthRadius * (0.917 * sp + 0.398 * cp * std::cos(angle));
}

// Bodies 1 to 9 are planets, 10 the Moon and 11 the Sun; another number leaves the view as it was.
// The Moon's vector already starts at the Earth and is near enough for the site's place to matter.
void AimAtBody(int body) {
  double dx, dy, dz;
  if (body >= 1 && body <= 9) {
    const SeenPosition seen = SeenPlanetPosition(body);  // in the precise mode, as seen
    dx = seen.x - state.planetX[kEarth];
    dy = seen.y - state.planetY[kEarth];
    dz = seen.z - state.planetZ[kEarth];
  } else if (body == 10) {
    dx = state.satX[0];
    dy = state.satY[0];
    dz = state.satZ[0];
    TopocentricCorrection(dx, dy, dz);
  } else if (body == 11) {
    const SeenPosition sun = SeenPlanetPosition(0);
    dx = sun.x - state.planetX[kEarth];
    dy = sun.y - state.planetY[kEarth];
    dz = sun.z - state.planetZ[kEarth];
  } else {
    return;
  }
  const double lambda = ArcTan2(dy, dx);
  const double beta = ArcTan2(dz, std::sqrt(dx * dx + dy * dy));
  const RaDec d = EclipticToEquatorial(static_cast<float>(lambda + skyView.panLon / kDegPerRad),
                                       static_cast<float>(beta + skyView.panLat / kDegPerRad));
  // Both angles must be set before the texts, since LatitudeText already derives the centre from
  // the pair.
  state.viewLat = d.dec;
  state.viewLon = d.ra;
  LatitudeText();
  LongitudeText();
  DrawDirectionFields();
}

void AimAtBodyUnderPointer(int body) {
  // The direction fields are redrawn under the pointer's image.
  const bool overFields = input.pointerX >= 283 && input.pointerX <= 382;
  // The test is made once, so that a hide is always matched by its show.
  if (overFields) HidePointer();
  AimAtBody(body);
  if (overFields) ShowPointer();
}

// The stored longitude loses its 180 and the latitude its negation before the pans are added. The
// centre's sines and bar texts are not renewed here.
void AimAtEcliptic() {
  state.centreLon = state.viewLon;
  state.centreLat = state.viewLat;
  const RaDec d = EclipticToEquatorial(static_cast<float>((state.centreLon - 180.0 + skyView.panLon) / kDegPerRad),
                                       static_cast<float>((skyView.panLat - state.centreLat) / kDegPerRad));
  state.viewLat = std::trunc(d.dec);
  state.viewLon = std::nearbyint(d.ra);
}

void DrawSkyLayer() {
  if (viewSwitches.constellationsOn && state.magnification <= 32) DrawConstellations(0);
  if (viewSwitches.celestialGridOn && state.viewMode == kEarthView) DrawCelestialGrid();
  if (state.trackedObject > 0) {
    // Aiming comes before the strip, which is laid out round the new centre.
    AimAtBody(state.trackedObject);
    BuildStrip();
    int32_t x, y;
    // The point itself is dropped; the call is made for the longitude tangent it leaves in
    // projection.
    TrackedObjectPoint(x, y);
    return;
  }
  // One pass serves all classes and sorts out those switched off, so the loop only looks for one
  // that is on.
  for (int c = 0; c < 9; ++c) {
    if (viewSwitches.deepSkyClassOn[c]) {
      DrawSkyObjects(3);
      break;
    }
  }
  // Stars follow the symbols, whose colour 2 gives way to a brighter star, and the horizon goes
  // over both.
  DrawSkyObjects(0);
  if (GroundShown()) DrawHorizon();
}
