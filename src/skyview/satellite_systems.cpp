#include "skyview/satellite_systems.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "astro/apparent.h"
#include "astro/calendar.h"
#include "astro/elements.h"
#include "astro/galilean_moons.h"
#include "astro/precise_planets.h"
#include "astro/sidereal.h"
#include "data/satellite_elements.h"
#include "screen/projection.h"
#include "sim/integration.h"
#include "state/angles.h"
#include "state/state.h"

const float planetPoleTilt[10] = {0.0f, -7.1f, -178.7f, 0.0f, -26.7f, -2.2f, -28.05f, -97.8f, -29.5f, -111.3f};
const float planetPoleNode[10] = {0.0f, 48.3f, 302.1f, 0.0f, 82.8f, 337.7f, 169.4f, 167.6f, 41.1f, 225.2f};

SatelliteSystems satelliteSystems;

namespace {

constexpr double kRad = 57.29577951308232;
constexpr double kObliquityJ2000 = 23.4392911;  // degrees

struct Vec {
  double x, y, z;
};

Vec Combine(const Vec& a, double fa, const Vec& b, double fb, const Vec& c, double fc) {
  return {a.x * fa + b.x * fb + c.x * fc, a.y * fa + b.y * fb + c.y * fc, a.z * fa + b.z * fb + c.z * fc};
}

// From the Laplace frame of the elements (x to the plane's node on the ICRF equator) to the
// ecliptic of date.
Vec LaplaceToEclipticOfDate(const Vec& v, double poleRa, double poleDec, double precession) {
  const double sa = std::sin(poleRa / kRad), ca = std::cos(poleRa / kRad);
  const double sd = std::sin(poleDec / kRad), cd = std::cos(poleDec / kRad);
  const Vec node{-sa, ca, 0.0}, pole{cd * ca, cd * sa, sd}, third{-sd * ca, -sd * sa, cd};
  const Vec q = Combine(node, v.x, third, v.y, pole, v.z);
  const double se = std::sin(kObliquityJ2000 / kRad), ce = std::cos(kObliquityJ2000 / kRad);
  const Vec e{q.x, q.y * ce + q.z * se, -q.y * se + q.z * ce};
  const double sp = std::sin(precession / kRad), cp = std::cos(precession / kRad);
  return {e.x * cp - e.y * sp, e.x * sp + e.y * cp, e.z};
}

// From the ecliptic to the planet's equatorial frame: the transpose of the turn that
// ElementsToState applies (tilt rotation of the projection, BuildTiltedMatrix).
Vec EclipticToPlanetFrame(const Vec& v) {
  return {tiltRotation.tiltR11 * v.x + tiltRotation.tiltR12 * v.y + tiltRotation.tiltR13 * v.z, tiltRotation.tiltR12 * v.x + tiltRotation.tiltR22 * v.y - tiltRotation.tiltR23 * v.z,
          -tiltRotation.tiltR13 * v.x + tiltRotation.tiltR23 * v.y + tiltRotation.cosTilt * v.z};
}

struct PlanetFrameOrbit {
  double i, node, peri;  // degrees
};

// The orbit's plane and periapsis (Laplace-frame angles in degrees) seen in the planet's frame.
PlanetFrameOrbit TurnOrbit(double i, double node, double w, double poleRa, double poleDec, double precession) {
  const double si = std::sin(i / kRad), ci = std::cos(i / kRad);
  const double sn = std::sin(node / kRad), cn = std::cos(node / kRad);
  const double sw = std::sin(w / kRad), cw = std::cos(w / kRad);
  const Vec periapsis{cn * cw - sn * sw * ci, sn * cw + cn * sw * ci, sw * si};
  const Vec normal{sn * si, -cn * si, ci};
  const Vec P = EclipticToPlanetFrame(LaplaceToEclipticOfDate(periapsis, poleRa, poleDec, precession));
  const Vec W = EclipticToPlanetFrame(LaplaceToEclipticOfDate(normal, poleRa, poleDec, precession));
  PlanetFrameOrbit o{};
  const double sinI = std::sqrt(W.x * W.x + W.y * W.y);
  o.i = std::atan2(sinI, W.z) * kRad;
  if (sinI < 1e-12) {
    // In the equator the node is undefined: measure the periapsis from the x axis.
    o.node = 0.0;
    o.peri = std::atan2(P.y, P.x) * kRad * (W.z < 0 ? -1.0 : 1.0);
    return o;
  }
  o.node = std::atan2(W.x, -W.y) * kRad;
  const double cN = std::cos(o.node / kRad), sN = std::sin(o.node / kRad);
  o.peri = std::atan2(P.z / sinI, P.x * cN + P.y * sN) * kRad;
  return o;
}

// The precise mode starts Io, Europa, Ganymede and Callisto (satellites 5..8) from the theory
// with their periodic terms (Europa's largest is a degree) instead of their mean elements: the
// positions at jd, the velocities from positions a little before and after.
void PlaceGalileanMoons(double jd) {
  SimulationState& s = state;
  constexpr double kHalfStep = 0.01;  // days
  constexpr int kFirstGalilean = 5;
  double now[4][3], before[4][3], after[4][3];
  GalileanMoonPositions(jd, now);
  GalileanMoonPositions(jd - kHalfStep, before);
  GalileanMoonPositions(jd + kHalfStep, after);
  const double scale = kJupiterRadiusKm / 1e6;  // 10^6 km per Jupiter radius
  // A step lasts previousStepSize / 0.24 days; the states' velocities are per step.
  const double perStep = scale / (2.0 * kHalfStep) * s.previousStepSize / 0.24;
  for (int m = 0; m < 4; ++m) {
    const int k = kFirstGalilean + m;
    s.satX[k] = now[m][0] * scale, s.satY[k] = now[m][1] * scale, s.satZ[k] = now[m][2] * scale;
    s.satVX[k] = (after[m][0] - before[m][0]) * perStep;
    s.satVY[k] = (after[m][1] - before[m][1]) * perStep;
    s.satVZ[k] = (after[m][2] - before[m][2]) * perStep;
  }
}

}  // namespace

