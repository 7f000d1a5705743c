#include "sim/integration.h"

#include <bit>
#include <cmath>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "state/state.h"
#include "sim/encounters.h"
#include "sim/kepler_drift.h"

Integrator integrator;

namespace {

constexpr long double kNearSun = 1.2L;          // 10^6 km: sunGrazer distance
constexpr float kEncounterRatio = 0.01f;        // planet pull / Sun pull handed to CloseEncounter
constexpr float kNeglectRatio = 1e-6f;          // at or below: the planet is ignored

// Square root of a sum of squares, which is never negative: the bare instruction, without the
// library's error path, whose call would force every x87 register out to memory.
inline long double SqrtL(long double v) {
#if (defined(__x86_64__) || defined(__i386__)) && defined(__GNUC__)
  asm("fsqrt" : "+t"(v));
  return v;
#else
  return std::sqrt(v);
#endif
}
inline double SqrtD(double v) {
#if defined(__x86_64__) && defined(__GNUC__)
  asm("sqrtsd %1, %0" : "=x"(v) : "x"(v));
  return v;
#else
  return std::sqrt(v);
#endif
}

// Square roots of lanes of sums of squares, two at a time where the processor has the
// instruction (the same correctly rounded root as one at a time).
template <int N>
inline void SqrtsD(const double (&v)[N], double (&root)[N]) {
  int l = 0;
#if defined(__SSE2__)
  for (; l + 1 < N; l += 2) _mm_storeu_pd(&root[l], _mm_sqrt_pd(_mm_loadu_pd(&v[l])));
#endif
  for (; l < N; ++l) root[l] = SqrtD(v[l]);
}

// Planet mass / Sun mass: the pull ratio at equal distances.
constexpr long double MassToSun(int j) {
  return static_cast<long double>(bodyMass[j]) / static_cast<long double>(bodyMass[0]);
}
constexpr long double kMassToSun[10] = {0,           MassToSun(1), MassToSun(2), MassToSun(3), MassToSun(4),
                                        MassToSun(5), MassToSun(6), MassToSun(7), MassToSun(8), MassToSun(9)};
constexpr double kMassToSunD[10] = {0,
                                    static_cast<double>(kMassToSun[1]), static_cast<double>(kMassToSun[2]),
                                    static_cast<double>(kMassToSun[3]), static_cast<double>(kMassToSun[4]),
                                    static_cast<double>(kMassToSun[5]), static_cast<double>(kMassToSun[6]),
                                    static_cast<double>(kMassToSun[7]), static_cast<double>(kMassToSun[8]),
                                    static_cast<double>(kMassToSun[9])};

// An extended value held in two doubles, exactly: the high part's rounding error fits the low
// part. 80-bit stores and loads cost several times a double's.
struct Split {
  double hi, lo;
};
inline Split ToSplit(long double v) {
  const double hi = static_cast<double>(v);
  return {hi, static_cast<double>(v - hi)};
}
inline long double FromSplit(const Split& v) { return static_cast<long double>(v.hi) + v.lo; }

// gravityFactor times the masses, formed again only when the pace (and so gravityFactor) changes.
// The products are those the step would form itself, in the same order.
struct Pulls {
  double gravity = 0.0;
  long double sun = 0.0L;       // gravityFactor * mass of the Sun
  long double halfSun = 0.0L;   // the same for half a step
  Split halfSunSplit{};         // halfSun in two doubles: two cheap loads for one 80-bit load
  long double planet[10]{};     // gravityFactor * mass of planet j
  double planetD[10]{};         // the same in double, for the small pulls on minor bodies
  KeplerCentre sunCentre{};     // the Sun's for the exact drift
};
Pulls pulls;

// A planet's place at the start of its step and the pass (timeTicks) of it: its satellites
// are stepped after it in the same pass and are pulled with it where its step began.
struct StepStart {
  double x, y, z;
  int32_t pass;
};
StepStart stepStarts[10];

const Pulls& PullsNow() {
  const double g = state.gravityFactor;
  if (g != pulls.gravity) {
    pulls.gravity = g;
    pulls.sun = g * static_cast<long double>(bodyMass[0]);
    pulls.halfSun = pulls.sun * 0.5L;
    pulls.halfSunSplit = ToSplit(pulls.halfSun);
    pulls.sunCentre = KeplerCentreOf(static_cast<double>(pulls.sun));
    for (int j = 1; j <= kPlanetCount; ++j) {
      pulls.planet[j] = g * static_cast<long double>(bodyMass[j]);
      pulls.planetD[j] = static_cast<double>(pulls.planet[j]);
    }
  }
  return pulls;
}

}  // namespace

