/*
 * Turns PNG and JPEG files into opaque bitmaps with libpng and libjpeg. decodeImageFile picks the
 * decoder from the first bytes, rewinds, and passes on the open file, which it still owns. Both
 * libraries report errors by longjmp, so each decoder sets its return point before reading and
 * destroys the library's state on every way out. Sizes pass through fits before pixel memory is
 * allocated. PNG pixels are then laid on white, while JPEG pixels are turned by their Exif
 * orientation.
 */
#include "render/raster/image_files.h"

// clang-format off
#include <cstdio>  // jpeglib.h needs FILE first
#include <jpeglib.h>
// clang-format on
#include <png.h>

#include <csetjmp>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "render/image_decoder.h"

namespace tabulon::render::raster {
namespace {

// The decoders return normally even after a longjmp, so the file is closed on every path.
struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// x * a / 255, rounded as the painter's blending rounds it.
std::uint32_t mul255(std::uint32_t x, std::uint32_t a) {
  // Rounds to nearest without dividing: x = 200, a = 128 gives t = 25728, then (25728 + 100) >> 8
  // = 100, where the exact value is 100.39.
  const std::uint32_t t = x * a + 0x80;
  return (t + (t >> 8)) >> 8;
}

// A pixel with alpha laid on white paper.
std::uint32_t onWhite(std::uint32_t r, std::uint32_t g, std::uint32_t b, std::uint32_t a) {
  // The paper's share is exactly 255 - a, and a colour's share is at most a, so no sum passes 255
  // and carries into the next channel. With r = 200 and a = 128, red becomes 100 + 127 = 227.
  const std::uint32_t paper = mul255(255, 255 - a);
  return 0xFF000000u | (mul255(r, a) + paper) << 16 | (mul255(g, a) + paper) << 8 | (mul255(b, a) + paper);
}

bool fits(std::uint64_t width, std::uint64_t height, std::uint64_t maxBytes) {
  // Four bytes a pixel, multiplied in 64 bits: PNG sides of at most 0x7fffffff keep the product
  // below 2^64. The INT32_MAX bounds let callers cast both sides to int.
  return width > 0 && height > 0 && width * height * 4 <= maxBytes && width <= INT32_MAX && height <= INT32_MAX;
}

std::optional<Bitmap> decodePng(std::FILE* file, std::uint64_t maxBytes) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) return std::nullopt;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    return std::nullopt;
  }
  // Held outside the jump's reach: a longjmp skips no destructor of them.
  auto rows = std::make_unique<std::vector<png_bytep>>();
  auto data = std::make_unique<std::vector<std::uint8_t>>();
  // Returns 0 at first, and nonzero when a libpng call below fails. png and info are set before
  // this point and not changed until they are destroyed, so their values still hold after the
  // jump.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return std::nullopt;
  }
  png_init_io(png, file);
  // Lifts libpng's own default limit on each side, leaving the decision to fits.
  png_set_user_limits(png, 0x7fffffff, 0x7fffffff);
  png_read_info(png, info);
  const png_uint_32 width = png_get_image_width(png, info);
  const png_uint_32 height = png_get_image_height(png, info);
  if (!fits(width, height, maxBytes)) {
    png_destroy_read_struct(&png, &info, nullptr);
    return std::nullopt;
  }
  // Every colour type becomes 8-bit RGBA.
  png_set_expand(png);
  // Scales 16-bit samples with rounding instead of dropping the low byte: 0x00FF becomes 1, not 0.
  png_set_scale_16(png);
  png_set_gray_to_rgb(png);
  // Adds an opaque alpha byte only where the image has none; real alpha is kept.
  png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
  // Must be asked for before png_read_update_info, which fixes the transformations. png_read_image
  // then merges the passes of an interlaced file into full rows.
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  // The row pointers below are spaced width * 4 bytes apart, so a longer row would be written over
  // the next one and past the end.
  if (png_get_rowbytes(png, info) != static_cast<std::size_t>(width) * 4) {
    png_destroy_read_struct(&png, &info, nullptr);
    return std::nullopt;
  }
  data->resize(static_cast<std::size_t>(width) * height * 4);
  rows->resize(height);
  for (png_uint_32 y = 0; y < height; ++y) (*rows)[y] = data->data() + static_cast<std::size_t>(y) * width * 4;
  png_read_image(png, rows->data());
  // An error found after the last row still jumps back and gives no image.
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);

  // Created after the last libpng call, so no longjmp can skip its destructor.
  Bitmap bitmap;
  bitmap.width = static_cast<int>(width);
  bitmap.height = static_cast<int>(height);
  bitmap.pixels.resize(static_cast<std::size_t>(width) * height);
  const std::uint8_t* p = data->data();
  for (std::uint32_t& pixel : bitmap.pixels) {
    // A shortcut for opaque pixels: onWhite gives the same value at alpha 255.
    pixel = p[3] == 0xFF ? 0xFF000000u | std::uint32_t{p[0]} << 16 | std::uint32_t{p[1]} << 8 | p[2]
                         : onWhite(p[0], p[1], p[2], p[3]);
    p += 4;
  }
  return bitmap;
}

