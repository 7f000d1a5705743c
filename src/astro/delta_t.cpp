/*
 * Evaluates Delta-T as a function of the year alone, in three stretches: fitted polynomials before
 * 2005, straight lines between yearly values up to 2025, and a parabola with a fading offset after
 * that. ModernDeltaTSeconds picks the stretch and passes early years to EspenakMeeus, which
 * re-centres the year before Poly sums the series. The parabola serves both ends, the years before
 * -500 and those past the table. No state is kept between calls.
 */
#include "astro/delta_t.h"

#include <cmath>

namespace {

// Observed Delta-T at the start of each year 2005..2025, seconds.
constexpr int kFirstTableYear = 2005;
constexpr double kObserved[] = {64.69, 64.85, 65.15, 65.46, 65.78, 66.07, 66.32, 66.60, 66.91, 67.28, 67.64,
                                68.10, 68.59, 68.97, 69.22, 69.36, 69.36, 69.29, 69.20, 69.18, 69.10};
// The 21 values put the last table year at 2005 + 21 - 1 = 2025; a value appended to the table
// moves the join with the parabola along.
constexpr int kTableYears = sizeof(kObserved) / sizeof(kObserved[0]);
constexpr double kLastTableYear = kFirstTableYear + kTableYears - 1;
// Beyond the table the parabola takes over within this many years.
constexpr double kBlendYears = 125.0;

double LongTermParabola(double year) {
  const double u = (year - 1820.0) / 100.0;
  return -20.0 + 32.0 * u * u;
}

// Horner's rule for c[0] + c[1] t + ...
template <int N>
double Poly(const double (&c)[N], double t) {
  double s = 0.0;
  for (int n = N - 1; n >= 0; --n) s = s * t + c[n];
  return s;
}

// The tests run in rising order, so a branch relies on the earlier ones having failed. The year
// subtracted belongs to the coefficients and need not be the branch's start: 1941 to 1961 counts
// from 1950.
double EspenakMeeus(double y) {
  if (y < -500.0) return LongTermParabola(y);
  if (y < 500.0) {
    constexpr double c[] = {10583.6, -1014.41, 33.78311, -5.952053, -0.1798452, 0.022174192, 0.0090316521};
    return Poly(c, y / 100.0);
  }
  if (y < 1600.0) {
    constexpr double c[] = {1574.2, -556.01, 71.23472, 0.319781, -0.8503463, -0.005050998, 0.0083572073};
    return Poly(c, (y - 1000.0) / 100.0);
  }
  if (y < 1700.0) {
    constexpr double c[] = {120.0, -0.9808, -0.01532, 1.0 / 7129.0};
    return Poly(c, y - 1600.0);
  }
  if (y < 1800.0) {
    constexpr double c[] = {8.83, 0.1603, -0.0059285, 0.00013336, -1.0 / 1174000.0};
    return Poly(c, y - 1700.0);
  }
  if (y < 1860.0) {
    constexpr double c[] = {13.72, -0.332447, 0.0068612, 0.0041116, -0.00037436, 0.0000121272, -0.0000001699, 0.000000000875};
    return Poly(c, y - 1800.0);
  }
  if (y < 1900.0) {
    constexpr double c[] = {7.62, 0.5737, -0.251754, 0.01680668, -0.0004473624, 1.0 / 233174.0};
    return Poly(c, y - 1860.0);
  }
  if (y < 1920.0) {
    constexpr double c[] = {-2.79, 1.494119, -0.0598939, 0.0061966, -0.000197};
    return Poly(c, y - 1900.0);
  }
  if (y < 1941.0) {
    constexpr double c[] = {21.20, 0.84493, -0.076100, 0.0020936};
    return Poly(c, y - 1920.0);
  }
  if (y < 1961.0) {
    constexpr double c[] = {29.07, 0.407, -1.0 / 233.0, 1.0 / 2547.0};
    return Poly(c, y - 1950.0);
  }
  if (y < 1986.0) {
    constexpr double c[] = {45.45, 1.067, -1.0 / 260.0, -1.0 / 718.0};
    return Poly(c, y - 1975.0);
  }
  constexpr double c[] = {63.86, 0.3345, -0.060374, 0.0017275, 0.000651814, 0.00002373599};
  return Poly(c, y - 2000.0);
}

}  // namespace

double ModernDeltaTSeconds(double year) {
  if (!std::isfinite(year)) return 0.0;
  if (year < kFirstTableYear) return EspenakMeeus(year);
  if (year < kLastTableYear) {
    const double x = year - kFirstTableYear;
    // The strict test above keeps n at 19 or less, so n + 1 stays inside the table. For 2010.5, x
    // is 5.5 and n is 5: halfway from 66.07 to 66.32, 66.195 s.
    const int n = static_cast<int>(x);
    return kObserved[n] + (kObserved[n + 1] - kObserved[n]) * (x - n);
  }
  // The parabola, less the gap at the table's end fading out over kBlendYears: continuous
  // with the observed values, and the long-term trend once the blend is over.
  const double gap = LongTermParabola(kLastTableYear) - kObserved[kTableYears - 1];
  // In 2025 the parabola gives 114.48 and the gap is 45.38, so a fade of 1 returns the observed
  // 69.10; from 2150 on the fade is 0.
  const double fade = year - kLastTableYear >= kBlendYears ? 0.0 : 1.0 - (year - kLastTableYear) / kBlendYears;
  return LongTermParabola(year) - gap * fade;
}
