/*
 * Exercises the indexed PNG writer and reader through real files in the test output directory,
 * then the golden image comparison built on the same format. A small image must survive a write
 * and a read unchanged, failures must come back as false, and a golden mismatch must leave the
 * actual image on disk for inspection.
 */
#include "platform/png_image.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/graphics.h"
#include "support/golden.h"

using namespace platform;

namespace {

std::string OutPath(const std::string& name) {
  // Creates only the output directory itself; a subdirectory inside name stays missing, which the
  // failed write test relies on.
  std::filesystem::create_directories(LUMEN_TEST_OUTPUT_DIR);
  return std::string(LUMEN_TEST_OUTPUT_DIR) + "/" + name;
}

}  // namespace

TEST(PngImage, IndicesAndPaletteRoundTripInFourBits) {
  const int w = 7, h = 3;   // odd width: the last byte of a row holds one pixel
  uint8_t indices[w * h];
  // Steps of 5 modulo 16 go 0, 5, 10, 15, 4 and so on, reaching all 16 indices within the 21
  // pixels.
  for (int i = 0; i < w * h; ++i) indices[i] = uint8_t((i * 5) % 16);
  uint8_t palette[16][3];
  for (int i = 0; i < 16; ++i) palette[i][0] = uint8_t(i * 16), palette[i][1] = uint8_t(255 - i), palette[i][2] = 7;
  const std::string path = OutPath("roundtrip.png");
  std::string error;
  ASSERT_TRUE(WriteIndexedPng(path, indices, w, h, palette, &error)) << error;
  IndexedImage back;
  ASSERT_TRUE(ReadIndexedPng(path, back, &error)) << error;
  EXPECT_EQ(back.width, w);
  EXPECT_EQ(back.height, h);
  EXPECT_EQ(back.indices, std::vector<uint8_t>(indices, indices + w * h));
  ASSERT_EQ(back.palette.size(), 48u);
  // Entry 9 starts at byte 27 of the flat RGB list: red 9 * 16 = 144, green 255 - 9 = 246.
  EXPECT_EQ(back.palette[3 * 9], 144);
  EXPECT_EQ(back.palette[3 * 9 + 1], 246);
  // four bits a pixel: far smaller than one byte a pixel would be for a whole screen
  EXPECT_LT(std::filesystem::file_size(path), 200u);
}

TEST(PngImage, ReportsFilesItCannotUse) {
  IndexedImage image;
  std::string error;
  EXPECT_FALSE(ReadIndexedPng(OutPath("no-such-file.png"), image, &error));
  EXPECT_NE(error.find("no-such-file"), std::string::npos);
  const std::string junk = OutPath("junk.png");
  std::ofstream(junk) << "not a png at all";
  EXPECT_FALSE(ReadIndexedPng(junk, image, &error));
  uint8_t px = 0, pal[16][3] = {};
  EXPECT_FALSE(WriteIndexedPng(OutPath("missing-dir/x.png"), &px, 1, 1, pal, &error));
}

TEST(Golden, MismatchWritesTheActualImageAndCountsPixels) {
  uint8_t pal[16][3] = {};
  pal[1][0] = 255;
  uint8_t a[4] = {0, 1, 1, 0}, b[4] = {0, 1, 0, 0};
  const std::string goldenPath = OutPath("golden-check.png");
  const std::string actualPath = OutPath("golden-check.actual.png");
  ASSERT_TRUE(WriteIndexedPng(goldenPath, a, 2, 2, pal));
  // A file left by an earlier run would satisfy the exists check below.
  std::filesystem::remove(actualPath);
  EXPECT_TRUE(golden::MatchesGolden(a, 2, 2, pal, goldenPath));
  const auto result = golden::MatchesGolden(b, 2, 2, pal, goldenPath);
  EXPECT_FALSE(result);
  EXPECT_NE(std::string(result.message()).find("1 pixels differ"), std::string::npos);
  EXPECT_TRUE(std::filesystem::exists(actualPath));
  // the same colours under other indices still match
  uint8_t pal2[16][3] = {};
  // Entry 5 here is the same red as entry 1 in pal.
  pal2[5][0] = 255;
  uint8_t c[4] = {0, 5, 5, 0};
  EXPECT_TRUE(golden::MatchesGolden(c, 2, 2, pal2, goldenPath));
}
