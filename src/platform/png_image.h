// Paletted PNG files: screenshots and golden images of the 16-colour screen.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

struct IndexedImage {
  int width = 0, height = 0;
  std::vector<uint8_t> indices;         // width * height, row by row
  std::vector<uint8_t> palette;         // 3 bytes (R, G, B) per entry
};

// Writes `indices` (values 0..15) with a 16-entry palette as a 4-bit paletted PNG. Answers
// false with a reason in `error` when the file cannot be written.
bool WriteIndexedPng(const std::string& path, const uint8_t* indices, int width, int height,
                     const uint8_t palette[16][3], std::string* error = nullptr);
// Reads a paletted PNG (1, 2, 4 or 8 bits per pixel) into indices and palette.
bool ReadIndexedPng(const std::string& path, IndexedImage& image, std::string* error = nullptr);

// The visible graphics page as a PNG, through the current palette.
bool WriteScreenPng(const std::string& path, std::string* error = nullptr);

}  // namespace platform
