#include "sim/kepler_drift.h"

#include <cmath>

namespace {

// The series' coefficients: c2 = sum (-z)^k / (2k+2)!, c3 = sum (-z)^k / (2k+3)!.
constexpr double k2[9] = {1.0 / 2,           1.0 / 24,           1.0 / 720,
                          1.0 / 40320,       1.0 / 3628800,      1.0 / 479001600,
                          1.0 / 87178291200, 1.0 / 20922789888000, 1.0 / 6402373705728000};
constexpr double k3[9] = {1.0 / 6,           1.0 / 120,          1.0 / 5040,
                          1.0 / 362880,      1.0 / 39916800,     1.0 / 6227020800,
                          1.0 / 1307674368000, 1.0 / 355687428096000, 1.0 / 121645100408832000};

// c2 and c3 by their series to z^(n-1): for |z| below 1e-6, three terms leave an error under
// 1e-23; the planets' steps make z that small.
template <int n>
inline void StumpffSeries(double z, double& c2, double& c3) {
  const double m = -z;
  double a = k2[n - 1], b = k3[n - 1];
  for (int k = n - 2; k >= 0; --k) {
    a = k2[k] + m * a;
    b = k3[k] + m * b;
  }
  c2 = a;
  c3 = b;
}

}  // namespace

namespace {

inline __attribute__((always_inline)) void StumpffInline(double z, double& c2, double& c3) {
  const double size = std::fabs(z);
  if (size < 1e-6) {
    StumpffSeries<3>(z, c2, c3);
  } else if (size < 1e-3) {
    StumpffSeries<5>(z, c2, c3);
  } else if (size < 0.1) {
    StumpffSeries<9>(z, c2, c3);
  } else if (z > 0.0) {
    const double s = std::sqrt(z);
    c2 = (1.0 - std::cos(s)) / z;
    c3 = (s - std::sin(s)) / (z * s);
  } else {
    const double s = std::sqrt(-z);
    c2 = (std::cosh(s) - 1.0) / -z;
    c3 = (std::sinh(s) - s) / (-z * s);
  }
}

}  // namespace

void Stumpff(double z, double& c2, double& c3) { StumpffInline(z, c2, c3); }

