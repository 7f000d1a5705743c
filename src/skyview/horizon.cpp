#include "skyview/horizon.h"

#include <cmath>

#include "astro/sidereal.h"
#include "platform/clock.h"
#include "platform/graphics.h"
#include "screen/projection.h"
#include "screen/screen_layer.h"
#include "screen/view_switches.h"
#include "state/state.h"

namespace {

// The ground as last composed: the sidereal time its horizon was drawn for, the eye-rate slot
// of its redraws.
struct Ground {
  double drawnLst = 0.0;
  int64_t redrawSlot = -1;
};
Ground ground;

}  // namespace

void ResetGround() { ground = Ground{}; }

namespace {

constexpr double kRedrawDegrees = 1.0;  // the sky's turn that draws the ground again
constexpr double kSphere = 39552.0;  // the star sphere's radius, as the stars are projected
constexpr int kHorizonStep = 3;      // degrees of azimuth between the line's points
constexpr int kGroundColour = 10;
constexpr double kLetterAltitude = 1.5;  // the compass letters stand just above the line

void Normalise(double v[3]) {
  const double n = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
  if (n <= 0.0) return;
  for (int i = 0; i < 3; ++i) v[i] /= n;
}

// Equatorial of date to the ecliptic of date.
void EquatorialToEclipticVector(double x, double y, double z, double out[3]) {
  const double s = obliquity.sinObliquity, c = obliquity.cosObliquity;
  out[0] = x;
  out[1] = y * c + z * s;
  out[2] = -y * s + z * c;
}

// In front of the viewer: on the half of the sphere the view looks into.
bool Seen(const double v[3]) {
  return v[0] * state.cosCentreLon + v[1] * state.sinCentreLon + v[2] * state.sinCentreLat < 0.0;
}

ScreenXY OnScreen(const double v[3]) { return Project(kSphere * v[0], kSphere * v[1], kSphere * v[2]); }

}  // namespace

bool GroundShown() { return viewSwitches.groundOn && state.viewMode == kEarthView; }

SiteHorizon SiteHorizonNow() {
  SiteHorizon h{};
  const double phi = state.siteLatitude / 10.0 / kDegPerRad;
  const double lst = LocalSiderealTime(state.siteLongitude / 10.0) / kDegPerRad;
  EquatorialToEclipticVector(std::cos(phi) * std::cos(lst), std::cos(phi) * std::sin(lst), std::sin(phi), h.zenith);
  // North: the celestial pole laid down on the horizon (at a pole of the Earth, the meridian
  // of longitude 0 stands in for it).
  double pole[3];
  EquatorialToEclipticVector(0.0, 0.0, 1.0, pole);
  const double up = pole[0] * h.zenith[0] + pole[1] * h.zenith[1] + pole[2] * h.zenith[2];
  for (int i = 0; i < 3; ++i) h.north[i] = pole[i] - up * h.zenith[i];
  if (std::fabs(up) > 0.999999) EquatorialToEclipticVector(-std::sin(phi) * std::cos(lst), -std::sin(phi) * std::sin(lst), std::cos(phi), h.north);
  Normalise(h.north);
  // East = north x up.
  h.east[0] = h.north[1] * h.zenith[2] - h.north[2] * h.zenith[1];
  h.east[1] = h.north[2] * h.zenith[0] - h.north[0] * h.zenith[2];
  h.east[2] = h.north[0] * h.zenith[1] - h.north[1] * h.zenith[0];
  return h;
}

void PrepareGround() {
  projection.groundCut = GroundShown();
  if (!projection.groundCut) return;
  const SiteHorizon h = SiteHorizonNow();
  for (int i = 0; i < 3; ++i) projection.groundZenith[i] = h.zenith[i];
  ground.drawnLst = LocalSiderealTime(state.siteLongitude / 10.0);
}

bool GroundTurned() {
  if (!projection.groundCut || !GroundShown()) return false;
  double turn = std::fabs(LocalSiderealTime(state.siteLongitude / 10.0) - ground.drawnLst);
  if (turn > 180.0) turn = 360.0 - turn;
  return turn >= kRedrawDegrees && platform::EyeRateDue(ground.redrawSlot);
}

void HorizonDirection(const SiteHorizon& h, double azimuth, double altitude, double v[3]) {
  const double a = azimuth / kDegPerRad, e = altitude / kDegPerRad;
  for (int i = 0; i < 3; ++i)
    v[i] = std::cos(e) * (std::cos(a) * h.north[i] + std::sin(a) * h.east[i]) + std::sin(e) * h.zenith[i];
}

void DrawHorizon() {
  if (!platform::GraphicsActive()) return;
  const SiteHorizon h = SiteHorizonNow();
  platform::SetColour(kGroundColour);
  double previous[3];
  HorizonDirection(h, 0.0, 0.0, previous);
  for (int az = kHorizonStep; az <= 360; az += kHorizonStep) {
    double v[3];
    HorizonDirection(h, az, 0.0, v);
    if (Seen(previous) && Seen(v)) {
      const ScreenXY a = ClampFarPoint(OnScreen(previous)), b = ClampFarPoint(OnScreen(v));
      platform::Line(a.x, a.y, b.x, b.y);
    }
    for (int i = 0; i < 3; ++i) previous[i] = v[i];
  }
  platform::SetTextJustify(platform::kCentreText, platform::kBottomText);
  static constexpr const char* kPoints[4] = {"N", "E", "S", "W"};
  for (int k = 0; k < 4; ++k) {
    double v[3];
    HorizonDirection(h, 90.0 * k, kLetterAltitude, v);
    if (!Seen(v)) continue;
    const ScreenXY p = OnScreen(v);
    if (InViewArea(p.x, p.y, 0)) platform::OutTextXY(p.x, p.y, kPoints[k]);
  }
  platform::SetTextJustify(platform::kLeftText, platform::kTopText);
}
