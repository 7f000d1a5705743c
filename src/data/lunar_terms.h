// Periodic terms of the abridged lunar theory.
#pragma once

#include <cstdint>

struct LunarTerm {
  int32_t coefficient;  // millionths of a degree
  int8_t d, f, mPrime, m;  // multipliers of D, F, M', M
  uint8_t powerOfE;     // 0, 1 or 2
};

extern const LunarTerm lunarLongitudeTerms[50];
extern const LunarTerm lunarLatitudeTerms[45];
extern const LunarTerm lunarParallaxTerms[30];
