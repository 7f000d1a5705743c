#include "sim/carry.h"

#include <cmath>
#include <cstdlib>

#include "astro/elements.h"
#include "astro/precise_planets.h"
#include "astro/sidereal.h"
#include "sim/kepler_drift.h"
#include "state/angles.h"
#include "state/state.h"

namespace {

constexpr double kJupiterJ2 = 0.014736;
constexpr double kJupiterRadius = 0.071492;  // 10^6 km, equatorial at 1 bar
// Jupiter's north pole (IAU), right ascension and declination J2000.0, degrees.
constexpr double kJupiterPoleRa = 268.056595, kJupiterPoleDec = 64.495303;
constexpr double kObliquityJ2000 = 23.4392911;

// The planets' places come from Kepler orbits through their states at centres some days apart,
// two neighbouring ones blended: the theory costs tens of microseconds a planet, a drift a
// twentieth of one. The spacing keeps what the planet's own perturbations (the pull of its
// largest neighbour at its closest, against the Sun's) move it off the Kepler orbit over half
// the spacing below 1,000 km, and Jupiter's below 100 km: far below what a body's orbit feels,
// even one that falls into Jupiter.
constexpr double kCentreDays[10] = {0, 95.0, 69.0, 77.0, 51.0, 35.0, 60.0, 258.0, 740.0, 594.0};
// Centres kept per planet, enough for the longest step of the integration.
constexpr int kCentresKept = 64;

constexpr double kRelativeTolerance = 1e-12;
constexpr double kPositionTolerance = 1e-7;   // 10^6 km: 0.1 km
constexpr double kVelocityTolerance = 1e-10;  // km/s
// A carry that needs more steps than this (a sungrazer's perihelia over centuries) gives up.
constexpr long kMaxSteps = 500000;

double Mu(int k) { return kGravity * static_cast<double>(bodyMass[k]); }

void RotateZ(double angleDeg, double v[3]) {
  const double a = angleDeg / kDegPerRad, c = std::cos(a), s = std::sin(a);
  const double x = v[0] * c - v[1] * s, y = v[0] * s + v[1] * c;
  v[0] = x;
  v[1] = y;
}

// The planets along the carry: a state at each centre, kept for the two centres around the
// instant asked for (the integration moves steadily one way).
struct PlanetTrack {
  double base = 0.0;  // Julian day of centre 0
  struct Centre {
    long index;
    bool valid;
    KeplerState s;
  };
  Centre centres[10][kCentresKept]{};  // centre n of planet k in slot n mod kCentresKept

  const KeplerState& At(int k, long n) {
    Centre& c = centres[k][((n % kCentresKept) + kCentresKept) % kCentresKept];
    if (!c.valid || c.index != n) {
      c.index = n;
      c.valid = true;
      PlanetStateJ2000(k, base + static_cast<double>(n) * kCentreDays[k], c.s.x, c.s.v);
    }
    return c.s;
  }

  void Place(int k, double jd, double out[3]) {
    const double spacing = kCentreDays[k];
    const double u = (jd - base) / spacing;
    const long n = static_cast<long>(std::floor(u));
    const double w = u - static_cast<double>(n);
    KeplerState a = At(k, n), b = At(k, n + 1);
    const KeplerCentre& sun = SunCentre();
    const bool fine = KeplerDrift(sun, w * spacing * kMegasecondsPerDay, a) &&
                      KeplerDrift(sun, (w - 1.0) * spacing * kMegasecondsPerDay, b);
    for (int c = 0; c < 3; ++c) out[c] = fine ? (1.0 - w) * a.x[c] + w * b.x[c] : a.x[c];
  }

