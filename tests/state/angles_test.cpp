/*
 * Checks the angle and number helpers with guarded inputs beside ordinary ones. A table test
 * compares computed values with wanted ones, and later tests sweep inputs for range, quadrant and
 * sign. The nibble test carries a single byte through successive writes, so its steps depend on
 * their order.
 */
#include "state/angles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {
constexpr double kPi = 3.14159265358979323846;

// The value in got is computed while the table is built, so the helpers have run before the first
// comparison. A tolerance of 0 demands exact equality, used where a guard returns a fixed value.
struct AngleCase {
  const char* what;
  double got;
  double want;
  double tolerance;
};

TEST(AngleHelpers, GuardedValuesAndOrdinaryValues) {
  // ArcTan2 takes y first and counts from 0 up to 2 pi, so (-1,0) gives 3pi/2 where std::atan2
  // would give -pi/2.
  const AngleCase cases[] = {
      {"ArcTan2(0,-1) is pi", ArcTan2(0, -1), kPi, 1e-9},
      {"ArcTan2(-1,0) is 3pi/2", ArcTan2(-1, 0), 1.5 * kPi, 1e-12},
      {"ArcTan2(1,0) is pi/2", ArcTan2(1, 0), 0.5 * kPi, 1e-12},
      {"ArcTan2(1,1)", ArcTan2(1, 1), 0.25 * kPi, 1e-7},
      {"ArcTan2(1,-1)", ArcTan2(1, -1), 0.75 * kPi, 1e-7},
      {"ArcTan2(-1,-1)", ArcTan2(-1, -1), 1.25 * kPi, 1e-7},
      {"ArcTan2(-1,1)", ArcTan2(-1, 1), 1.75 * kPi, 1e-7},
      {"ArcTan2 near x=0 is pi/2 by the guard", ArcTan2(1, 9e-6), 0.5 * kPi, 0},
      {"Power(-8,1/3) is 0", Power(-8, 1.0 / 3), 0, 0},
      {"Power(0,0) is 1", Power(0, 0), 1, 0},
      {"Power(0,2) is 0", Power(0, 2), 0, 0},
      {"Power(2,10)", Power(2, 10), 1024, 1e-9},
      {"Normalize360(-30)", Normalize360(-30), 330, 1e-9},
      {"Normalize360(725)", Normalize360(725), 5, 1e-9},
      {"Normalize360(360)", Normalize360(360), 0, 1e-9},
      {"Normalize360(0)", Normalize360(0), 0, 0},
      {"Normalize360(-7230) below the shifted range", Normalize360(-7230), 330, 1e-9},
      {"Normalize360(-3600)", Normalize360(-3600), 0, 1e-9},
      {"ArcSin(1.0000001) is pi/2", ArcSin(1.0000001), 0.5 * kPi, 0},
      {"ArcSin(-2) is -pi/2", ArcSin(-2), -0.5 * kPi, 0},
      {"ArcSin(0.5)", ArcSin(0.5), kPi / 6, 1e-12},
      {"ArcCos(1) is 0", ArcCos(1), 0, 0},
      {"ArcCos(-1) is pi", ArcCos(-1), kPi, 1e-15},
      {"Tangent(pi/2) is the guard", Tangent(kPi / 2), 1e6, 0},
      {"Tangent(-pi/2) is minus the guard", Tangent(-kPi / 2), -1e6, 0},
      {"Tangent(pi/4)", Tangent(kPi / 4), 1, 1e-12},
      {"SignOf(0) is 1", double(SignOf(0.0f)), 1, 0},
      {"SignOf(-0.001) is -1", double(SignOf(-0.001f)), -1, 0},
      {"MaxOf", MaxOf(2, 3), 3, 0},
      {"MinOf", MinOf(2, 3), 2, 0},
      {"LogBase(8,2)", LogBase(8, 2), 3, 1e-12},
      {"LogBase with base 1 is 0, not a division by zero", LogBase(8, 1), 0, 0},
      {"LogBase of a negative number is 0", LogBase(-8, 2), 0, 0},
  };
  for (const AngleCase& c : cases) EXPECT_NEAR(c.got, c.want, c.tolerance) << c.what;
}

TEST(AngleHelpers, ArcTan2OfZeroIsATinyPositiveAngle) {
  const double a = ArcTan2(0, 1);
  EXPECT_GT(a, 0.0);
  EXPECT_LT(a, 1e-11);
}

TEST(AngleHelpers, ArcTan2StaysInItsRangeAndQuadrantForTinyAngles) {
  // Angles so small that single precision turns them into zero keep their side of the axis.
  const double ys[] = {-1e-50, -1e-30, -1e-12, 1e-50, 1e-30};
  for (double y : ys) {
    const double a = ArcTan2(y, 1.0);
    EXPECT_GE(a, 0.0) << y;
    // The bound is strict because -1e-50 + 2 pi rounds to 2 pi itself in double precision, which
    // is outside the range.
    EXPECT_LT(a, 2 * kPi) << y;
    // Negative zero would pass the >= 0 check, so the sign bit is tested separately.
    EXPECT_FALSE(std::signbit(a)) << y;
    // Either end of the circle is accepted, since both lie next to the +x axis.
    EXPECT_TRUE(a < 1e-6 || a > 2 * kPi - 1e-6) << y << " gave " << a;
    const double b = ArcTan2(y, -1.0);
    EXPECT_NEAR(b, kPi, 1e-6) << y;
  }
}

TEST(AngleHelpers, Normalize360AlwaysGivesAnIndexableAngle) {
  const double xs[] = {-1e9, -36000.5, -3600.0001, -3599.9, -1e-300, -0.0, 1e-300, 359.9999999,
                       1e9, std::numeric_limits<double>::quiet_NaN(),
                       std::numeric_limits<double>::infinity(),
                       -std::numeric_limits<double>::infinity()};
  // A NaN result fails both comparisons, so NaN and infinite inputs must also come out as a number
  // in [0, 360).
  for (double x : xs) {
    const double r = Normalize360(x);
    EXPECT_GE(r, 0.0) << x;
    EXPECT_LT(r, 360.0) << x;
  }
  // In the shifted range the result is the plain reduction.
  for (double x = -3599.0; x < 4000.0; x += 37.3)
    EXPECT_NEAR(Normalize360(x), x - 360.0 * std::floor(x / 360.0), 1e-9) << x;
}

// Nibble 1 is the high half and nibble 2 the low half: 0xA5 gives 10 and 5.
TEST(AngleHelpers, Nibbles) {
  EXPECT_EQ(GetNibble(0xA5, 1), 10);
  EXPECT_EQ(GetNibble(0xA5, 2), 5);
  uint8_t v = 0xA5;
  SetNibble(3, v, 1);
  EXPECT_EQ(v, 0x35);
  SetNibble(12, v, 2);
  EXPECT_EQ(v, 0x3C);
  // A value of 16 or more must not spill into the other nibble.
  SetNibble(0x17, v, 2);
  // Of 0x17 just the low four bits, 7, are stored, so 0x3C becomes 0x37.
  EXPECT_EQ(v, 0x37);
  SetNibble(0x1F, v, 1);
  EXPECT_EQ(v, 0xF7);
}
}  // namespace
