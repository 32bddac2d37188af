#include "print/png_file.h"

#include <png.h>
#include <unistd.h>
#include <zlib.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

namespace tabulon::print {
namespace {

struct FileCloser {
  void operator()(std::FILE* f) const {
    if (f) std::fclose(f);
  }
};

// The libpng part: no C++ object with a destructor may live in this frame,
// since libpng reports errors by a long jump out of it.
bool encode(std::FILE* file, const QImage& page, bool grey, int dpi, png_bytep greyRow) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, static_cast<png_uint_32>(page.width()), static_cast<png_uint_32>(page.height()), 8,
               grey ? PNG_COLOR_TYPE_GRAY : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  const auto dotsPerMetre = static_cast<png_uint_32>(std::lround(dpi / 0.0254));
  png_set_pHYs(png, info, dotsPerMetre, dotsPerMetre, PNG_RESOLUTION_METER);
  // The up filter turns the rows of blank paper and of repeated lines
  // into zeros, which zlib's fastest level with run-length matching packs
  // well and fast.
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_UP);
  png_set_compression_level(png, 1);
  png_set_compression_strategy(png, Z_RLE);
  png_write_info(png, info);
  if (!grey) {
    // Qt's RGB32 is B, G, R, unused in memory: libpng reorders and drops.
    png_set_bgr(png);
    png_set_filler(png, 0, PNG_FILLER_AFTER);
  }
  const int width = page.width();
  for (int y = 0; y < page.height(); ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(page.constScanLine(y));
    if (grey) {
      for (int x = 0; x < width; ++x) greyRow[x] = static_cast<png_byte>(row[x] & 0xFF);
      png_write_row(png, greyRow);
    } else {
      png_write_row(png, reinterpret_cast<png_const_bytep>(row));
    }
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

namespace {

bool writeTo(std::FILE* opened, const QImage& page, bool grey, int dpi) {
  std::unique_ptr<std::FILE, FileCloser> file(opened);
  if (!file) return false;
  if (page.format() != QImage::Format_RGB32 && page.format() != QImage::Format_ARGB32) return false;
  std::vector<png_byte> greyRow(static_cast<size_t>(page.width()));
  if (!encode(file.get(), page, grey, dpi, greyRow.data())) return false;
  return std::fclose(file.release()) == 0;
}

}  // namespace

bool writePng(const std::string& path, const QImage& page, bool grey, int dpi) {
  return writeTo(std::fopen(path.c_str(), "wb"), page, grey, dpi);
}

bool writePng(int fd, const QImage& page, bool grey, int dpi) {
  const int own = ::dup(fd);
  std::FILE* file = own >= 0 ? ::fdopen(own, "wb") : nullptr;
  if (file == nullptr && own >= 0) ::close(own);
  return writeTo(file, page, grey, dpi);
}

}  // namespace tabulon::print
