// The exact two-body drift about the Sun: a body carried along its Kepler orbit for a time,
// in universal variables, so one routine serves ellipses, parabolas and hyperbolas alike.
// The exact-orbit mode (--exact-orbits) moves the planets and the minor bodies this way
// between the kicks of the other pulls (a Wisdom-Holman split).
#pragma once

struct KeplerState {
  double x[3];
  double v[3];
};

// Carries (x, v) for time dt about a centre of gravitational parameter mu (units of x^3/t^2).
// The result depends on the state alone (no guess is kept from step to step), so that a run
// and its resumed copy agree to the bit. False, and nothing changed, when there is no root (a
// state at the centre, or not finite).
bool KeplerDrift(double mu, double dt, KeplerState& s);
// The centre's parameter with the powers the drift uses, formed once for many drifts.
struct KeplerCentre {
  double mu, rootMu, inverseMu, inverseRootMu;
};
KeplerCentre KeplerCentreOf(double mu);
// The same with the start's distance r0 and its inverse known; answers the end's inverse distance.
bool KeplerDrift(const KeplerCentre& centre, double dt, double r0, double inverseR0, KeplerState& s,
                 double& inverseR1);
bool KeplerDrift(const KeplerCentre& centre, double dt, KeplerState& s);

// Stumpff's functions c2(z) = (1 - cos sqrt z) / z and c3(z) = (sqrt z - sin sqrt z) / sqrt z^3,
// continued to z <= 0.
void Stumpff(double z, double& c2, double& c3);