long double SolarFactor(long double x, long double y, long double z) {
  const long double r2 = x * x + y * y + z * z;
  return PullsNow().halfSun / r2 / SqrtL(r2);
}

void HalfStep(long double a, long double& x, long double& y, long double& z,
              long double& vx, long double& vy, long double& vz) {
  vx -= x * a;
  vy -= y * a;
  vz -= z * a;
  x += vx / 2.0L;
  y += vy / 2.0L;
  z += vz / 2.0L;
}

namespace {

// Planet i's velocity after the pull of its partner j (Jupiter and Saturn), at j's current place.
__attribute__((noinline)) void PartnerKick(int i, Split (&v)[3]) {
  const SimulationState& s = state;
  const int j = i == kJupiter ? kSaturn : kJupiter;
  const long double x = s.planetX[i], y = s.planetY[i], z = s.planetZ[i];
  const long double dx = s.planetX[j] - x, dy = s.planetY[j] - y, dz = s.planetZ[j] - z;
  const long double d2 = dx * dx + dy * dy + dz * dz;
  long double vx = s.planetVX[i], vy = s.planetVY[i], vz = s.planetVZ[i];
  if (d2 > 0.0L) {
    const long double f = pulls.planet[j] / d2 / SqrtL(d2);
    vx += dx * f;
    vy += dy * f;
    vz += dz * f;
  }
  v[0] = ToSplit(vx);
  v[1] = ToSplit(vy);
  v[2] = ToSplit(vz);
}

}  // namespace