double SatelliteMeanMotion(int p, double a, double satelliteMass) {
  if (p < 1 || p > kPlanetCount || !(a > 0.0)) return 0.0;
  const double gm = 6.6743e-11 * (static_cast<double>(bodyMass[p]) + satelliteMass) * 1e24;  // m^3/s^2
  const double am = a * 1e9;
  return std::sqrt(gm / (am * am * am)) * 86400.0 * kRad;
}

void SetSatelliteNames(int p) {
  const SatelliteRecord* table = p >= 1 && p <= kPlanetCount ? SatellitesOf(p) : nullptr;
  const int count = table != nullptr ? satelliteCount[p] : 0;
  for (int k = 1; k <= kSatelliteMax; ++k) {
    satelliteSystems.satelliteNames[k][0] = '\0';
    if (k <= count) std::snprintf(satelliteSystems.satelliteNames[k], sizeof satelliteSystems.satelliteNames[k], "%s", table[k].name);
  }
}

void SetUpSatelliteSystem(int p) {
  SimulationState& s = state;
  const SatelliteRecord* table = p >= 1 && p <= kPlanetCount ? SatellitesOf(p) : nullptr;
  if (table == nullptr || MeanElementsOf(p, 1) == nullptr) return;
  BuildTiltedMatrix(planetPoleTilt[p], planetPoleNode[p]);
  // The precise mode places the satellites as they are seen: where they were when the light
  // now arriving left them.
  const double now = CurrentJulianDay();
  const double jd = precise.precisePlanets ? now - ApparentPlaceOf(p, now, {}).lightTime : now;
  const double precession = PrecessionSinceJ2000();
  // The states are wanted in the ecliptic: ElementsToState turns them out of the planet's frame.
  const int count = satelliteCount[p] <= kSatelliteMax ? satelliteCount[p] : kSatelliteMax;
  for (int k = 1; k <= count; ++k) {
    const SatelliteMeanElements& m = *MeanElementsOf(p, k);
    const SatelliteRecord& r = table[k];
    const double dt = jd - m.epochJd;
    double a = r.a, e = r.e, i = r.i, node = m.node, peri = m.w;
    double n = SatelliteMeanMotion(p, r.a, r.mass);
    double meanLongitude = m.node + m.w + m.M;
    if (m.published) {
      a = m.aKm / 1e6;
      e = m.e;
      n = m.n;
      const double w = m.w + (m.periapsisYears > 0 ? 360.0 / (m.periapsisYears * 365.25) * dt : 0.0);
      const double nd = m.node - (m.nodeYears > 0 ? 360.0 / (m.nodeYears * 365.25) * dt : 0.0);
      meanLongitude += n * dt;
      const PlanetFrameOrbit o = TurnOrbit(m.i, nd, w, m.poleRa, m.poleDec, precession);
      i = o.i, node = o.node, peri = o.peri;
      const double M = Normalize360(meanLongitude - nd - w);
      ElementsToState(bodyMass[p] + r.mass, a, e, i, node, peri, SolveKepler(M, e), s.satX[k], s.satY[k],
                      s.satZ[k], s.satVX[k], s.satVY[k], s.satVZ[k], true, StateFrame::kTurned);
    } else {
      const double M = Normalize360(m.M + n * dt);
      ElementsToState(bodyMass[p] + r.mass, a, e, i, node, peri, SolveKepler(M, e), s.satX[k], s.satY[k],
                      s.satZ[k], s.satVX[k], s.satVY[k], s.satVZ[k], true, StateFrame::kTurned);
    }
  }
  if (p == kJupiter && precise.precisePlanets) PlaceGalileanMoons(jd);
  // Velocities half a kick back, as the step expects, once every member stands in its place.
  for (int k = 1; k <= count; ++k) StaggerSatelliteVelocity(p, k);
  satelliteSystems.satelliteSystemPlanet = static_cast<uint8_t>(p);
}
