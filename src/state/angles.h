// Angle and numeric helpers with the guard values every caller relies on.
// Angles of the trigonometric routines are in radians.
#pragma once

#include <cstdint>

// Degrees per radian: the one factor of the program's angle arithmetic, with the
// precision it has always had.
constexpr double kDegPerRad = 57.29578;

double MaxOf(double a, double b);           // a when a > b, else b
double MinOf(double a, double b);           // b when a > b, else a
int16_t SignOf(float x);                    // 1 when x >= 0, else -1
double Normalize360(double x);              // reduced to 0 <= result < 360, for any finite x
double LogBase(double a, double b);         // ln a / ln b; 0 where undefined
double Power(double a, double b);           // a^b for a > 0; 1 for 0^0; otherwise 0
double Tangent(double x);                   // sin/cos, clipped to +-1e6 where cos is near 0
double ArcTan2(double y, double x);         // angle of (x, y) in [0, 2pi)
double ArcSin(double x);                    // clipped to +-pi/2 beyond +-1
double ArcCos(double x);                    // pi/2 - ArcSin(x)
uint8_t GetNibble(uint8_t v, int n);        // high nibble when n is odd, else low nibble
void SetNibble(uint8_t value, uint8_t& v, int n);  // writes the nibble GetNibble(v, n) reads