  static const KeplerCentre& SunCentre() {
    static const KeplerCentre sun = KeplerCentreOf(Mu(0));
    return sun;
  }
};

struct Derivative {
  double dx[3], dv[3];
};

// The body's acceleration at jd: the Sun, the nine planets, Jupiter's oblateness, and the
// planets' pull on the Sun (the frame is the Sun's: a body far out moves about the centre of
// mass, round which the Sun swings by a thousandth of an au).
void Accelerate(PlanetTrack& track, const double pole[3], double jd, const double x[3], double a[3]) {
  const double r2 = x[0] * x[0] + x[1] * x[1] + x[2] * x[2];
  const double sun = -Mu(0) / (r2 * std::sqrt(r2));
  for (int c = 0; c < 3; ++c) a[c] = sun * x[c];
  for (int k = 1; k <= kPlanetCount; ++k) {
    double p[3];
    track.Place(k, jd, p);
    const double d[3] = {p[0] - x[0], p[1] - x[1], p[2] - x[2]};
    const double d2 = d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
    if (!(d2 > 0.0)) continue;
    const double f = Mu(k) / (d2 * std::sqrt(d2));
    const double p2 = p[0] * p[0] + p[1] * p[1] + p[2] * p[2];
    const double onSun = Mu(k) / (p2 * std::sqrt(p2));
    for (int c = 0; c < 3; ++c) a[c] += f * d[c] - onSun * p[c];
    if (k == kJupiter) {
      const double r[3] = {-d[0], -d[1], -d[2]};
      double j2[3];
      OblatenessPull(k, r, pole, j2);
      for (int c = 0; c < 3; ++c) a[c] += Mu(k) * j2[c];
    }
  }
}

Derivative Rate(PlanetTrack& track, const double pole[3], double jd, const CarryState& s) {
  Derivative d;
  for (int c = 0; c < 3; ++c) d.dx[c] = s.v[c];
  Accelerate(track, pole, jd, s.x, d.dv);
  return d;
}

// Dormand and Prince's 5(4) pair.
constexpr double kC[7] = {0.0, 1.0 / 5, 3.0 / 10, 4.0 / 5, 8.0 / 9, 1.0, 1.0};
constexpr double kA[7][6] = {
    {},
    {1.0 / 5},
    {3.0 / 40, 9.0 / 40},
    {44.0 / 45, -56.0 / 15, 32.0 / 9},
    {19372.0 / 6561, -25360.0 / 2187, 64448.0 / 6561, -212.0 / 729},
    {9017.0 / 3168, -355.0 / 33, 46732.0 / 5247, 49.0 / 176, -5103.0 / 18656},
    {35.0 / 384, 0.0, 500.0 / 1113, 125.0 / 192, -2187.0 / 6784, 11.0 / 84}};
// Fifth order less fourth order: the error estimate.
constexpr double kE[7] = {71.0 / 57600, 0.0, -71.0 / 16695, 71.0 / 1920, -17253.0 / 339200, 22.0 / 525, -1.0 / 40};

struct Trial {
  CarryState next;
  Derivative last;  // the rate at next (first same as last)
  double error;     // in units of the tolerance
};

// One step of h megaseconds from s at jd, k0 the rate at s.
Trial Attempt(PlanetTrack& track, const double pole[3], double jd, const CarryState& s, const Derivative& k0, double h) {
  Derivative k[7];
  k[0] = k0;
  CarryState stage;
  for (int i = 1; i < 7; ++i) {
    for (int c = 0; c < 3; ++c) {
      double sx = 0.0, sv = 0.0;
      for (int j = 0; j < i; ++j) {
        sx += kA[i][j] * k[j].dx[c];
        sv += kA[i][j] * k[j].dv[c];
      }
      stage.x[c] = s.x[c] + h * sx;
      stage.v[c] = s.v[c] + h * sv;
    }
    k[i] = Rate(track, pole, jd + kC[i] * h / kMegasecondsPerDay, stage);
  }
  Trial t{stage, k[6], 0.0};
  double worst = 0.0;
  for (int c = 0; c < 3; ++c) {
    double ex = 0.0, ev = 0.0;
    for (int j = 0; j < 7; ++j) {
      ex += kE[j] * k[j].dx[c];
      ev += kE[j] * k[j].dv[c];
    }
    const double sx = kPositionTolerance + kRelativeTolerance * std::fmax(std::fabs(s.x[c]), std::fabs(stage.x[c]));
    const double sv = kVelocityTolerance + kRelativeTolerance * std::fmax(std::fabs(s.v[c]), std::fabs(stage.v[c]));
    worst = std::fmax(worst, std::fmax(std::fabs(h * ex) / sx, std::fabs(h * ev) / sv));
  }
  t.error = std::isfinite(worst) ? worst : 1e300;
  return t;
}

// The planet body struck between s (outside every planet) and next, 0 = none.
int StruckPlanet(PlanetTrack& track, double jd, const CarryState& next) {
  for (int k = 1; k <= kPlanetCount; ++k) {
    double p[3];
    track.Place(k, jd, p);
    const double d2 = (p[0] - next.x[0]) * (p[0] - next.x[0]) + (p[1] - next.x[1]) * (p[1] - next.x[1]) +
                      (p[2] - next.x[2]) * (p[2] - next.x[2]);
    const double r = CollisionRadius(k);
    if (d2 <= r * r) return k;
  }
  return 0;
}

bool Finite(const CarryState& s) {
  double sum = 0.0;
  for (int c = 0; c < 3; ++c) sum += s.x[c] + s.v[c];
  return std::isfinite(sum);
}

}  // namespace

