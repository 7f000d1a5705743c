/*
 * Compares pictures with stored PNG files pixel by pixel, by the colour each index stands for. The
 * overloads for raw indices, a PNG file and the visible screen each build or load an indexed image
 * and end in the same comparison. A failed comparison leaves the actual picture beside the golden
 * one, and a later match removes it.
 */
#include "support/golden.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "platform/graphics.h"

namespace golden {

namespace {

// Keeps the directory and puts .actual before the extension: a/space.png becomes
// a/space.actual.png.
std::string ActualPath(const std::string& goldenPath) {
  std::filesystem::path p(goldenPath);
  return (p.parent_path() / (p.stem().string() + ".actual.png")).string();
}

// Just the exact value "1" counts; unset, empty or "true" means no.
bool UpdateWanted() {
  const char* v = std::getenv("LUMEN_UPDATE_GOLDEN");
  return v && std::strcmp(v, "1") == 0;
}

// Returns an empty string on success and otherwise the error in brackets, so callers can append
// the result straight to a failure message.
std::string Write(const platform::IndexedImage& image, const std::string& path) {
  uint8_t palette[16][3] = {};
  // A palette with fewer than 16 entries leaves the rest black, and an incomplete last entry is
  // skipped: 10 bytes fill three entries.
  for (size_t i = 0; i < 16 && i * 3 + 2 < image.palette.size(); ++i)
    std::memcpy(palette[i], &image.palette[i * 3], 3);
  std::string error;
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  if (!platform::WriteIndexedPng(path, image.indices.data(), image.width, image.height, palette,
                                 &error))
    return " (" + error + ")";
  return "";
}

// Packs the colour as 0xRRGGBB. An index beyond the palette gets bit 24 set, so it can't equal a
// real colour and matches only the same missing index.
uint32_t ColourAt(const platform::IndexedImage& image, size_t i) {
  const size_t k = size_t(image.indices[i]) * 3;
  if (k + 2 >= image.palette.size()) return 0x1000000u | image.indices[i];   // no such entry
  return uint32_t(image.palette[k]) << 16 | uint32_t(image.palette[k + 1]) << 8 | image.palette[k + 2];
}

}  // namespace

std::string GoldenPath(const std::string& name) {
  return std::string(LUMEN_SOURCE_DIR) + "/tests/fixtures/golden/" + name;
}

::testing::AssertionResult MatchesGolden(const platform::IndexedImage& actual,
                                         const std::string& goldenPath) {
  // The update switch is consulted only here, so an existing golden picture is never overwritten;
  // to renew one, delete it first.
  if (!std::filesystem::exists(goldenPath)) {
    if (UpdateWanted()) {
      const std::string problem = Write(actual, goldenPath);
      if (!problem.empty())
        return ::testing::AssertionFailure() << "cannot write " << goldenPath << problem;
      return ::testing::AssertionSuccess() << "wrote " << goldenPath;
    }
    const std::string actualPath = ActualPath(goldenPath);
    return ::testing::AssertionFailure()
           << "golden image " << goldenPath << " is missing; the picture is in " << actualPath
           << Write(actual, actualPath) << "; LUMEN_UPDATE_GOLDEN=1 makes it the golden one";
  }
  platform::IndexedImage expected;
  std::string error;
  if (!platform::ReadIndexedPng(goldenPath, expected, &error))
    return ::testing::AssertionFailure() << error;
  const std::string actualPath = ActualPath(goldenPath);
  // Sizes must agree before the pixel loop, which uses one index for both pictures.
  if (expected.width != actual.width || expected.height != actual.height) {
    return ::testing::AssertionFailure()
           << "size " << actual.width << "x" << actual.height << " differs from the golden "
           << expected.width << "x" << expected.height << " of " << goldenPath
           << "; actual written to " << actualPath << Write(actual, actualPath);
  }
  size_t differing = 0;
  // Two pictures whose palettes are ordered differently still match if the resulting colours are
  // the same.
  for (size_t i = 0; i < actual.indices.size(); ++i)
    if (ColourAt(actual, i) != ColourAt(expected, i)) ++differing;
  if (differing == 0) {
    // Clears the picture an earlier failed run may have left; a file that doesn't exist is no
    // error here.
    std::filesystem::remove(actualPath);
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure()
         << differing << " pixels differ from " << goldenPath << "; actual written to "
         << actualPath << Write(actual, actualPath);
}

::testing::AssertionResult MatchesGolden(const uint8_t* indices, int width, int height,
                                         const uint8_t palette[16][3],
                                         const std::string& goldenPath) {
  platform::IndexedImage image;
  image.width = width;
  image.height = height;
  // The indices are read as width * height consecutive bytes, row after row without padding.
  image.indices.assign(indices, indices + size_t(width) * size_t(height));
  // 48 bytes are the 16 entries of three components each.
  image.palette.assign(&palette[0][0], &palette[0][0] + 48);
  return MatchesGolden(image, goldenPath);
}

::testing::AssertionResult PngMatchesGolden(const std::string& actualPngPath,
                                            const std::string& goldenPath) {
  platform::IndexedImage image;
  std::string error;
  // An unreadable actual picture fails the check before the golden file is looked at, so nothing
  // is written.
  if (!platform::ReadIndexedPng(actualPngPath, image, &error))
    return ::testing::AssertionFailure() << error;
  return MatchesGolden(image, goldenPath);
}

::testing::AssertionResult ScreenMatchesGolden(const std::string& goldenPath) {
  // The palette is fetched at the time of the call, so a palette change alone can make the same
  // page indices fail.
  uint8_t palette[16][3];
  platform::CurrentRgbPalette(palette);
  return MatchesGolden(platform::VisiblePageIndices(), platform::kScreenWidth,
                       platform::ScreenHeight(), palette, goldenPath);
}

}  // namespace golden
