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

// Bodies drifted side by side for one time about one centre (the exact-orbit step's planets,
// whose drifts are independent), in lanes the compiler can take two or more at a time. A lane's
// result is a function of its own input alone, whatever the other lanes hold and wherever it
// sits among them. One correction of a fourth-order guess and the
// universal functions carried to its root by their Taylor series serve steps short against the
// orbit; a longer step, or a state with no root, goes through KeplerDrift above.
template <int N>
struct KeplerLanes {
  double x[3][N], v[3][N];         // in
  double r0[N], inverseR0[N];      // in: the distance from the centre and its inverse
  double xEnd[3][N], vEnd[3][N];   // out
  double inverseR1[N];             // out: the end's inverse distance
  bool ok[N];                      // out: false where there is no root (that lane's end unset)
};
constexpr int kDriftLanes = 10;    // the nine planets, in an even count of lanes
template <int N>
void KeplerDrifts(const KeplerCentre& centre, double dt, KeplerLanes<N>& lanes);
extern template void KeplerDrifts<kDriftLanes>(const KeplerCentre&, double, KeplerLanes<kDriftLanes>&);

// Stumpff's functions c2(z) = (1 - cos sqrt z) / z and c3(z) = (sqrt z - sin sqrt z) / sqrt z^3,
// continued to z <= 0.
void Stumpff(double z, double& c2, double& c3);
