#include "render/bitmap_file.h"

#include <bit>
#include <climits>
#include <fstream>

namespace tabulon::render {
namespace {

constexpr std::size_t kFileHeaderSize = 14;
constexpr std::size_t kInfoHeaderSize = 40;
constexpr std::size_t kMaxKeptColours = 256;  // pixel values of 8 bits or fewer index these

std::uint16_t u16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
std::uint32_t u32(const unsigned char* p) {
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// Reads up to n bytes; returns how many arrived.
std::size_t readBytes(std::istream& in, unsigned char* out, std::size_t n) {
  in.read(reinterpret_cast<char*>(out), static_cast<std::streamsize>(n));
  return static_cast<std::size_t>(in.gcount());
}

// Skips n bytes (or to the end of the stream).
void skipBytes(std::istream& in, std::uint64_t n) {
  while (n > 0 && in) {
    const auto step = static_cast<std::streamsize>(std::min<std::uint64_t>(n, 1u << 20));
    in.ignore(step);
    if (in.gcount() < step) return;
    n -= static_cast<std::uint64_t>(step);
  }
}

// Reads up to n bytes in steps, so that a header that promises far more
// than the file holds costs only what the file holds.
std::vector<std::uint8_t> readUpTo(std::istream& in, std::uint64_t n) {
  std::vector<std::uint8_t> out;
  constexpr std::uint64_t kStep = 1u << 20;
  while (out.size() < n && in) {
    const std::size_t old = out.size();
    const auto step = static_cast<std::size_t>(std::min<std::uint64_t>(n - old, kStep));
    out.resize(old + step);
    const std::size_t got = readBytes(in, out.data() + old, step);
    out.resize(old + got);
    if (got < step) break;
  }
  return out;
}

bool supportedFormat(const BitmapInfoHeader& h) {
  switch (h.bitCount) {
    case 1: case 4: case 8: case 24: return h.compression == kBitmapRgb ||
             (h.compression == kBitmapRle8 && h.bitCount == 8) ||
             (h.compression == kBitmapRle4 && h.bitCount == 4);
    case 16: case 32: return h.compression == kBitmapRgb || h.compression == kBitmapBitFields ||
             h.compression == kBitmapAlphaBitFields;
    default: return false;
  }
}

bool isRle(const BitmapInfoHeader& h) {
  return h.compression == kBitmapRle8 || h.compression == kBitmapRle4;
}

std::uint64_t rowStride(const BitmapInfoHeader& h) {
  return ((static_cast<std::uint64_t>(h.bitCount) * static_cast<std::uint64_t>(h.width) + 31) / 32) * 4;
}

}  // namespace

std::optional<BitmapFile> loadBitmapFile(std::istream& in) {
  unsigned char fileHeader[kFileHeaderSize];
  if (readBytes(in, fileHeader, kFileHeaderSize) != kFileHeaderSize) return std::nullopt;
  if (u16(fileHeader) != 0x4D42) return std::nullopt;  // "BM"
  const std::uint32_t pixelOffset = u32(fileHeader + 10);

  unsigned char info[kInfoHeaderSize];
  if (readBytes(in, info, kInfoHeaderSize) != kInfoHeaderSize) return std::nullopt;
  BitmapFile file;
  BitmapInfoHeader& h = file.header;
  h.size = u32(info);
  h.width = static_cast<std::int32_t>(u32(info + 4));
  h.height = static_cast<std::int32_t>(u32(info + 8));
  h.planes = u16(info + 12);
  h.bitCount = u16(info + 14);
  h.compression = u32(info + 16);
  h.sizeImage = u32(info + 20);
  h.xPelsPerMeter = static_cast<std::int32_t>(u32(info + 24));
  h.yPelsPerMeter = static_cast<std::int32_t>(u32(info + 28));
  h.clrUsed = u32(info + 32);
  h.clrImportant = u32(info + 36);

  // The 12-byte core header (and anything shorter than 40) is refused.
  if (h.size < kInfoHeaderSize) return std::nullopt;
  if (h.width <= 0 || h.height == 0 || h.height == INT_MIN) return std::nullopt;
  if (!supportedFormat(h)) return std::nullopt;
  if (isRle(h) && h.height < 0) return std::nullopt;  // compressed rows are always bottom-up

  // Bit fields: inside the longer headers (V2 and later), else directly
  // after the 40-byte header.
  if (h.bitCount == 16) file.masks = {0x7C00, 0x03E0, 0x001F};
  if (h.bitCount == 32) file.masks = {0x00FF0000, 0x0000FF00, 0x000000FF};
  const bool bitFields = h.compression == kBitmapBitFields || h.compression == kBitmapAlphaBitFields;
  if (h.size > kInfoHeaderSize) {
    unsigned char extra[12] = {};
    const std::uint64_t rest = h.size - kInfoHeaderSize;
    const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(rest, sizeof extra));
    if (readBytes(in, extra, want) != want) return std::nullopt;
    if (bitFields && want == sizeof extra) file.masks = {u32(extra), u32(extra + 4), u32(extra + 8)};
    skipBytes(in, rest - want);
  } else if (bitFields) {
    unsigned char extra[16] = {};
    const std::size_t want = h.compression == kBitmapAlphaBitFields ? 16 : 12;
    if (readBytes(in, extra, want) != want) return std::nullopt;
    file.masks = {u32(extra), u32(extra + 4), u32(extra + 8)};
  }