namespace {

// Each planet's state at the start of its step in this pass. In the exact mode Saturn, stepped
// after Jupiter, and the minor bodies, stepped after every planet, are kicked from there, so
// that every kick is taken at one instant and a reversal retraces the steps; in both modes a
// close encounter starts its copy of the planet there, at the instant the body starts from. A
// pass steps the planets in index order: a planet stepped at or below the last one begins the
// next pass.
struct PlanetStart {
  double x, y, z, vx, vy, vz;
  int32_t pass;
  bool kept;
};
PlanetStart planetStarts[10]{};
int lastSteppedPlanet = 0;

void KeepPlanetStart(int i) {
  const SimulationState& s = state;
  if (i <= lastSteppedPlanet)
    for (PlanetStart& e : planetStarts) e.kept = false;
  lastSteppedPlanet = i;
  planetStarts[i] = {s.planetX[i], s.planetY[i], s.planetZ[i], s.planetVX[i], s.planetVY[i], s.planetVZ[i],
                     s.timeTicks, true};
}

bool SteppedThisPass(int j) { return planetStarts[j].kept && planetStarts[j].pass == state.timeTicks; }

// Planet j where its step of this pass began (where it is, when not stepped yet).
void ExactStartOf(int j, double& x, double& y, double& z) {
  const SimulationState& s = state;
  const PlanetStart& e = planetStarts[j];
  const bool stepped = SteppedThisPass(j);
  x = stepped ? e.x : s.planetX[j];
  y = stepped ? e.y : s.planetY[j];
  z = stepped ? e.z : s.planetZ[j];
}


// The exact step keeps the stored velocity's stagger (StaggerPlanetVelocity): stored = w - A/4,
// with w the velocity between the kick and the drift and A the Sun's pull per step. So a pace
// change, a resume file and the default step all read the same state.

// Bodies to kick and drift side by side, and each one's Sun pull per unit distance at its start.
template <int N>
struct KickDriftLanes {
  KeplerLanes<N> k;
  double kick[3][N];
  double sunPerDistance[N];
};

// Kicks, then the Kepler drift of one step, the stored stagger in and out, in every lane; the end
// in k.xEnd, k.vEnd, and k.ok false (the end unset) where the body cannot be carried (at the
// Sun's centre).
template <int N>
void ExactKickDrifts(KickDriftLanes<N>& b) {
  const KeplerCentre& sun = pulls.sunCentre;
  KeplerLanes<N>& k = b.k;
  double r2[N];
  for (int l = 0; l < N; ++l) r2[l] = k.x[0][l] * k.x[0][l] + k.x[1][l] * k.x[1][l] + k.x[2][l] * k.x[2][l];
  SqrtsD(r2, k.r0);
  for (int l = 0; l < N; ++l) {
    const double inverseR0 = 1.0 / k.r0[l];
    k.inverseR0[l] = inverseR0;
    b.sunPerDistance[l] = sun.mu * inverseR0 * inverseR0 * inverseR0;
    const double in = 0.25 * b.sunPerDistance[l];
    for (int c = 0; c < 3; ++c) k.v[c][l] = k.v[c][l] - k.x[c][l] * in + b.kick[c][l];
  }
  KeplerDrifts(sun, 1.0, k);
  for (int l = 0; l < N; ++l) {
    const double out = 0.25 * sun.mu * k.inverseR1[l] * k.inverseR1[l] * k.inverseR1[l];
    for (int c = 0; c < 3; ++c) k.vEnd[c][l] = k.vEnd[c][l] + k.xEnd[c][l] * out;
  }
}

// One body's kick and drift (a minor body's), the stored stagger in and out. False when the body
// cannot be carried (at the Sun's centre). Answers the Sun's pull per unit distance at the start
// in sunPerDistance. Alone, a body is drifted by KeplerDrift, whose short steps take no
// correction: one lane of the planets' drift would cost it more. Out of line: inlined, it slows
// the minor bodies' default step, which shares their routine, by 40 %.
__attribute__((noinline)) bool ExactKickDrift(double& x, double& y, double& z, double& vx, double& vy, double& vz,
                                              double kx, double ky, double kz, double& sunPerDistance) {
  const KeplerCentre& sun = pulls.sunCentre;
  const double r0 = SqrtD(x * x + y * y + z * z), inverseR0 = 1.0 / r0;
  sunPerDistance = sun.mu * inverseR0 * inverseR0 * inverseR0;
  const double in = 0.25 * sunPerDistance;
  KeplerState k{{x, y, z}, {vx - x * in + kx, vy - y * in + ky, vz - z * in + kz}};
  double inverseR1;
  if (!KeplerDrift(sun, 1.0, r0, inverseR0, k, inverseR1)) return false;
  const double out = 0.25 * sun.mu * inverseR1 * inverseR1 * inverseR1;
  x = k.x[0];
  y = k.x[1];
  z = k.x[2];
  vx = k.v[0] + k.x[0] * out;
  vy = k.v[1] + k.x[1] * out;
  vz = k.v[2] + k.x[2] * out;
  return true;
}

// Jupiter's pull on Saturn or Saturn's on Jupiter (i one of them, at x, y, z) for one step, with
// the partner where its step of this pass began.
void PartnerKickExact(int i, double x, double y, double z, double (&k)[3]) {
  const int j = i == kJupiter ? kSaturn : kJupiter;
  double px, py, pz;
  ExactStartOf(j, px, py, pz);
  const double dx = px - x, dy = py - y, dz = pz - z;
  const double d2 = dx * dx + dy * dy + dz * dz;
  k[0] = k[1] = k[2] = 0.0;
  if (d2 > 0.0) {
    const double f = pulls.planetD[j] / (d2 * SqrtD(d2));
    k[0] = dx * f, k[1] = dy * f, k[2] = dz * f;
  }
}

// The exact steps of a pass's planets, taken side by side when the first of them is stepped
// (their drifts are independent, and every kick is taken at the pass's start), with what each
// was computed from. A planet whose state, and partner's start, are still those takes its
// lane's result: what its own step would give, to the bit. Otherwise the lanes are taken again.
struct ExactPlanets {
  double gravity = 0.0;
  bool kept[10]{};
  double from[10][9]{};  // the planet's x, y, z, vx, vy, vz and its partner's start
  double to[10][6]{};
  double sunPerDistance[10]{};
  bool ok[10]{};
};
ExactPlanets exactPlanets;

void PlanetStepInput(int i, double (&in)[9]) {
  const SimulationState& s = state;
  in[0] = s.planetX[i], in[1] = s.planetY[i], in[2] = s.planetZ[i];
  in[3] = s.planetVX[i], in[4] = s.planetVY[i], in[5] = s.planetVZ[i];
  in[6] = in[7] = in[8] = 0.0;
  if (i == kJupiter || i == kSaturn) ExactStartOf(i == kJupiter ? kSaturn : kJupiter, in[6], in[7], in[8]);
}

inline uint64_t BitsDiffer(double a, double b) { return std::bit_cast<uint64_t>(a) ^ std::bit_cast<uint64_t>(b); }

// Compared bit for bit (a signed zero or a NaN is not taken for another), read where they are:
// a copy made field by field and compared in wider loads would stall on the stores.
bool ExactPlanetKept(int i) {
  const SimulationState& s = state;
  const ExactPlanets& e = exactPlanets;
  if (!e.kept[i] || e.gravity != pulls.gravity) return false;
  const double(&f)[9] = e.from[i];
  uint64_t differ = BitsDiffer(s.planetX[i], f[0]) | BitsDiffer(s.planetY[i], f[1]) | BitsDiffer(s.planetZ[i], f[2]) |
                    BitsDiffer(s.planetVX[i], f[3]) | BitsDiffer(s.planetVY[i], f[4]) |
                    BitsDiffer(s.planetVZ[i], f[5]);
  if (i == kJupiter || i == kSaturn) {
    double px, py, pz;
    ExactStartOf(i == kJupiter ? kSaturn : kJupiter, px, py, pz);
    differ |= BitsDiffer(px, f[6]) | BitsDiffer(py, f[7]) | BitsDiffer(pz, f[8]);
  }
  return differ == 0;
}

// Planets first..9 side by side, each from where it is now (unless at the Sun's centre).
void StepExactPlanetsFrom(int first) {
  ExactPlanets& e = exactPlanets;
  KickDriftLanes<kDriftLanes> b;
  int lane[10], n = 0;
  e.gravity = pulls.gravity;
  for (int i = 1; i <= kPlanetCount; ++i) e.kept[i] = false;
  for (int i = first; i <= kPlanetCount; ++i) {
    double(&in)[9] = e.from[i];
    PlanetStepInput(i, in);
    if (in[0] == 0.0 && in[1] == 0.0 && in[2] == 0.0) continue;
    e.kept[i] = true;
    double kick[3] = {0.0, 0.0, 0.0};
    if (i == kJupiter || i == kSaturn) PartnerKickExact(i, in[0], in[1], in[2], kick);
    for (int c = 0; c < 3; ++c) {
      b.k.x[c][n] = in[c];
      b.k.v[c][n] = in[3 + c];
      b.kick[c][n] = kick[c];
    }
    lane[n++] = i;
  }
  if (n == 0) return;
  // The lanes left over carry a copy of the first: finite, and thrown away.
  for (int l = n; l < kDriftLanes; ++l)
    for (int c = 0; c < 3; ++c) {
      b.k.x[c][l] = b.k.x[c][0];
      b.k.v[c][l] = b.k.v[c][0];
      b.kick[c][l] = b.kick[c][0];
    }
  ExactKickDrifts(b);
  for (int l = 0; l < n; ++l) {
    const int i = lane[l];
    for (int c = 0; c < 3; ++c) {
      e.to[i][c] = b.k.xEnd[c][l];
      e.to[i][3 + c] = b.k.vEnd[c][l];
    }
    e.sunPerDistance[i] = b.sunPerDistance[l];
    e.ok[i] = b.k.ok[l];
  }
}

void StepPlanetExact(int i) {
  SimulationState& s = state;
  PullsNow();
  if (s.planetX[i] == 0.0 && s.planetY[i] == 0.0 && s.planetZ[i] == 0.0) {
    s.planetOn[i] = false;
    return;
  }
  KeepPlanetStart(i);
  if (!ExactPlanetKept(i)) StepExactPlanetsFrom(i);
  const ExactPlanets& e = exactPlanets;
  // sunPull at the start, for the Moon, as the kick-drift step leaves it.
  s.sunPull = e.sunPerDistance[i];
  if (!e.ok[i]) {
    s.planetOn[i] = false;
    return;
  }
  s.planetX[i] = e.to[i][0], s.planetY[i] = e.to[i][1], s.planetZ[i] = e.to[i][2];
  s.planetVX[i] = e.to[i][3], s.planetVY[i] = e.to[i][4], s.planetVZ[i] = e.to[i][5];
}

}  // namespace