struct JpegError {
  // Must stay the first member, because jpegFailed casts libjpeg's pointer to it back to
  // JpegError.
  jpeg_error_mgr manager{};
  std::jmp_buf jump{};
};

// Replaces libjpeg's default handler, which ends the process. It must not return to libjpeg.
void jpegFailed(j_common_ptr info) {
  auto* error = reinterpret_cast<JpegError*>(info->err);
  std::longjmp(error->jump, 1);
}

// Warnings neither print nor stop the decoding; only error_exit does that.
void jpegQuiet(j_common_ptr, int) {}

// The orientation an Exif block (APP1) gives, 1 to 8; 1 when it gives none.
int exifOrientation(const jpeg_decompress_struct& info) {
  for (jpeg_saved_marker_ptr m = info.marker_list; m; m = m->next) {
    // 14 bytes are the 6 of the Exif mark and the 8 of the TIFF header, so the byte order and the
    // u32 at offset 4 can be read. Other APP1 blocks are passed over.
    if (m->marker != JPEG_APP0 + 1 || m->data_length < 14 || std::memcmp(m->data, "Exif\0\0", 6) != 0) continue;
    const JOCTET* tiff = m->data + 6;
    const std::size_t size = m->data_length - 6;
    const bool little = tiff[0] == 'I' && tiff[1] == 'I';
    if (!little && !(tiff[0] == 'M' && tiff[1] == 'M')) return 1;
    // Offsets count from the TIFF header, and these readers check no bounds; callers compare with
    // size first.
    const auto u16 = [&](std::size_t at) -> unsigned {
      return little ? tiff[at] | tiff[at + 1] << 8 : tiff[at] << 8 | tiff[at + 1];
    };
    const auto u32 = [&](std::size_t at) -> std::size_t {
      return little ? std::size_t{u16(at)} | std::size_t{u16(at + 2)} << 16 : std::size_t{u16(at)} << 16 | u16(at + 2);
    };
    const std::size_t ifd = u32(4);
    if (ifd + 2 > size) return 1;
    const unsigned entries = u16(ifd);
    for (unsigned i = 0; i < entries; ++i) {
      // Entries are 12 bytes after a 2-byte count: with the IFD at 8, the first starts at 10 and
      // its value at 18.
      const std::size_t at = ifd + 2 + std::size_t{i} * 12;
      if (at + 12 > size) return 1;
      if (u16(at) == 0x0112) {
        const unsigned value = u16(at + 8);
        return value >= 1 && value <= 8 ? static_cast<int>(value) : 1;
      }
    }
  }
  return 1;
}

// The image turned as its Exif orientation says, as a camera meant it.
Bitmap oriented(const Bitmap& in, int orientation) {
  if (orientation <= 1) return in;
  const int w = in.width, h = in.height;
  // Orientations 5 to 8 exchange the axes, so width and height change places.
  const bool swap = orientation >= 5;
  Bitmap out;
  out.width = swap ? h : w;
  out.height = swap ? w : h;
  out.pixels.resize(in.pixels.size());
  // Where the pixel (x, y) of the turned image comes from.
  const auto source = [&](int x, int y) -> std::pair<int, int> {
    // For 6 and a 23 x 17 input, the output is 17 x 23 and its (16, 0) comes from (0, 0): the top
    // left corner moves to the top right, a clockwise quarter turn.
    switch (orientation) {
      case 2: return {w - 1 - x, y};
      case 3: return {w - 1 - x, h - 1 - y};
      case 4: return {x, h - 1 - y};
      case 5: return {y, x};
      case 6: return {y, h - 1 - x};
      case 7: return {w - 1 - y, h - 1 - x};
      default: return {w - 1 - y, x};  // 8
    }
  };
  for (int y = 0; y < out.height; ++y) {
    for (int x = 0; x < out.width; ++x) {
      const auto [sx, sy] = source(x, y);
      out.pixels[static_cast<std::size_t>(y) * out.width + x] = in.at(sx, sy);
    }
  }
  return out;
}

