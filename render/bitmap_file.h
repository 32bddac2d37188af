// BMP files ("BM" device-independent bitmaps): loading into
// one block (information header, colour table, pixel rows as stored) and
// turning the block into an image to stretch onto a page.
//
// Beyond 1-, 4-, 8- and 24-bit files this also reads 16- and 32-bit files
// (with or without bit-field masks, and with the longer V2-V5 headers),
// RLE8 and RLE4 compression and top-down rows. A file whose declared
// pixel data, colour table or decoded image would need more than
// kMaxBitmapBytes is refused, as are headers that cannot describe an
// image (the old 12-byte core header, zero or negative width, zero
// height, unknown bit counts or compressions).
#pragma once

#include <array>
#include <cstdint>
#include <istream>
#include <optional>
#include <string>
#include <vector>

#include "render/surface.h"

namespace tabulon::render {

inline constexpr std::uint64_t kMaxBitmapBytes = 256ull * 1024 * 1024;

// The 40-byte information header, fields as in the file.
struct BitmapInfoHeader {
  std::uint32_t size = 40;
  std::int32_t width = 0;
  std::int32_t height = 0;  // positive: bottom row first; negative: top row first
  std::uint16_t planes = 1;
  std::uint16_t bitCount = 0;
  std::uint32_t compression = 0;
  std::uint32_t sizeImage = 0;
  std::int32_t xPelsPerMeter = 0;
  std::int32_t yPelsPerMeter = 0;
  std::uint32_t clrUsed = 0;
  std::uint32_t clrImportant = 0;
};

enum BitmapCompression : std::uint32_t {
  kBitmapRgb = 0,
  kBitmapRle8 = 1,
  kBitmapRle4 = 2,
  kBitmapBitFields = 3,
  kBitmapAlphaBitFields = 6,
};

struct RgbQuad {
  std::uint8_t blue = 0;
  std::uint8_t green = 0;
  std::uint8_t red = 0;
  std::uint8_t reserved = 0;
};

// A loaded bitmap file. The header's colours-used and image-size fields
// hold the computed values when the file left them 0. `pixels` holds what
// the file supplied; bytes it did not supply read as 0.
struct BitmapFile {
  BitmapInfoHeader header;
  std::vector<RgbQuad> colours;          // colour table, colours-used entries
  std::array<std::uint32_t, 3> masks{};  // red, green, blue bit fields (16 and 32 bit)
  std::vector<std::uint8_t> pixels;

  int pixelWidth() const { return header.width; }
  int pixelHeight() const { return header.height < 0 ? -header.height : header.height; }
};

// Reads a bitmap file from a stream positioned at its first byte; nothing
// when the data is not a bitmap this loader can draw.
std::optional<BitmapFile> loadBitmapFile(std::istream& in);
// The same from a file on disk (UTF-8 path); nothing when it cannot be
// opened.
std::optional<BitmapFile> loadBitmapFile(const std::string& path);

// The image of a loaded file, rows top to bottom, opaque colours from the
// colour table (or the bit fields). Pixels the data leaves undefined (RLE
// skips, missing bytes) take colour table entry 0, or black.
Bitmap decodeBitmapFile(const BitmapFile& file);

// Stretches an image onto the destination rectangle (device space, y
// upward: `top` is the upper edge), replacing what lies under it.
void drawBitmap(Surface& surface, const Bitmap& image, const Rect& dest);

}  // namespace tabulon::render