void StepPlanet(int i) {
  if (integrator.exactOrbits) {
    StepPlanetExact(i);
    return;
  }
  KeepPlanetStart(i);
  SimulationState& s = state;
  const Pulls& g = PullsNow();
  // The start state is double: it is read again from the arrays rather than held in the
  // x87 registers, which cannot hold a whole step and spill at 80 bits.
  const double* const px = &s.planetX[i];
  const double* const py = &s.planetY[i];
  const double* const pz = &s.planetZ[i];
  // First, as a call leaves no x87 register live.
  Split partner[3];
  const bool pair = i == kJupiter || i == kSaturn;
  if (pair) PartnerKick(i, partner);
  const long double r2Start = static_cast<long double>(*px) * *px +
                              static_cast<long double>(*py) * *py + static_cast<long double>(*pz) * *pz;
  if (r2Start == 0.0L) {
    // At the Sun's centre nothing can be computed: the planet is out of the simulation.
    s.planetOn[i] = false;
    return;
  }
  const long double f = FromSplit(g.halfSunSplit) / r2Start / SqrtL(r2Start);
  s.sunPull = 2.0L * f;
  long double vx, vy, vz;
  if (pair) {
    vx = FromSplit(partner[0]) - *px * f;
    vy = FromSplit(partner[1]) - *py * f;
    vz = FromSplit(partner[2]) - *pz * f;
  } else {
    vx = s.planetVX[i] - *px * f;
    vy = s.planetVY[i] - *py * f;
    vz = s.planetVZ[i] - *pz * f;
  }
  long double x = *px + vx * 0.5L, y = *py + vy * 0.5L, z = *pz + vz * 0.5L;
  const long double r2 = x * x + y * y + z * z;
  if (r2 == 0.0L) {
    s.planetOn[i] = false;
    return;
  }
  const long double a = FromSplit(g.halfSunSplit) / r2 / SqrtL(r2);
  vx -= x * a;
  vy -= y * a;
  vz -= z * a;
  s.planetX[i] = x + vx * 0.5L;
  s.planetY[i] = y + vy * 0.5L;
  s.planetZ[i] = z + vz * 0.5L;
  s.planetVX[i] = vx;
  s.planetVY[i] = vy;
  s.planetVZ[i] = vz;
}

