#include "state/angles.h"

#include <cmath>

namespace {
constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;
}  // namespace

double MaxOf(double a, double b) { return a > b ? a : b; }

double MinOf(double a, double b) { return a > b ? b : a; }

int16_t SignOf(float x) { return x >= 0.0f ? 1 : -1; }

double Normalize360(double x) {
  if (!std::isfinite(x)) return 0.0;  // never a NaN or an infinity as an angle or an index
  if (x > -3600.0) {
    const double v = (x + 3600.0) / 360.0;
    return (v - std::trunc(v)) * 360.0;
  }
  // Far below -3600 the shifted form would go negative.
  double r = std::fmod(x, 360.0) + 360.0;
  if (r >= 360.0) r -= 360.0;
  return r;
}

double LogBase(double a, double b) {
  if (a <= 0.0 || b <= 0.0 || b == 1.0) return 0.0;
  return std::log(a) / std::log(b);
}

double Power(double a, double b) {
  if (a > 0.0) return std::exp(b * std::log(a));
  if (a == 0.0 && b == 0.0) return 1.0;
  return 0.0;
}

double Tangent(double x) {
  const double c = std::cos(x);
  if (std::fabs(c) < 1e-6) return x < 0.0 ? -1e6 : 1e6;
  return std::sin(x) / c;
}

double ArcTan2(double y, double x) {
  if (y == 0.0) y = 1e-12;
  const bool nearAxis = std::fabs(x) < 1e-5;
  const double t = nearAxis ? kPi / 2.0 : std::atan(y / x);
  // The quadrant comes from the full-precision value: a tiny angle that rounds to -0 in
  // single precision must not move to the opposite side.
  const bool flip = (t >= 0.0) != (y >= 0.0);
  double a = nearAxis ? t : static_cast<double>(static_cast<float>(t));
  if (flip) a += kPi;
  if (a < 0.0) a += kTwoPi;
  if (a >= kTwoPi) a -= kTwoPi;  // a tiny negative angle plus 2pi can round up to 2pi
  return a + 0.0;                // no negative zero
}

double ArcSin(double x) {
  if (x >= 1.0) return kPi / 2.0;
  if (x <= -1.0) return -kPi / 2.0;
  return std::atan(x / std::sqrt(1.0 - x * x));
}

double ArcCos(double x) { return kPi / 2.0 - ArcSin(x); }

uint8_t GetNibble(uint8_t v, int n) {
  return (n % 2 != 0) ? static_cast<uint8_t>(v >> 4) : static_cast<uint8_t>(v & 0x0F);
}

void SetNibble(uint8_t value, uint8_t& v, int n) {
  value &= 0x0F;  // a wider value would spill into the other nibble
  if (n % 2 != 0) {
    v = static_cast<uint8_t>(value * 16 + (v % 16));
  } else {
    v = static_cast<uint8_t>(value + v - (v % 16));
  }
}