namespace {
double carryYearsLimit = 200.0;
}  // namespace

double CarryYearsLimit() { return carryYearsLimit; }
void SetCarryYearsLimit(double years) { carryYearsLimit = years; }

void PlanetStateJ2000(int k, double jd, double position[3], double velocity[3]) {
  if (precise.precisePlanets) {
    PrecisePlanetVectorJ2000(k, jd, position, velocity);
    return;
  }
  MeanPlanetStateAt(k, jd, position, velocity);
  DateToJ2000(jd, position);
  DateToJ2000(jd, velocity);
}

void J2000ToDate(double jd, double v[3]) {
  if (precise.precisePlanets) {
    EclipticJ2000ToDate(jd, v);
  } else {
    RotateZ(PrecessionSinceJ2000At(jd), v);
  }
}

void DateToJ2000(double jd, double v[3]) {
  if (precise.precisePlanets) {
    // The inverse of a rotation: its transpose, through the images of the axes.
    double ex[3] = {1, 0, 0}, ey[3] = {0, 1, 0}, ez[3] = {0, 0, 1};
    EclipticJ2000ToDate(jd, ex);
    EclipticJ2000ToDate(jd, ey);
    EclipticJ2000ToDate(jd, ez);
    const double x = ex[0] * v[0] + ex[1] * v[1] + ex[2] * v[2];
    const double y = ey[0] * v[0] + ey[1] * v[1] + ey[2] * v[2];
    const double z = ez[0] * v[0] + ez[1] * v[1] + ez[2] * v[2];
    v[0] = x, v[1] = y, v[2] = z;
  } else {
    RotateZ(-PrecessionSinceJ2000At(jd), v);
  }
}

void AnchorToHostPlanet(double epochJd, CarryState& s) {
  if (precise.precisePlanets) return;
  for (int k = 1; k <= kPlanetCount; ++k) {
    double truePlace[3], trueMotion[3];
    PrecisePlanetVectorJ2000(k, epochJd, truePlace, trueMotion);
    const double d[3] = {s.x[0] - truePlace[0], s.x[1] - truePlace[1], s.x[2] - truePlace[2]};
    const double distance = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    const double a = std::sqrt(truePlace[0] * truePlace[0] + truePlace[1] * truePlace[1] + truePlace[2] * truePlace[2]);
    // The Hill radius.
    const double hill = a * std::cbrt(static_cast<double>(bodyMass[k]) / (3.0 * static_cast<double>(bodyMass[0])));
    if (!(distance < hill)) continue;
    double meanPlace[3], meanMotion[3];
    PlanetStateJ2000(k, epochJd, meanPlace, meanMotion);
    for (int c = 0; c < 3; ++c) {
      s.x[c] += meanPlace[c] - truePlace[c];
      s.v[c] += meanMotion[c] - trueMotion[c];
    }
    return;
  }
}

double CollisionRadius(int j) {
  if (j == kJupiter) return kJupiterRadius;
  return j >= 1 && j <= kPlanetCount ? static_cast<double>(bodyRadius[j]) : 0.0;
}