  // Colour count: colours-used when given, else a full table for 8 bits
  // or fewer and none above.
  std::uint64_t colourCount = h.clrUsed;
  if (colourCount == 0 && h.bitCount <= 8) colourCount = 1u << h.bitCount;
  if (colourCount * 4 > kMaxBitmapBytes) return std::nullopt;
  h.clrUsed = static_cast<std::uint32_t>(colourCount);

  const std::uint64_t computedSize = rowStride(h) * static_cast<std::uint64_t>(file.pixelHeight());
  if (computedSize > kMaxBitmapBytes || h.sizeImage > kMaxBitmapBytes) return std::nullopt;
  if (static_cast<std::uint64_t>(h.width) * static_cast<std::uint64_t>(file.pixelHeight()) * 4 >
      kMaxBitmapBytes)
    return std::nullopt;
  if (h.sizeImage == 0 && !isRle(h)) h.sizeImage = static_cast<std::uint32_t>(computedSize);

  // Colour table: only the entries a pixel can index are kept.
  const auto kept = static_cast<std::size_t>(std::min<std::uint64_t>(colourCount, kMaxKeptColours));
  file.colours.resize(h.bitCount <= 8 ? kept : 0);
  for (std::size_t i = 0; i < colourCount; ++i) {
    unsigned char q[4] = {};
    if (i >= file.colours.size()) {
      skipBytes(in, (colourCount - i) * 4);
      break;
    }
    if (readBytes(in, q, 4) != 4) break;  // the rest stays as allocated (black)
    file.colours[i] = {q[0], q[1], q[2], q[3]};
  }

  if (pixelOffset != 0) {
    in.clear();
    in.seekg(pixelOffset, std::ios::beg);
  }
  // Uncompressed rows need the whole computed size whatever the header
  // claims; compressed data is as long as its image size (or the rest of
  // the file when that is 0).
  const std::uint64_t want = isRle(h) ? (h.sizeImage != 0 ? h.sizeImage : kMaxBitmapBytes)
                                      : computedSize;
  if (in) file.pixels = readUpTo(in, want);
  return file;
}

std::optional<BitmapFile> loadBitmapFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  return loadBitmapFile(in);
}

namespace {

constexpr std::uint32_t argb(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  return 0xFF000000u | (static_cast<std::uint32_t>(r) << 16) | (static_cast<std::uint32_t>(g) << 8) | b;
}

// One channel from a bit-field mask, scaled to 8 bits.
std::uint8_t channel(std::uint32_t pixel, std::uint32_t mask) {
  if (mask == 0) return 0;
  const int shift = std::countr_zero(mask);
  const std::uint32_t field = mask >> shift;
  const int bits = std::bit_width(field);
  const std::uint32_t value = (pixel & mask) >> shift;
  if (bits >= 8) return static_cast<std::uint8_t>(value >> (bits - 8));
  const std::uint32_t max = (1u << bits) - 1;
  return static_cast<std::uint8_t>(value * 255u / max);
}

class Decoder {
 public:
  explicit Decoder(const BitmapFile& file) : file_(file) {
    image_.width = file.pixelWidth();
    image_.height = file.pixelHeight();
    background_ = paletteColour(0);
    if (file.header.bitCount > 8) background_ = argb(0, 0, 0);
    image_.pixels.assign(static_cast<std::size_t>(image_.width) * image_.height, background_);
  }

  Bitmap run() {
    if (isRle(file_.header))
      decodeRle();
    else
      decodeRows();
    return std::move(image_);
  }

 private:
  std::uint8_t byte(std::uint64_t i) const { return i < file_.pixels.size() ? file_.pixels[i] : 0; }

  std::uint32_t paletteColour(std::uint32_t index) const {
    if (index >= file_.colours.size()) return argb(0, 0, 0);
    const RgbQuad& q = file_.colours[index];
    return argb(q.red, q.green, q.blue);
  }

  // Row index in the file (0 = first stored row) to image row (0 = top).
  int imageRow(int fileRow) const {
    return file_.header.height > 0 ? image_.height - 1 - fileRow : fileRow;
  }

