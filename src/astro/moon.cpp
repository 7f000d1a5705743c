/*
 * Computes the Moon's geocentric place for one instant from polynomial mean arguments and sums of
 * periodic terms. The mean arguments are corrected for slow effects first, then turned into tables
 * of phasors, from which the longitude, latitude and parallax sums are formed without further
 * trigonometric calls per term. Distance, rectangular position and the orbit's inclination,
 * anomaly and perigee follow from those. Results go into the global moon, which each call
 * overwrites, so a caller must read it before asking for another date.
 */
#include "astro/moon.h"

#include <cmath>

#include "astro/elements.h"
#include "astro/sidereal.h"
#include "data/lunar_terms.h"
#include "state/angles.h"

Moon moon;

namespace {
using Ext = long double;

// Degrees per radian, so angles are divided by it to get radians.
constexpr Ext kRad = kDegPerRad;

Ext SinDeg(Ext a) { return std::sin(a / kRad); }
Ext CosDeg(Ext a) { return std::cos(a / kRad); }

// Four angles in degrees and E, which is a plain factor near 1 and not an angle.
struct MeanArguments {
  Ext D, F, Mp, M, E;
};

// A unit phasor cos a + i sin a.
struct Phasor {
  Ext c, s;
};

// Complex multiplication: the result's angle is the sum of the two angles.
Phasor Times(const Phasor& a, const Phasor& b) { return {a.c * b.c - a.s * b.s, a.s * b.c + a.c * b.s}; }

// Every term's argument d D + f F + m' M' + m M, as phasors built once from the four mean
// arguments (multipliers up to 4 in magnitude): the same sines and cosines as evaluating each
// argument, for a tenth of the work.
struct TermPhasors {
  // Multipliers -4..4 map to entries 0..8. A term with a larger multiplier would index outside the
  // tables, so this must grow with it.
  static constexpr int kMax = 4;
  Phasor D[2 * kMax + 1], F[2 * kMax + 1], Mp[2 * kMax + 1], M[2 * kMax + 1];

  // Entry kMax is the zero angle. Each multiple comes from the one before by a product, and the
  // negative one is its mirror image: entry 6 holds twice the angle, entry 2 minus twice.
  static void Build(Phasor (&table)[2 * kMax + 1], Ext degrees) {
    const Phasor one{std::cos(degrees / kRad), std::sin(degrees / kRad)};
    table[kMax] = {1, 0};
    for (int k = 1; k <= kMax; ++k) {
      table[kMax + k] = Times(table[kMax + k - 1], one);
      table[kMax - k] = {table[kMax + k].c, -table[kMax + k].s};
    }
  }

  explicit TermPhasors(const MeanArguments& a) {
    Build(D, a.D);
    Build(F, a.F);
    Build(Mp, a.Mp);
    Build(M, a.M);
  }

  Phasor Of(const LunarTerm& t) const {
    return Times(Times(D[kMax + t.d], F[kMax + t.f]), Times(Mp[kMax + t.mPrime], M[kMax + t.m]));
  }
};

// Any power other than 0 or 1 is taken as the square.
Ext Factor(const LunarTerm& t, const MeanArguments& a) {
  return t.powerOfE == 0 ? 1 : t.powerOfE == 1 ? a.E : a.E * a.E;
}

// Summed from the last term to the first, the small terms first.
template <int N>
Ext SumOfSines(const LunarTerm (&terms)[N], const MeanArguments& a, const TermPhasors& p) {
  // p must have been built from the same a that supplies E.
  Ext sum = 0;
  for (int n = N - 1; n >= 0; --n) sum += terms[n].coefficient * Factor(terms[n], a) * p.Of(terms[n]).s;
  return sum;
}

template <int N>
Ext SumOfCosines(const LunarTerm (&terms)[N], const MeanArguments& a, const TermPhasors& p) {
  Ext sum = 0;
  for (int n = N - 1; n >= 0; --n) sum += terms[n].coefficient * Factor(terms[n], a) * p.Of(terms[n]).c;
  return sum;
}
}  // namespace

