/*
 * Converts between arrays of one palette index per byte and paletted PNG files, using libpng.
 * Writing packs two pixels into each byte inside the callback given to WriteWholeFile. Reading
 * takes the header first, so that the image can be sized before its rows are decoded into it.
 * WriteRows, ReadHeader and ReadRows turn a libpng error into false, and their callers create and
 * destroy the libpng structures around them.
 */
#include "platform/png_image.h"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/files.h"
#include "platform/graphics.h"

namespace platform {

namespace {

void Fail(std::string* error, const std::string& what) {
  if (error) *error = what;
}

// Closes the file on every return path; a failed open leaves f null and nothing to close.
struct File {
  FILE* f;
  ~File() {
    if (f) std::fclose(f);
  }
};

// The libpng calls live in functions without C++ objects: its errors longjmp out of them.
bool WriteRows(png_structp png, png_infop info, FILE* f, const uint8_t* indices, int width,
               int height, const png_color* colours, uint8_t* row) {
  // A libpng error comes back here a second time with a nonzero value. The structures are left for
  // the caller to destroy.
  if (setjmp(png_jmpbuf(png))) return false;
  png_init_io(png, f);
  png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 4, PNG_COLOR_TYPE_PALETTE,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_PLTE(png, info, colours, 16);
  png_write_info(png, info);
  // Two pixels share a byte and an odd width rounds up: 5 pixels take 3 bytes.
  const size_t rowBytes = size_t(width + 1) / 2;
  for (int y = 0; y < height; ++y) {
    const uint8_t* src = indices + size_t(y) * size_t(width);
    // The loop below only ORs bits in, so the previous row must be wiped first.
    std::memset(row, 0, rowBytes);
    // The left pixel of a pair goes into the high four bits: indices 3 and 10 become 0x3A.
    for (int x = 0; x < width; ++x) row[x / 2] |= uint8_t((src[x] & 15) << ((x & 1) ? 0 : 4));
    png_write_row(png, row);
  }
  png_write_end(png, nullptr);
  return true;
}

// Plain data without destructors, so a longjmp can pass over it.
struct PngHeader {
  png_uint_32 width, height;
  int paletteCount;
  png_color palette[256];
};

bool ReadHeader(png_structp png, png_infop info, FILE* f, PngHeader* header) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_init_io(png, f);
  png_read_info(png, info);
  if (png_get_color_type(png, info) != PNG_COLOR_TYPE_PALETTE) return false;
  png_set_packing(png);   // one index per byte
  png_read_update_info(png, info);
  header->width = png_get_image_width(png, info);
  header->height = png_get_image_height(png, info);
  png_colorp colours = nullptr;
  header->paletteCount = 0;
  png_get_PLTE(png, info, &colours, &header->paletteCount);
  // Copied out because the palette libpng points to belongs to the info structure, which the
  // caller destroys.
  std::memcpy(header->palette, colours, sizeof(png_color) * size_t(header->paletteCount));
  return true;
}

bool ReadRows(png_structp png, png_infop info, uint8_t* indices, png_uint_32 width,
              png_uint_32 height) {
  // ReadHeader has returned, so its jump target is dead and a new one must be set before more
  // libpng calls.
  if (setjmp(png_jmpbuf(png))) return false;
  for (png_uint_32 y = 0; y < height; ++y) png_read_row(png, indices + size_t(y) * width, nullptr);
  png_read_end(png, info);
  return true;
}

}  // namespace

bool WriteIndexedPng(const std::string& path, const uint8_t* indices, int width, int height,
                     const uint8_t palette[16][3], std::string* error) {
  png_color colours[16];
  for (int i = 0; i < 16; ++i) colours[i] = {palette[i][0], palette[i][1], palette[i][2]};
  std::vector<uint8_t> row(size_t(width + 1) / 2 + 1);
  std::string why;
  const bool ok = WriteWholeFile(path, [&](FILE* f) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // A failed creation leaves info null, which skips the writing and reports false.
    const bool written = info && WriteRows(png, info, f, indices, width, height, colours, row.data());
    png_destroy_write_struct(&png, &info);
    return written;
  }, why);
  if (!ok) Fail(error, why);
  return ok;
}

bool ReadIndexedPng(const std::string& path, IndexedImage& image, std::string* error) {
  File file{std::fopen(path.c_str(), "rb")};
  if (!file.f) {
    Fail(error, "cannot open " + path + ": " + std::strerror(errno));
    return false;
  }
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  PngHeader header{};
  // The size is checked before anything is allocated from it: at the limit the indices take 16384
  // * 16384 = 268435456 bytes.
  bool ok = info && ReadHeader(png, info, file.f, &header) && header.width <= 16384 &&
            header.height <= 16384;
  // A bad header leaves the caller's image untouched; a failure in the rows leaves it partly
  // filled.
  if (ok) {
    image.width = int(header.width);
    image.height = int(header.height);
    image.palette.clear();
    for (int i = 0; i < header.paletteCount; ++i)
      image.palette.insert(image.palette.end(),
                           {header.palette[i].red, header.palette[i].green, header.palette[i].blue});
    image.indices.assign(size_t(header.width) * header.height, 0);
    ok = ReadRows(png, info, image.indices.data(), header.width, header.height);
  }
  png_destroy_read_struct(&png, &info, nullptr);
  if (!ok) Fail(error, path + " is not a readable paletted PNG");
  return ok;
}

bool WriteScreenPng(const std::string& path, std::string* error) {
  uint8_t palette[16][3];
  CurrentRgbPalette(palette);
  return WriteIndexedPng(path, VisiblePageIndices(), kScreenWidth, ScreenHeight(), palette, error);
}

}  // namespace platform