std::optional<Bitmap> decodeJpeg(std::FILE* file, std::uint64_t maxBytes) {
  jpeg_decompress_struct info{};
  JpegError error;
  info.err = jpeg_std_error(&error.manager);
  error.manager.error_exit = jpegFailed;
  error.manager.emit_message = jpegQuiet;
  // Held outside the jump's reach: a longjmp skips no destructor of them.
  auto bitmap = std::make_unique<Bitmap>();
  auto row = std::make_unique<std::vector<JSAMPLE>>();
  // Set before jpeg_create_decompress, which can fail itself; info is zeroed, so destroying it
  // then does no harm.
  if (setjmp(error.jump)) {
    jpeg_destroy_decompress(&info);
    return std::nullopt;
  }
  jpeg_create_decompress(&info);
  jpeg_stdio_src(&info, file);
  // libjpeg drops APP1 blocks unless asked before the header is read.
  jpeg_save_markers(&info, JPEG_APP0 + 1, 0xFFFF);
  jpeg_read_header(&info, TRUE);
  const int orientation = exifOrientation(info);  // the markers live until the decompression ends
  const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
  // libjpeg turns YCCK into CMYK but not into RGB, so four-component images are converted in the
  // loop below.
  info.out_color_space = cmyk ? JCS_CMYK : info.num_components == 1 ? JCS_GRAYSCALE : JCS_RGB;
  jpeg_start_decompress(&info);
  if (!fits(info.output_width, info.output_height, maxBytes)) {
    jpeg_destroy_decompress(&info);
    return std::nullopt;
  }
  const int components = info.output_components;
  bitmap->width = static_cast<int>(info.output_width);
  bitmap->height = static_cast<int>(info.output_height);
  bitmap->pixels.resize(static_cast<std::size_t>(bitmap->width) * static_cast<std::size_t>(bitmap->height));
  row->resize(static_cast<std::size_t>(info.output_width) * static_cast<std::size_t>(components));
  while (info.output_scanline < info.output_height) {
    // Taken before the read, which advances output_scanline.
    const std::size_t y = info.output_scanline;
    JSAMPROW rows[] = {row->data()};
    jpeg_read_scanlines(&info, rows, 1);
    std::uint32_t* out = bitmap->pixels.data() + y * info.output_width;
    const JSAMPLE* in = row->data();
    for (JDIMENSION x = 0; x < info.output_width; ++x, in += components) {
      std::uint32_t r = in[0], g = in[0], b = in[0];
      if (components == 3) {
        g = in[1];
        b = in[2];
      } else if (components == 4) {
        // Adobe's inverted CMYK, as the files of that kind are written.
        r = in[0] * in[3] / 255;
        // Here 255 means no ink, so the product is the light left: 200 with a K of 128 gives 100.
        g = in[1] * in[3] / 255;
        b = in[2] * in[3] / 255;
      }
      out[x] = 0xFF000000u | r << 16 | g << 8 | b;
    }
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return oriented(*bitmap, orientation);
}

}  // namespace

std::optional<Bitmap> decodeImageFile(const std::string& path, std::uint64_t maxBytes) {
  File file(std::fopen(path.c_str(), "rbe"));
  if (!file) return std::nullopt;
  char head[8] = {};
  const std::size_t n = std::fread(head, 1, sizeof head, file.get());
  // Both libraries expect to read the signature themselves.
  if (std::fseek(file.get(), 0, SEEK_SET) != 0) return std::nullopt;
  switch (imageKindOf(std::string_view(head, n))) {
    case ImageKind::Png: return decodePng(file.get(), maxBytes);
    case ImageKind::Jpeg: return decodeJpeg(file.get(), maxBytes);
    case ImageKind::Bmp:
    case ImageKind::Unknown: break;
  }
  return std::nullopt;
}

void installImageDecoder() { setImageDecoder(decodeImageFile); }

}  // namespace tabulon::render::raster