namespace {

// The universal Kepler equation F(chi) = sqrt(mu) dt, with its first two derivatives
// (the first is the radius at chi).
struct KeplerEquation {
  double r0, sigma0, oneMinusAlphaR0, alpha, rootMuDt;
  __attribute__((always_inline)) void At(double chi, double& f, double& df, double& d2f, double& c2,
                                         double& c3) const {
    const double chi2 = chi * chi;
    const double z = alpha * chi2;
    StumpffInline(z, c2, c3);
    f = sigma0 * chi2 * c2 + oneMinusAlphaR0 * chi2 * chi * c3 + r0 * chi - rootMuDt;
    df = sigma0 * chi * (1.0 - z * c3) + oneMinusAlphaR0 * chi2 * c2 + r0;
    d2f = sigma0 * (1.0 - z * c2) + oneMinusAlphaR0 * chi * (1.0 - z * c3);
  }
};

constexpr int kHalleySteps = 8;
constexpr double kTolerance = 4e-16;

// Halley's iteration from a guess: it converges cubically, so a correction below 1e-6 of chi
// leaves an error below the rounding, and one step suffices from the third-order guess of a
// step that is short against the orbit. Only c2, c3 and the radius are formed again at the root.
inline bool SolveByHalley(const KeplerEquation& k, double& chi, double& df, double& c2, double& c3) {
  for (int n = 0; n < kHalleySteps; ++n) {
    double f, d2f;
    k.At(chi, f, df, d2f, c2, c3);
    const double denominator = 2.0 * df * df - f * d2f;
    if (!(denominator != 0.0) || !std::isfinite(denominator)) return false;
    const double delta = 2.0 * f * df / denominator;
    chi -= delta;
    const double size = std::fabs(delta);
    if (size <= 1e-9 * std::fabs(chi) && std::fabs(k.alpha * chi * chi) < 1e-3) {
      // So small a correction moves c2 and c3 by less than 1e-12 of themselves, whose part in
      // the result is z times smaller again: only the radius follows it, to first order.
      df -= d2f * delta;
      return std::isfinite(df) && df > 0.0;
    }
    if (size <= 1e-6 * std::fabs(chi)) {
      const double chi2 = chi * chi, z = k.alpha * chi2;
      StumpffInline(z, c2, c3);
      df = k.sigma0 * chi * (1.0 - z * c3) + k.oneMinusAlphaR0 * chi2 * c2 + k.r0;
      return std::isfinite(df) && df > 0.0;
    }
  }
  return false;
}

// F rises with chi (its slope is the radius): a bracket, with Newton steps where they shrink
// it fast enough and bisection where not, always finds the root, however poor the guess (a
// long step on a hyperbola, where Newton alone creeps down the exponential).
bool SolveByBracket(const KeplerEquation& k, double& chi, double& df, double& c2, double& c3) {
  double f = 0.0, d2f = 0.0;
  const double sign = k.rootMuDt >= 0.0 ? 1.0 : -1.0;
  // Past the root F overflows (cosh of a large hyperbolic anomaly): that counts as past it.
  auto past = [&](double at) {
    k.At(at, f, df, d2f, c2, c3);
    return !std::isfinite(f) || !std::isfinite(df) || sign * f >= 0.0;
  };
  double width = std::fabs(k.rootMuDt) / k.r0;
  if (k.alpha < 0.0) width = std::fmin(width, 1.0 / std::sqrt(-k.alpha));
  width = std::fmax(width, 1e-300);
  for (int n = 0; !past(sign * width); ++n) {
    width *= 2.0;
    if (n > 2000) return false;
  }
  double lo = sign > 0 ? 0.0 : -width, hi = sign > 0 ? width : 0.0;
  chi = 0.5 * (lo + hi);
  double lastStep = hi - lo, step = lastStep;
  for (int n = 0; n < 500; ++n) {
    if (past(chi) == (sign > 0)) {
      hi = chi;
    } else {
      lo = chi;
    }
    const bool newton = std::isfinite(f) && std::isfinite(df) && df > 0.0;
    double next = newton ? chi - f / df : lo;
    const double before = lastStep;
    lastStep = step;
    if (!newton || !(next > lo && next < hi) || std::fabs(next - chi) > 0.5 * std::fabs(before)) {
      next = 0.5 * (lo + hi);
    }
    step = next - chi;
    chi = next;
    if (std::fabs(step) <= kTolerance * std::fabs(chi) || hi - lo <= kTolerance * std::fabs(chi)) {
      k.At(chi, f, df, d2f, c2, c3);
      return std::isfinite(df) && df > 0.0;
    }
  }
  return false;
}

}  // namespace

KeplerCentre KeplerCentreOf(double mu) {
  const double rootMu = std::sqrt(mu);
  return {mu, rootMu, 1.0 / mu, 1.0 / rootMu};
}

bool KeplerDrift(double mu, double dt, KeplerState& s) { return KeplerDrift(KeplerCentreOf(mu), dt, s); }

bool KeplerDrift(const KeplerCentre& centre, double dt, KeplerState& s) {
  const double r0 = std::sqrt(s.x[0] * s.x[0] + s.x[1] * s.x[1] + s.x[2] * s.x[2]);
  double inverseR1 = 0.0;
  return KeplerDrift(centre, dt, r0, 1.0 / r0, s, inverseR1);
}