bool PerihelionPassed(int i, float r2) {
  SimulationState& s = state;
  const bool passed = s.minorLastR2[i] < r2 && s.minorLastR2[i] < s.minorPrevR2[i] &&
                      integrator.minorActiveCount >= 1 && integrator.minorActiveCount <= 5;
  if (r2 != s.minorLastR2[i]) {
    s.minorPrevR2[i] = s.minorLastR2[i];
    s.minorLastR2[i] = r2;
  }
  return passed;
}

namespace {

// The pulls of the planets at (px, py, pz) on a minor body at (x0, y0, z0), r2 its squared
// distance from the Sun: the kicks summed, and the planet whose pull calls for an encounter.
inline void PlanetKicks(const double* px, const double* py, const double* pz, double x0, double y0, double z0,
                        float r2, double& kx, double& ky, double& kz, int& encounter, double& encounterD2) {
  const SimulationState& s = state;
  const double r2d = r2;
  for (int j = 1; j <= kPlanetCount; ++j) {
    if (!s.planetOn[j]) continue;
    const double dx = px[j] - x0, dy = py[j] - y0, dz = pz[j] - z0;
    const double d2 = dx * dx + dy * dy + dz * dz;
    const double pull = kMassToSunD[j] * r2d;  // ratio * d2
    if (pull > static_cast<double>(kEncounterRatio) * d2) {
      encounter = j;  // a later planet replaces an earlier one
      encounterD2 = d2;
    } else if (pull > static_cast<double>(kNeglectRatio) * d2) {
      const double k = pulls.planetD[j] / (d2 * SqrtD(d2));
      kx += dx * k;
      ky += dy * k;
      kz += dz * k;
    }
  }
}

}  // namespace

