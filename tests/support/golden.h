// Golden-image checks for gtest: compare a picture with a committed paletted PNG by colour.
// On a mismatch the actual picture is written beside the golden one as NAME.actual.png.
// A missing golden file is written when LUMEN_UPDATE_GOLDEN=1 is set, else the check fails.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/png_image.h"

namespace golden {

// tests/fixtures/golden/<name> in the source tree.
std::string GoldenPath(const std::string& name);

::testing::AssertionResult MatchesGolden(const platform::IndexedImage& actual,
                                         const std::string& goldenPath);
::testing::AssertionResult MatchesGolden(const uint8_t* indices, int width, int height,
                                         const uint8_t palette[16][3],
                                         const std::string& goldenPath);
::testing::AssertionResult PngMatchesGolden(const std::string& actualPngPath,
                                            const std::string& goldenPath);
// The visible graphics page through the current palette.
::testing::AssertionResult ScreenMatchesGolden(const std::string& goldenPath);

}  // namespace golden

#define EXPECT_MATCHES_GOLDEN(actualPng, goldenPath) \
  EXPECT_TRUE(::golden::PngMatchesGolden(actualPng, goldenPath))
#define EXPECT_SCREEN_MATCHES_GOLDEN(goldenPath) \
  EXPECT_TRUE(::golden::ScreenMatchesGolden(goldenPath))
