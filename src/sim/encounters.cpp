#include "sim/encounters.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "astro/calendar.h"
#include "astro/elements.h"
#include "sim/carry.h"
#include "sim/integration.h"
#include "sim/pace.h"
#include "state/state.h"

int EncounterSubSteps(float ratio) {
  const double n = std::min<double>(state.maxSubSteps, 20.0 * static_cast<double>(ratio) + 2.0);
  return static_cast<int>(std::nearbyint(n));
}

std::string CollisionText() {
  char text[48];
  std::snprintf(text, sizeof text, "COLLISION:%u-%u-%d", static_cast<unsigned>(state.month),
                static_cast<unsigned>(state.day), state.baseYear + state.yearOffset);
  return text;
}

std::string EncounterDistanceText(double d2, int j) {
  char text[32];
  std::snprintf(text, sizeof text, "%4.0f ", std::sqrt(d2) / static_cast<double>(bodyRadius[j]));
  return text;
}

EncounterReport CloseEncounter(int i, int j, float ratio, double d2, double px, double py, double pz,
                               double pvx, double pvy, double pvz) {
  SimulationState& s = state;
  const int n = EncounterSubSteps(ratio);
  EncounterReport report;
  report.planet = j;
  report.d2 = d2;
  report.distanceDue = n > 2;

  const long double gf = s.gravityFactor;
  const long double massSun = bodyMass[0], massPlanet = bodyMass[j];
  const long double radius = CollisionRadius(j);
  // Jupiter's oblateness pulls within the encounter: its pole in the frame of the state.
  double pole[3] = {0.0, 0.0, 1.0};
  const bool oblate = j == kJupiter;
  if (oblate) {
    const double now = CurrentJulianDay();
    JupiterPoleJ2000(pole);
    J2000ToDate(now, pole);
    TurnToViewFrame(pole);
  }
  long double lastDistance = -1.0L;
  long double Px = px, Py = py, Pz = pz, PVx = pvx, PVy = pvy, PVz = pvz;
  long double x = s.minorX[i], y = s.minorY[i], z = s.minorZ[i];
  long double vx = s.minorVX[i], vy = s.minorVY[i], vz = s.minorVZ[i];
  // The stored velocities lag by a quarter step for the Sun's pull and half a step for the
  // planet's (a kick once a step); the sub-steps want 1/(2n) of a step for both. Shifted in
  // on entry and back on exit, the step stays second order and the planet copy keeps its orbit.
  const long double toSub = 0.25L - 0.5L / n, planetToSub = 0.5L - 0.5L / n;
  auto shift = [&](long double sign) {
    const long double dx = Px - x, dy = Py - y, dz = Pz - z;
    const long double dd2 = dx * dx + dy * dy + dz * dz;
    const long double r2 = x * x + y * y + z * z;
    const long double P2 = Px * Px + Py * Py + Pz * Pz;
    if (dd2 == 0.0L || r2 == 0.0L || P2 == 0.0L) return;
    const long double aP = sign * planetToSub * gf * massPlanet / (dd2 * std::sqrt(dd2));
    const long double aS = sign * toSub * gf * massSun / (r2 * std::sqrt(r2));
    const long double aSP = sign * toSub * gf * massSun / (P2 * std::sqrt(P2));
    vx += dx * aP - x * aS;
    vy += dy * aP - y * aS;
    vz += dz * aP - z * aS;
    PVx -= Px * aSP;
    PVy -= Py * aSP;
    PVz -= Pz * aSP;
  };
  shift(1.0L);
  for (int k = 1; k <= n; ++k) {
    const long double dx = Px - x, dy = Py - y, dz = Pz - z;
    const long double dd2 = dx * dx + dy * dy + dz * dz;
    const long double r2 = x * x + y * y + z * z;
    const long double P2 = Px * Px + Py * Py + Pz * Pz;
    const long double distance = std::sqrt(dd2);
    if (dd2 <= radius * radius) {
      s.minorOn[i] = false;
      report.collision = true;
      // The instant the distance fell through the radius, between this sub-step and the last.
      const long double part =
          k == 1 || lastDistance <= distance ? 0.0L : (lastDistance - radius) / (lastDistance - distance);
      const double ofStep = k == 1 ? 0.0 : static_cast<double>((k - 2 + part) / n);
      const double stepDays = std::fabs(static_cast<double>(s.stepSize)) * 100.0 / 24.0;
      const double direction = s.stepSize < 0.0f ? -1.0 : 1.0;
      s.minorCollisionJd[i] = CollisionUniversalTime(CurrentJulianDay() + direction * ofStep * stepDays);
      s.minorCollisionPlanet[i] = static_cast<uint8_t>(j);
      break;
    }
    lastDistance = distance;
    if (r2 == 0.0L || P2 == 0.0L) {
      // The body or the planet copy at the Sun's centre: nothing more can be computed.
      s.minorOn[i] = false;
      break;
    }
    const long double aP = gf * massPlanet / (dd2 * std::sqrt(dd2)) / n;
    const long double aS = gf * massSun / (r2 * std::sqrt(r2)) / n;
    vx += dx * aP;
    vy += dy * aP;
    vz += dz * aP;
    if (oblate) {
      const double r[3] = {static_cast<double>(-dx), static_cast<double>(-dy), static_cast<double>(-dz)};
      double j2[3];
      OblatenessPull(j, r, pole, j2);
      const long double f = gf * massPlanet / n;
      vx += f * j2[0];
      vy += f * j2[1];
      vz += f * j2[2];
    }
    vx -= x * aS;
    vy -= y * aS;
    vz -= z * aS;
    x += vx / n;
    y += vy / n;
    z += vz / n;
    const long double aSP = gf * massSun / (P2 * std::sqrt(P2)) / n;
    PVx -= Px * aSP;
    PVy -= Py * aSP;
    PVz -= Pz * aSP;
    Px += PVx / n;
    Py += PVy / n;
    Pz += PVz / n;
  }
  shift(-1.0L);
  StoreMinorBody(i, x, y, z, vx, vy, vz);
  return report;
}