void MoonPosition(double jd) {
  // Julian centuries of 36525 days; jd is widened before the subtraction to keep its digits.
  const Ext T = (static_cast<Ext>(jd) - Ext(2415020.0)) / 36525;
  const Ext T2 = T * T, T3 = T2 * T;
  MeanArguments a;
  a.E = 1 - Ext(0.002495) * T - Ext(0.00000752) * T2;
  Ext Lp = Normalize360(static_cast<double>(Ext(270.434164) + Ext(481267.8831) * T -
                                            Ext(0.001133) * T2 + Ext(0.0000019) * T3));
  a.M = Ext(358.475833) + Ext(35999.0498) * T - Ext(0.000150) * T2;
  a.Mp = Normalize360(static_cast<double>(Ext(296.104608) + Ext(477198.8491) * T +
                                          Ext(0.009192) * T2 + Ext(0.0000144) * T3));
  a.D = Ext(350.737486) + Ext(445267.1142) * T - Ext(0.001436) * T2 + Ext(0.0000019) * T3;
  a.F = Ext(11.250889) + Ext(483202.0251) * T - Ext(0.003211) * T2;
  const Ext node = Normalize360(static_cast<double>(Ext(259.18328) - Ext(1934.142) * T +
                                                    Ext(0.00208) * T2 + Ext(0.0000022) * T3));
  moon.moonNode = static_cast<float>(node);

  // A enters four of the arguments below, so it is computed once.
  const Ext A = Ext(0.003964) * SinDeg(Ext(346.56) + Ext(132.87) * T - Ext(0.0091731) * T2);
  const Ext s1 = SinDeg(Ext(51.2) + Ext(20.2) * T);
  const Ext s2 = SinDeg(node);
  const Ext nodeTerm = node + Ext(275.05) - Ext(2.3) * T;
  // These corrections must precede the phasors, which copy the angles as they stand. Lp was
  // reduced before them and is not reduced again.
  Lp += Ext(0.000233) * s1 + A + Ext(0.001964) * s2;
  a.M -= Ext(0.001778) * s1;
  a.Mp += Ext(0.000817) * s1 + A + Ext(0.002541) * s2;
  a.D += Ext(0.002011) * s1 + A + Ext(0.001964) * s2;
  a.F += A - Ext(0.024691) * s2 - Ext(0.004328) * SinDeg(nodeTerm);

  const TermPhasors phasors(a);
  // The sums are in millionths of a degree.
  const Ext lambda = Lp + SumOfSines(lunarLongitudeTerms, a, phasors) / 1000000;
  const Ext B = SumOfSines(lunarLatitudeTerms, a, phasors) / 1000000;
  const Ext beta = B * (1 - Ext(0.0004664) * CosDeg(node) - Ext(0.0000754) * CosDeg(nodeTerm));
  const Ext parallax = Ext(0.950724) + SumOfCosines(lunarParallaxTerms, a, phasors) / 1000000;
  // A parallax equal to the constant 0.950724 degrees gives about 0.3844, that is 384,400 km.
  const Ext distance = Ext(0.006378137) / SinDeg(parallax);
  moon.moonLongitude = static_cast<double>(lambda);
  moon.moonLatitude = static_cast<double>(beta);
  moon.moonDistance = static_cast<float>(distance);

  const Ext rho = distance * CosDeg(beta);
  moon.moonPosition[0] = static_cast<double>(rho * CosDeg(lambda));
  moon.moonPosition[1] = static_cast<double>(rho * SinDeg(lambda));
  moon.moonPosition[2] = static_cast<double>(distance * SinDeg(beta));

  const Ext twoD = 2 * a.D;
  const Ext incl = Ext(5.128189) + Ext(0.0029) * CosDeg(a.Mp) - Ext(0.173238) * CosDeg(twoD) +
                   Ext(0.00914) * CosDeg(twoD - a.Mp) + Ext(0.032573) * CosDeg(twoD) +
                   Ext(0.008375) * CosDeg(2 * a.Mp) - Ext(0.009267) * CosDeg(twoD + a.Mp) -
                   Ext(0.008247) * CosDeg(twoD - a.Mp);
  moon.moonInclination = static_cast<float>(incl);
  // Uses the corrected anomaly and a fixed eccentricity.
  moon.moonTrueAnomaly = static_cast<float>(SolveKepler(static_cast<double>(a.Mp), 0.0549));
  // The angle from the node along the ecliptic; dividing its tangent by cos(incl) gives the angle
  // along the orbit, and the two-argument form keeps the quadrant.
  const Ext u = (lambda - node) / kRad;
  const double toNode = ArcTan2(static_cast<double>(std::sin(u)),
                                static_cast<double>(std::cos(u) * CosDeg(incl))) *
                        kDegPerRad;
  // The angle from node to Moon less the true anomaly leaves node to perigee. The difference is
  // not reduced: 10 less 350 is stored as -340.
  moon.moonPerigeeArgument = static_cast<float>(Normalize360(toNode) - moon.moonTrueAnomaly);
}
