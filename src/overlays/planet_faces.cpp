#include "overlays/planet_faces.h"

#include <cmath>

#include "data/earth_map.h"
#include "data/planet_maps.h"
#include "state/angles.h"
#include "state/state.h"

namespace {

// IAU Working Group on Cartographic Coordinates and Rotational Elements (2009): Mercury and
// Mars; Jupiter's pole with the System II meridian (43.3 + 870.27 d).
constexpr RotationElements kMercuryRotation = {281.0103, 61.4155, 329.5469, 6.1385025};
constexpr RotationElements kMarsRotation = {317.68143, 52.88650, 176.630, 350.89198226};
constexpr RotationElements kJupiterRotation = {268.056595, 64.495303, 43.3, 870.270};

// The Great Red Spot lies at east longitude -48 of the map (the converter reports it); it is
// drawn at System II longitude 20 west, its place in the early 1990s. Its slow drift in System II
// (a few degrees a year then) is not followed.
constexpr double kSpotMapLongitude = -48.0;
constexpr double kSpotSystemTwoWest = 20.0;

constexpr double kObliquityJ2000 = 23.4392911;

struct Vec {
  double x, y, z;
};
Vec Cross(const Vec& a, const Vec& b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
double Dot(const Vec& a, const Vec& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vec Unit(const Vec& a) {
  const double n = std::sqrt(Dot(a, a));
  return {a.x / n, a.y / n, a.z / n};
}
// An equatorial (J2000) vector in ecliptic coordinates.
Vec Ecliptic(const Vec& v) {
  const double e = kObliquityJ2000 / kDegPerRad;
  return {v.x, v.y * std::cos(e) + v.z * std::sin(e), -v.y * std::sin(e) + v.z * std::cos(e)};
}

int Mod360(int v) { return ((v % 360) + 360) % 360; }

// Colours of the classes 0..3 (darker to brighter) in the planets' palette schemes.
constexpr uint8_t kMarsClass[4] = {5, 6, 7, 8};
constexpr uint8_t kJupiterClass[4] = {5, 8, 6, 6};  // 7 is the Great Red Spot's alone
constexpr uint8_t kMercuryClass[4] = {5, 6, 7, 8};

}  // namespace

bool TracedPlanet(int p) { return p == kEarth || p == kMars || p == kJupiter || p == kMercury; }

const uint8_t* SurfaceMapOf(int p) {
  switch (p) {
    case kMars: return kMarsSurfaceMap;
    case kJupiter: return kJupiterSurfaceMap;
    case kMercury: return kMercurySurfaceMap;
    default: return kEarthSurfaceMap;
  }
}

uint8_t FaceColour(int p, uint8_t v) {
  const int k = (v >> 1) & 3;
  switch (p) {
    case kMars: return (v & 1) ? 4 : kMarsClass[k];
    case kJupiter: return (v & 1) ? 7 : kJupiterClass[k];
    default: return kMercuryClass[k];
  }
}

bool PolarIce(int p) { return p == kEarth || p == kMars; }

const RotationElements* RotationElementsOf(int p) {
  switch (p) {
    case kMercury: return &kMercuryRotation;
    case kMars: return &kMarsRotation;
    case kJupiter: return &kJupiterRotation;
    default: return nullptr;
  }
}

int32_t FaceRotation(int p, double jd, double nodeDeg) {
  const RotationElements* r = RotationElementsOf(p);
  if (r == nullptr) return 0;
  const double a = r->poleRa / kDegPerRad, d = r->poleDec / kDegPerRad;
  const Vec poleEq = {std::cos(d) * std::cos(a), std::cos(d) * std::sin(a), std::sin(d)};
  // W is counted from the node of the planet's equator on the Earth's equator of J2000.
  const Vec qEq = Unit(Cross({0, 0, 1}, poleEq));
  const Vec pole = Ecliptic(poleEq), q = Ecliptic(qEq), east = Cross(pole, q);
  const double w = std::fmod(r->w0 + r->rate * (jd - 2451545.0), 360.0) / kDegPerRad;
  const Vec meridian = {q.x * std::cos(w) + east.x * std::sin(w), q.y * std::cos(w) + east.y * std::sin(w),
                        q.z * std::cos(w) + east.z * std::sin(w)};
  const double n = nodeDeg / kDegPerRad;
  const Vec node = {std::cos(n), std::sin(n), 0.0};
  // The prime meridian's angle from the globe's node, as the Earth's sidereal time is counted
  // from its equinox; the trace's longitude 0 lies a quarter turn from the node.
  const double phase = std::atan2(Dot(Cross(node, meridian), pole), Dot(node, meridian)) * kDegPerRad - 90.0;
  double offset = 0.0;
  if (p == kJupiter) offset = kSpotMapLongitude + kSpotSystemTwoWest;
  return Mod360(static_cast<int>(std::nearbyint(offset - phase)));
}