bool KeplerDrift(const KeplerCentre& centre, double dt, double r0, double inverseR0, KeplerState& s,
                 double& inverseR1) {
  const double (&x)[3] = s.x;
  const double (&v)[3] = s.v;
  const double mu = centre.mu, rootMu = centre.rootMu;
  if (!(r0 > 0.0) || !(mu > 0.0) || !std::isfinite(r0)) return false;
  const double v2 = v[0] * v[0] + v[1] * v[1] + v[2] * v[2];
  const double rv = x[0] * v[0] + x[1] * v[1] + x[2] * v[2];
  KeplerEquation k;
  k.r0 = r0;
  k.sigma0 = rv * centre.inverseRootMu;
  k.alpha = 2.0 * inverseR0 - v2 * centre.inverseMu;
  k.oneMinusAlphaR0 = 1.0 - k.alpha * r0;
  // An ellipse repeats: a step of several periods is a step of what is left over.
  if (k.alpha > 0.0 && mu * k.alpha * k.alpha * k.alpha * dt * dt > 4.0 * M_PI * M_PI) {
    const double period = 2.0 * M_PI / (rootMu * k.alpha * std::sqrt(k.alpha));
    dt = std::fmod(dt, period);
  }
  k.rootMuDt = rootMu * dt;
  // chi = sqrt(mu) times the integral of dt / r: to fourth order in the step, with
  // r'' = (v^2 - r'^2) / r - mu / r^2 and r''' = (r' / r) (2 mu / r^2 - 3 h^2 / r^3).
  const double rate = rv * inverseR0 * inverseR0 * dt;  // relative change of r over the step
  const double curve = (v2 * inverseR0 * inverseR0 - mu * inverseR0 * inverseR0 * inverseR0) * dt * dt;
  // The fourth-order term, with A = (v dt / r)^2 and B = (n dt)^2: rate (9 A - 8 B - 15 rate^2) / 24.
  const double turn2 = mu * inverseR0 * inverseR0 * inverseR0 * dt * dt;  // (n dt)^2, n^2 = mu / r^3
  const double a = curve + turn2;
  double chi = k.rootMuDt * inverseR0 *
               (1.0 - 0.5 * rate + (rate * rate - 0.5 * (curve - rate * rate)) / 3.0 +
                rate * (9.0 * a - 8.0 * turn2 - 15.0 * rate * rate) / 24.0);
  double df = 0.0, c2 = 0.0, c3 = 0.0;
  // The guess errs by about s^5 / 120 of chi, s the larger of the step's share of the orbit
  // (n dt) and its relative change of r: below 1e-3 (every planet's step at six seconds a step,
  // the outer planets' up to a day) that is under the rounding, and the equation needs no solving.
  if (turn2 < 1e-6 && std::fabs(rate) < 1e-3) {
    const double chi2 = chi * chi, z = k.alpha * chi2;
    StumpffInline(z, c2, c3);
    df = k.sigma0 * chi * (1.0 - z * c3) + k.oneMinusAlphaR0 * chi2 * c2 + k.r0;
    if (!(std::isfinite(df) && df > 0.0)) return false;
  } else {
    const bool shortStep = std::fabs(rate) < 0.2;
    if (!(shortStep && SolveByHalley(k, chi, df, c2, c3)) && !SolveByBracket(k, chi, df, c2, c3)) return false;
  }
  const double chi2 = chi * chi;
  const double r = df;
  const double inverseR = 1.0 / r;
  const double fm1 = -chi2 * c2 * inverseR0;             // f - 1
  const double g = dt - chi2 * chi * c3 * centre.inverseRootMu;
  const double fdot = rootMu * inverseR * inverseR0 * chi * (k.alpha * chi2 * c3 - 1.0);
  const double gdm1 = -chi2 * c2 * inverseR;             // gdot - 1
  double nx[3], nv[3];
  for (int c = 0; c < 3; ++c) {
    nx[c] = x[c] + (fm1 * x[c] + g * v[c]);
    nv[c] = v[c] + (fdot * x[c] + gdm1 * v[c]);
  }
  if (!std::isfinite(nx[0] + nx[1] + nx[2] + nv[0] + nv[1] + nv[2])) return false;
  for (int c = 0; c < 3; ++c) {
    s.x[c] = nx[c];
    s.v[c] = nv[c];
  }
  inverseR1 = inverseR;
  return true;
}