void OblatenessPull(int j, const double r[3], const double pole[3], double out[3]) {
  out[0] = out[1] = out[2] = 0.0;
  if (j != kJupiter) return;
  const double r2 = r[0] * r[0] + r[1] * r[1] + r[2] * r[2];
  if (!(r2 > 0.0)) return;
  const double z = r[0] * pole[0] + r[1] * pole[1] + r[2] * pole[2];
  const double f = -1.5 * kJupiterJ2 * kJupiterRadius * kJupiterRadius / (r2 * r2 * std::sqrt(r2));
  const double radial = 1.0 - 5.0 * z * z / r2;
  for (int c = 0; c < 3; ++c) out[c] = f * (radial * r[c] + 2.0 * z * pole[c]);
}

void JupiterPoleJ2000(double pole[3]) {
  const double ra = kJupiterPoleRa / kDegPerRad, dec = kJupiterPoleDec / kDegPerRad;
  const double e = kObliquityJ2000 / kDegPerRad;
  const double x = std::cos(dec) * std::cos(ra), y = std::cos(dec) * std::sin(ra), z = std::sin(dec);
  pole[0] = x;
  pole[1] = y * std::cos(e) + z * std::sin(e);
  pole[2] = -y * std::sin(e) + z * std::cos(e);
}

CarryResult CarryBody(const CarryState& start, double fromJd, double toJd) {
  CarryResult result;
  result.end = start;
  PlanetTrack track;
  track.base = fromJd;
  double pole[3];
  JupiterPoleJ2000(pole);
  const double span = (toJd - fromJd) * kMegasecondsPerDay;
  const double direction = span < 0.0 ? -1.0 : 1.0;
  CarryState s = start;
  if (!Finite(s)) return result;
  double done = 0.0;  // megaseconds from fromJd
  Derivative k0 = Rate(track, pole, fromJd, s);
  // A first step of a thousandth of the time the body takes to cross its distance.
  const double r = std::sqrt(s.x[0] * s.x[0] + s.x[1] * s.x[1] + s.x[2] * s.x[2]);
  const double v = std::sqrt(s.v[0] * s.v[0] + s.v[1] * s.v[1] + s.v[2] * s.v[2]);
  double h = direction * std::fmin(std::fabs(span), 1e-3 * r / std::fmax(v, 1e-9));
  while (std::fabs(done) < std::fabs(span)) {
    if (++result.steps > kMaxSteps) return result;
    if (std::fabs(done + h) > std::fabs(span)) h = span - done;
    const double jd = fromJd + done / kMegasecondsPerDay;
    const Trial t = Attempt(track, pole, jd, s, k0, h);
    if (!(t.error <= 1.0)) {
      const double shrink = t.error >= 1e300 ? 0.1 : std::fmax(0.1, 0.9 * std::pow(t.error, -0.2));
      h *= shrink;
      if (!(std::fabs(h) > 1e-12)) return result;
      continue;
    }
    const double endJd = fromJd + (done + h) / kMegasecondsPerDay;
    if (const int k = StruckPlanet(track, endJd, t.next)) {
      // Halve the step down to the instant of striking the planet's radius (within 0.1 s).
      double inside = h, outside = 0.0;
      CarryState last = s;
      while (std::fabs(inside - outside) > 1e-7) {
        const double mid = 0.5 * (inside + outside);
        const Trial m = Attempt(track, pole, jd, s, k0, mid);
        if (StruckPlanet(track, fromJd + (done + mid) / kMegasecondsPerDay, m.next) == k) {
          inside = mid;
        } else {
          outside = mid;
          last = m.next;
        }
      }
      result.end = last;
      result.planet = k;
      result.collisionJd = fromJd + (done + inside) / kMegasecondsPerDay;
      result.ok = true;
      return result;
    }
    s = t.next;
    k0 = t.last;
    done += h;
    if (!Finite(s)) return result;
    h *= std::fmin(5.0, 0.9 * std::pow(std::fmax(t.error, 1e-10), -0.2));
  }
  result.end = s;
  result.ok = true;
  return result;
}
