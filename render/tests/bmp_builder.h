// Builds bitmap files in memory for the loader tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tabulon::render::testing {

// The fields are written as they are, without checks, so a spec can also describe a broken file.
// The defaults give a 1 x 1 image of 24 bits with no pixel data.
struct BmpSpec {
  std::int32_t width = 1;
  std::int32_t height = 1;
  std::uint16_t bitCount = 24;
  std::uint32_t compression = 0;
  std::uint32_t sizeImage = 0;
  std::uint32_t clrUsed = 0;
  std::uint32_t headerSize = 40;
  std::vector<std::uint32_t> masks;    // written after a 40-byte header, or inside a longer one
  std::vector<std::uint32_t> palette;  // 0x00RRGGBB
  std::vector<std::uint8_t> pixels;    // as stored
  bool pixelOffset = true;             // write the pixel offset (else 0)
};

// Shifts put the low byte first, as the format wants, whatever the byte order of the host.
inline void put16(std::string& s, std::uint32_t v) {
  s.push_back(static_cast<char>(v & 0xFF));
  s.push_back(static_cast<char>((v >> 8) & 0xFF));
}
inline void put32(std::string& s, std::uint32_t v) {
  put16(s, v & 0xFFFF);
  put16(s, v >> 16);
}

// The parts after the file header are built first, because that header holds the offset and total
// size derived from their lengths.
inline std::string buildBmp(const BmpSpec& b) {
  std::string info;
  put32(info, b.headerSize);
  put32(info, static_cast<std::uint32_t>(b.width));
  put32(info, static_cast<std::uint32_t>(b.height));
  put16(info, 1);
  put16(info, b.bitCount);
  put32(info, b.compression);
  put32(info, b.sizeImage);
  put32(info, 2835);
  put32(info, 2835);
  put32(info, b.clrUsed);
  put32(info, 0);
  std::string extra;
  // A 124-byte header gets the masks and then zeros up to its stated size. With 40 bytes the masks
  // lie outside the header but still count towards the pixel offset.
  if (b.headerSize > 40) {
    for (std::uint32_t m : b.masks) put32(extra, m);
    while (40 + extra.size() < b.headerSize) extra.push_back('\0');
  } else {
    for (std::uint32_t m : b.masks) put32(extra, m);
  }
  std::string table;
  for (std::uint32_t c : b.palette) {
    // The stored order is blue, green, red, 0.
    table.push_back(static_cast<char>(c & 0xFF));
    table.push_back(static_cast<char>((c >> 8) & 0xFF));
    table.push_back(static_cast<char>((c >> 16) & 0xFF));
    table.push_back('\0');
  }
  const std::uint32_t offset = static_cast<std::uint32_t>(14 + info.size() + extra.size() + table.size());
  std::string file = "BM";
  put32(file, offset + static_cast<std::uint32_t>(b.pixels.size()));
  put32(file, 0);
  put32(file, b.pixelOffset ? offset : 0);
  file += info + extra + table;
  file.append(b.pixels.begin(), b.pixels.end());
  return file;
}

}  // namespace tabulon::render::testing