  void put(int x, int fileRow, std::uint32_t colour) {
    if (x < 0 || x >= image_.width || fileRow < 0 || fileRow >= image_.height) return;
    image_.pixels[static_cast<std::size_t>(imageRow(fileRow)) * image_.width + x] = colour;
  }

  void decodeRows() {
    const std::uint64_t stride = rowStride(file_.header);
    const unsigned bpp = file_.header.bitCount;
    for (int row = 0; row < image_.height; ++row) {
      const std::uint64_t base = stride * static_cast<std::uint64_t>(row);
      if (base >= file_.pixels.size()) break;  // missing rows keep the background
      for (int x = 0; x < image_.width; ++x) {
        const auto ux = static_cast<std::uint64_t>(x);
        std::uint32_t colour = 0;
        switch (bpp) {
          case 1: colour = paletteColour((byte(base + ux / 8) >> (7 - ux % 8)) & 1u); break;
          case 4: colour = paletteColour((byte(base + ux / 2) >> (ux % 2 ? 0 : 4)) & 0xFu); break;
          case 8: colour = paletteColour(byte(base + ux)); break;
          case 16: {
            const std::uint32_t p = byte(base + ux * 2) | (byte(base + ux * 2 + 1) << 8);
            colour = argb(channel(p, file_.masks[0]), channel(p, file_.masks[1]), channel(p, file_.masks[2]));
            break;
          }
          case 24: colour = argb(byte(base + ux * 3 + 2), byte(base + ux * 3 + 1), byte(base + ux * 3)); break;
          case 32: {
            const std::uint64_t o = base + ux * 4;
            const std::uint32_t p = byte(o) | (byte(o + 1) << 8) | (byte(o + 2) << 16) |
                                    (static_cast<std::uint32_t>(byte(o + 3)) << 24);
            colour = argb(channel(p, file_.masks[0]), channel(p, file_.masks[1]), channel(p, file_.masks[2]));
            break;
          }
          default: break;
        }
        put(x, row, colour);
      }
    }
  }

  // RLE8 and RLE4: runs (count, value), and escapes 0 0 end of line,
  // 0 1 end of bitmap, 0 2 dx dy move, 0 n n literal pixels (padded to a
  // 16-bit boundary).
  void decodeRle() {
    const bool four = file_.header.compression == kBitmapRle4;
    const std::uint64_t size = file_.pixels.size();
    std::uint64_t i = 0;
    int x = 0, row = 0;
    while (i + 1 < size && row < image_.height) {
      const unsigned count = file_.pixels[i];
      const unsigned value = file_.pixels[i + 1];
      i += 2;
      if (count > 0) {
        // Only the part of a run inside the row is painted; x stops at the
        // right edge so that long data cannot make it grow without bound.
        const unsigned inside = x < image_.width ? std::min<unsigned>(count, static_cast<unsigned>(image_.width - x)) : 0;
        for (unsigned k = 0; k < inside; ++k) {
          const unsigned index = four ? ((k % 2) ? value & 0xFu : value >> 4) : value;
          put(x + static_cast<int>(k), row, paletteColour(index));
        }
        x = advance(x, count);
        continue;
      }
      if (value == 0) {  // end of line
        x = 0;
        ++row;
      } else if (value == 1) {  // end of bitmap
        break;
      } else if (value == 2) {  // move
        x = advance(x, byte(i));
        row += byte(i + 1);  // row stays below height + 256: the loop ends past the last row
        i += 2;
      } else {  // literal pixels
        const std::uint64_t bytes = four ? (value + 1) / 2 : value;
        const unsigned inside = x < image_.width ? std::min<unsigned>(value, static_cast<unsigned>(image_.width - x)) : 0;
        for (unsigned k = 0; k < inside; ++k) {
          const unsigned b = byte(i + (four ? k / 2 : k));
          const unsigned index = four ? ((k % 2) ? b & 0xFu : b >> 4) : b;
          put(x + static_cast<int>(k), row, paletteColour(index));
        }
        x = advance(x, value);
        i += bytes + (bytes % 2);
      }
    }
  }

  int advance(int x, unsigned by) const {
    return static_cast<int>(std::min<long long>(static_cast<long long>(x) + by, image_.width));
  }

  const BitmapFile& file_;
  Bitmap image_;
  std::uint32_t background_ = 0;
};

}  // namespace

Bitmap decodeBitmapFile(const BitmapFile& file) { return Decoder(file).run(); }

void drawBitmap(Surface& surface, const Bitmap& image, const Rect& dest) {
  if (image.width <= 0 || image.height <= 0) return;
  surface.stretchBitmap(dest, image, RasterOp::Copy);
}

}  // namespace tabulon::render