MinorStep StepMinorBody(int i) {
  SimulationState& s = state;
  MinorStep step;
  const Pulls& g = PullsNow();
  // The start position is double: read again from the arrays after the calls below, which
  // leave no x87 register live.
  const double x0 = s.minorX[i], y0 = s.minorY[i], z0 = s.minorZ[i];
  const float r2 = static_cast<float>(static_cast<long double>(x0) * x0 + static_cast<long double>(y0) * y0 +
                                      static_cast<long double>(z0) * z0);
  step.perihelion = PerihelionPassed(i, r2);
  if (r2 == 0.0f) {
    // Fallen into the Sun's centre.
    s.sunGrazer = static_cast<uint8_t>(i);
    s.minorOn[i] = false;
    return step;
  }
  const long double r = SqrtL(static_cast<long double>(r2));
  step.r = static_cast<double>(r);
  s.sunGrazer = r < kNearSun ? static_cast<uint8_t>(i) : 0;
  // The Sun's pull per unit distance; the planets' pulls are weighed against it without it.
  const long double sunPerDistance = g.sun / r2 / r;

  // Each planet's pull here is at most 1% of the Sun's, and the Sun's kick a small part of the
  // velocity: summed in double, their rounding error is a few 1e-18 of the velocity at most,
  // far under the double state's own rounding, and the sums run beside the extended Sun step
  // instead of spilling it. A planet's pull relative to the Sun's is (mass ratio) r2 / d2:
  // compared without dividing.
  double kx = 0.0, ky = 0.0, kz = 0.0;
  int encounter = 0;
  double encounterD2 = 0.0;
  // The exact mode kicks from where the planets began this pass, the default step from where
  // they are: two loops, so that the default one keeps its cost.
  if (integrator.exactOrbits) {
    double px[10], py[10], pz[10];
    for (int j = 1; j <= kPlanetCount; ++j) ExactStartOf(j, px[j], py[j], pz[j]);
    PlanetKicks(px, py, pz, x0, y0, z0, r2, kx, ky, kz, encounter, encounterD2);
  } else {
    PlanetKicks(s.planetX, s.planetY, s.planetZ, x0, y0, z0, r2, kx, ky, kz, encounter, encounterD2);
  }
  long double vx = s.minorVX[i] + static_cast<long double>(kx);
  long double vy = s.minorVY[i] + static_cast<long double>(ky);
  long double vz = s.minorVZ[i] + static_cast<long double>(kz);
  if (encounter > 0) {
    s.minorVX[i] = vx;
    s.minorVY[i] = vy;
    s.minorVZ[i] = vz;
    const int j = encounter;
    // The ratio itself, a single as the encounter takes it; at the centre, beyond any bound.
    const float encounterRatio =
        encounterD2 > 0.0 ? static_cast<float>(kMassToSun[j] * r2 / encounterD2) : 1e30f;
    // The planet copy starts where the planet was when this pass began, at the body's instant.
    const PlanetStart p = SteppedThisPass(j) ? planetStarts[j]
                                             : PlanetStart{s.planetX[j], s.planetY[j], s.planetZ[j], s.planetVX[j],
                                                           s.planetVY[j], s.planetVZ[j], 0, false};
    step.encounter = CloseEncounter(i, j, encounterRatio, encounterD2, p.x, p.y, p.z, p.vx, p.vy, p.vz);
    return step;
  }
  if (integrator.exactOrbits) {
    double sunPerDistanceHere;
    if (!ExactKickDrift(s.minorX[i], s.minorY[i], s.minorZ[i], s.minorVX[i], s.minorVY[i], s.minorVZ[i], kx, ky, kz,
                        sunPerDistanceHere))
      s.minorOn[i] = false;
    return step;
  }
  long double x = s.minorX[i], y = s.minorY[i], z = s.minorZ[i];
  HalfStep(sunPerDistance * 0.5L, x, y, z, vx, vy, vz);
  const long double r2Mid = x * x + y * y + z * z;
  if (r2Mid == 0.0L) {
    s.minorOn[i] = false;
    return step;
  }
  HalfStep(g.halfSun / r2Mid / SqrtL(r2Mid), x, y, z, vx, vy, vz);
  StoreMinorBody(i, x, y, z, vx, vy, vz);
  return step;
}

void StoreMinorBody(int i, long double x, long double y, long double z, long double vx,
                    long double vy, long double vz) {
  SimulationState& s = state;
  s.minorX[i] = x;
  s.minorY[i] = y;
  s.minorZ[i] = z;
  s.minorVX[i] = vx;
  s.minorVY[i] = vy;
  s.minorVZ[i] = vz;
}

void KeepStepStart(int i) {
  const SimulationState& s = state;
  stepStarts[i] = {s.planetX[i], s.planetY[i], s.planetZ[i], s.timeTicks};
}

void PlanetAtStepStart(int p, double (&at)[3]) {
  const SimulationState& s = state;
  const StepStart& e = stepStarts[p];
  // Steps and the tick counter alternate: a start of an earlier pass is not this one's.
  const bool stepped = e.pass == s.timeTicks;
  at[0] = stepped ? e.x : s.planetX[p];
  at[1] = stepped ? e.y : s.planetY[p];
  at[2] = stepped ? e.z : s.planetZ[p];
}