namespace {

// c2 and c3 by their series to z^8 in Estrin's scheme (four levels of dependence, not nine):
// for |z| < 0.1 the first term left out is under 1e-27.
inline __attribute__((always_inline)) void StumpffEstrin(double z, double& c2, double& c3) {
  const double m = -z, m2 = m * m, m4 = m2 * m2, m8 = m4 * m4;
  c2 = ((k2[0] + k2[1] * m) + m2 * (k2[2] + k2[3] * m)) + m4 * ((k2[4] + k2[5] * m) + m2 * (k2[6] + k2[7] * m)) +
       m8 * k2[8];
  c3 = ((k3[0] + k3[1] * m) + m2 * (k3[2] + k3[3] * m)) + m4 * ((k3[4] + k3[5] * m) + m2 * (k3[6] + k3[7] * m)) +
       m8 * k3[8];
}

}  // namespace

template <int N>
void KeplerDrifts(const KeplerCentre& centre, double dt, KeplerLanes<N>& lanes) {
  const double mu = centre.mu, rootMu = centre.rootMu, inverseMu = centre.inverseMu,
               inverseRootMu = centre.inverseRootMu;
  const double dt2 = dt * dt, muDt2 = mu * dt2, rootMuDt = rootMu * dt;
  const double (&x)[3][N] = lanes.x;
  const double (&v)[3][N] = lanes.v;
  double (&xEnd)[3][N] = lanes.xEnd;
  double (&vEnd)[3][N] = lanes.vEnd;
  // Three passes over the lanes, each short enough that the processor runs every lane's
  // chain of it at once (one pass of the whole drift is one long chain of dependent steps
  // per lane). Every store is made whatever the lane's fate, so that the loops have no branch
  // and run in whole vectors. Lanes finished here have done 1; the rest go through KeplerDrift.
  double sigma0[N], alpha[N], oneMinusAlphaR0[N], chi[N], rate[N], z[N], delta[N], w1[N], w2[N], w3[N], done[N];
  for (int l = 0; l < N; ++l) {
    const double x0 = x[0][l], x1 = x[1][l], x2 = x[2][l], v0 = v[0][l], v1 = v[1][l], v2 = v[2][l];
    const double r0 = lanes.r0[l], inverseR0 = lanes.inverseR0[l];
    const double vv = v0 * v0 + v1 * v1 + v2 * v2;
    const double rv = x0 * v0 + x1 * v1 + x2 * v2;
    sigma0[l] = rv * inverseRootMu;
    alpha[l] = 2.0 * inverseR0 - vv * inverseMu;
    oneMinusAlphaR0[l] = 1.0 - alpha[l] * r0;
    // chi = sqrt(mu) times the integral of dt / r, to fourth order in the step (as KeplerDrift's
    // guess): rate = r' dt / r, A = (v dt / r)^2, T = (n dt)^2 with n^2 = mu / r^3.
    const double inverseR02 = inverseR0 * inverseR0;
    const double q = rv * inverseR02 * dt;
    const double turn2 = muDt2 * inverseR02 * inverseR0;
    const double speed2 = vv * inverseR02 * dt2;
    const double q2 = q * q;
    rate[l] = q;
    chi[l] = rootMuDt * inverseR0 *
             (1.0 - 0.5 * q + 0.5 * q2 - (1.0 / 6.0) * (speed2 - turn2) +
              q * (0.375 * speed2 - (1.0 / 3.0) * turn2 - 0.625 * q2));
  }
  for (int l = 0; l < N; ++l) {
    // One Halley step from the guess, with the universal functions U0..U3 at the guess.
    const double c = chi[l], s0 = sigma0[l], a = alpha[l], b = oneMinusAlphaR0[l], r0 = lanes.r0[l];
    const double chi2 = c * c;
    z[l] = a * chi2;
    double c2, c3;
    StumpffEstrin(z[l], c2, c3);
    const double u2 = chi2 * c2, u3 = chi2 * c * c3;
    const double u1 = c - a * u3, u0 = 1.0 - a * u2;
    const double f = s0 * u2 + b * u3 + (r0 * c - rootMuDt);
    const double df = s0 * u1 + b * u2 + r0;
    const double d2f = s0 * u0 + b * u1;
    const double d = -2.0 * f * df / (2.0 * df * df - f * d2f);
    delta[l] = d;
    // The universal functions carried to the root by their Taylor series, U' = (U2, U1, U0,
    // -alpha U1) for (U3, U2, U1, U0), instead of formed again there: to the third power of a
    // correction of at most 1e-6 of chi, the fourth leaves under 1e-24 of each.
    const double h2 = 0.5 * d * d, h3 = (1.0 / 3.0) * h2 * d;
    const double alphaU1 = a * u1, alphaU0 = a * u0;
    w3[l] = u3 + u2 * d + u1 * h2 + u0 * h3;
    w2[l] = u2 + u1 * d + u0 * h2 - alphaU1 * h3;
    w1[l] = u1 + u0 * d - alphaU1 * h2 - alphaU0 * h3;
  }
  for (int l = 0; l < N; ++l) {
    const double x0 = x[0][l], x1 = x[1][l], x2 = x[2][l], v0 = v[0][l], v1 = v[1][l], v2 = v[2][l];
    const double r0 = lanes.r0[l], inverseR0 = lanes.inverseR0[l];
    const double r = r0 + sigma0[l] * w1[l] + oneMinusAlphaR0[l] * w2[l];
    const double inverseR = 1.0 / r;
    const double fm1 = -w2[l] * inverseR0;  // f - 1
    const double g = dt - w3[l] * inverseRootMu;
    const double fdot = -rootMu * w1[l] * inverseR * inverseR0;
    const double gdm1 = -w2[l] * inverseR;  // gdot - 1
    const double n0 = x0 + (fm1 * x0 + g * v0), n1 = x1 + (fm1 * x1 + g * v1), n2 = x2 + (fm1 * x2 + g * v2);
    const double m0 = v0 + (fdot * x0 + gdm1 * v0), m1 = v1 + (fdot * x1 + gdm1 * v1),
                 m2 = v2 + (fdot * x2 + gdm1 * v2);
    xEnd[0][l] = n0, xEnd[1][l] = n1, xEnd[2][l] = n2;
    vEnd[0][l] = m0, vEnd[1][l] = m1, vEnd[2][l] = m2;
    lanes.inverseR1[l] = inverseR;
    // A step short against the orbit (the series hold, Halley's step converged: its error is
    // the cube of the guess's), everything finite (a NaN fails every comparison). Each test
    // taken, no short cut.
    const double sum = n0 + n1 + n2 + m0 + m1 + m2;
    const bool fine = (std::fabs(z[l]) < 0.1) & (std::fabs(rate[l]) < 0.2) &
                      (std::fabs(delta[l]) <= 1e-6 * std::fabs(chi[l])) & (r > 0.0) & (inverseR < 1e300) &
                      (std::fabs(sum) < 1e300) & (r0 > 0.0) & (mu > 0.0);
    done[l] = fine ? 1.0 : 0.0;
  }
  for (int l = 0; l < N; ++l) {
    lanes.ok[l] = true;
    if (done[l] != 0.0) continue;
    KeplerState s{{x[0][l], x[1][l], x[2][l]}, {v[0][l], v[1][l], v[2][l]}};
    double inverseR1 = 0.0;
    lanes.ok[l] = KeplerDrift(centre, dt, lanes.r0[l], lanes.inverseR0[l], s, inverseR1);
    for (int c = 0; c < 3; ++c) {
      xEnd[c][l] = s.x[c];
      vEnd[c][l] = s.v[c];
    }
    lanes.inverseR1[l] = inverseR1;
  }
}

template void KeplerDrifts<kDriftLanes>(const KeplerCentre&, double, KeplerLanes<kDriftLanes>&);
