// The 24 lower-case Greek letters that label Bayer stars: 5 x 8 images in the layout of
// platform::PutImage, drawn with exclusive-or so that drawing a letter twice removes it.
#pragma once

#include <array>
#include <cstdint>

constexpr int kGreekLetterCount = 24;
constexpr int kGreekLetterBytes = 40;  // 4-byte header, 8 rows of 4 planes, 4 bytes slack

// 24 images of 40 bytes, then 13 zero bytes: 973 bytes in all.
constexpr int kGreekTableBytes = kGreekLetterCount * kGreekLetterBytes + 13;
extern const std::array<uint8_t, kGreekTableBytes> greekLetterImages;

// Image of letter k (1 alpha .. 24 omega); only the plane of colour 8 is set.
const uint8_t* GreekLetterImage(int k);