int SatelliteSystemSize(int p) {
  if (p < 1 || p > kPlanetCount) return 0;
  return satelliteCount[p] + (state.attachedBody > 0 ? 1 : 0);
}

void StepSatellite(int p, int k) {
  SimulationState& s = state;
  const long double sx = s.satX[k], sy = s.satY[k], sz = s.satZ[k];
  // Satellites are stepped after their planet: pulled with it where its step began, as
  // sunPull is, satellite and planet are taken at one instant (else the tide is a step late
  // and a reversal does not retrace).
  double at[3];
  PlanetAtStepStart(p, at);
  const long double px = at[0], py = at[1], pz = at[2];
  const long double hx = px + sx, hy = py + sy, hz = pz + sz;
  const long double h2 = hx * hx + hy * hy + hz * hz;
  const long double s2 = sx * sx + sy * sy + sz * sz;
  if (h2 == 0.0L || s2 == 0.0L) {
    // At the Sun's or the planet's centre: out of the simulation.
    s.satOn[k] = false;
    return;
  }
  const long double aS = PullsNow().sun / h2 / SqrtL(h2);
  const long double aP = pulls.planet[p] / s2 / SqrtL(s2);
  const long double tide = aS - static_cast<long double>(s.sunPull);
  long double vx = s.satVX[k] - (aP + aS) * sx - tide * px;
  long double vy = s.satVY[k] - (aP + aS) * sy - tide * py;
  long double vz = s.satVZ[k] - (aP + aS) * sz - tide * pz;
  if (s.viewMode == kSpaceTracking) {
    const int n = SatelliteSystemSize(p);
    for (int m = 1; m <= n; ++m) {
      if (m == k || !s.satOn[m] || !(s.satMass[m] > 0.0f)) continue;
      const long double dx = s.satX[m] - sx, dy = s.satY[m] - sy, dz = s.satZ[m] - sz;
      const long double d2 = dx * dx + dy * dy + dz * dz;
      if (d2 == 0.0L) continue;  // two members in one place pull nowhere
      const long double f = s.gravityFactor * static_cast<long double>(s.satMass[m]) / d2 / SqrtL(d2);
      vx += dx * f;
      vy += dy * f;
      vz += dz * f;
    }
  }
  s.satVX[k] = vx;
  s.satVY[k] = vy;
  s.satVZ[k] = vz;
  s.satX[k] = sx + vx;
  s.satY[k] = sy + vy;
  s.satZ[k] = sz + vz;
}

long double GravityFactorOf(float stepSize) {
  const long double step = 0.36L * stepSize;
  return step * step * 0.06672L;
}

namespace {

// The Sun's quarter-step part of a stagger offset at (x, y, z); false (and no offset) at the
// Sun's centre.
bool SunStaggerOffset(long double x, long double y, long double z, long double g, long double (&d)[3]) {
  const long double r2 = x * x + y * y + z * z;
  d[0] = d[1] = d[2] = 0.0L;
  if (r2 == 0.0L) return false;
  const long double sun = -g * bodyMass[0] / (r2 * SqrtL(r2)) / 4.0L;
  d[0] = x * sun;
  d[1] = y * sun;
  d[2] = z * sun;
  return true;
}

}  // namespace

void PlanetStaggerOffset(int i, long double g, long double (&d)[3]) {
  const SimulationState& s = state;
  const long double x = s.planetX[i], y = s.planetY[i], z = s.planetZ[i];
  if (!SunStaggerOffset(x, y, z, g, d)) return;
  if (i != kJupiter && i != kSaturn) return;
  const int j = i == kJupiter ? kSaturn : kJupiter;
  const long double dx = s.planetX[j] - x, dy = s.planetY[j] - y, dz = s.planetZ[j] - z;
  const long double d2 = dx * dx + dy * dy + dz * dz;
  if (d2 == 0.0L) return;
  const long double f = g * bodyMass[j] / (d2 * SqrtL(d2)) / 2.0L;
  d[0] += dx * f;
  d[1] += dy * f;
  d[2] += dz * f;
}

void MinorStaggerOffset(int i, long double g, long double (&d)[3]) {
  const SimulationState& s = state;
  const long double x = s.minorX[i], y = s.minorY[i], z = s.minorZ[i];
  const long double r2 = x * x + y * y + z * z;
  if (!SunStaggerOffset(x, y, z, g, d)) return;
  // The planets the step kicks once a step, an encounter planet among them: the encounter
  // converts to its own sub-steps and back.
  for (int j = 1; j <= kPlanetCount; ++j) {
    if (!s.planetOn[j]) continue;
    const long double dx = s.planetX[j] - x, dy = s.planetY[j] - y, dz = s.planetZ[j] - z;
    const long double d2 = dx * dx + dy * dy + dz * dz;
    if (d2 == 0.0L || !(kMassToSun[j] * r2 > static_cast<long double>(kNeglectRatio) * d2)) continue;
    const long double f = g * bodyMass[j] / (d2 * SqrtL(d2)) / 2.0L;
    d[0] += dx * f;
    d[1] += dy * f;
    d[2] += dz * f;
  }
}

void SatelliteStaggerOffset(int p, int k, long double g, long double (&d)[3]) {
  const SimulationState& s = state;
  d[0] = d[1] = d[2] = 0.0L;
  if (p < 1 || p > kPlanetCount) return;
  const long double sx = s.satX[k], sy = s.satY[k], sz = s.satZ[k];
  // Between passes: the planet where it is now.
  const long double px = s.planetX[p], py = s.planetY[p], pz = s.planetZ[p];
  const long double hx = px + sx, hy = py + sy, hz = pz + sz;
  const long double h2 = hx * hx + hy * hy + hz * hz;
  const long double s2 = sx * sx + sy * sy + sz * sz;
  const long double p2 = px * px + py * py + pz * pz;
  if (h2 == 0.0L || s2 == 0.0L || p2 == 0.0L) return;
  const long double aS = g * bodyMass[0] / (h2 * SqrtL(h2));
  const long double aP = g * bodyMass[p] / (s2 * SqrtL(s2));
  const long double tide = aS - g * bodyMass[0] / (p2 * SqrtL(p2));
  long double ax = -(aP + aS) * sx - tide * px;
  long double ay = -(aP + aS) * sy - tide * py;
  long double az = -(aP + aS) * sz - tide * pz;
  if (s.viewMode == kSpaceTracking && k >= 1) {
    const int n = SatelliteSystemSize(p);
    for (int m = 1; m <= n && m <= kSatelliteMax; ++m) {
      if (m == k || !s.satOn[m] || !(s.satMass[m] > 0.0f)) continue;
      const long double dx = s.satX[m] - sx, dy = s.satY[m] - sy, dz = s.satZ[m] - sz;
      const long double d2 = dx * dx + dy * dy + dz * dz;
      if (d2 == 0.0L) continue;
      const long double f = g * static_cast<long double>(s.satMass[m]) / (d2 * SqrtL(d2));
      ax += dx * f;
      ay += dy * f;
      az += dz * f;
    }
  }
  d[0] = ax / 2.0L;
  d[1] = ay / 2.0L;
  d[2] = az / 2.0L;
}

// Velocities from elements or positions are synchronised with the positions; the kick-drift
// step wants them staggered, else it is only first order and a reversal does not retrace.
void StaggerPlanetVelocity(int i) {
  SimulationState& s = state;
  long double d[3];
  PlanetStaggerOffset(i, GravityFactorOf(s.previousStepSize), d);
  s.planetVX[i] = s.planetVX[i] - d[0];
  s.planetVY[i] = s.planetVY[i] - d[1];
  s.planetVZ[i] = s.planetVZ[i] - d[2];
}

void StaggerMinorVelocity(int i) {
  SimulationState& s = state;
  long double d[3];
  MinorStaggerOffset(i, GravityFactorOf(s.previousStepSize), d);
  s.minorVX[i] = s.minorVX[i] - d[0];
  s.minorVY[i] = s.minorVY[i] - d[1];
  s.minorVZ[i] = s.minorVZ[i] - d[2];
}

void StaggerSatelliteVelocity(int p, int k) {
  SimulationState& s = state;
  long double d[3];
  SatelliteStaggerOffset(p, k, GravityFactorOf(s.previousStepSize), d);
  s.satVX[k] = s.satVX[k] - d[0];
  s.satVY[k] = s.satVY[k] - d[1];
  s.satVZ[k] = s.satVZ[k] - d[2];
}

void ResetStepCaches() {
  pulls = Pulls{};
  for (StepStart& s : stepStarts) s = StepStart{};
  for (PlanetStart& s : planetStarts) s = PlanetStart{};
  lastSteppedPlanet = 0;
  exactPlanets = ExactPlanets{};
}
