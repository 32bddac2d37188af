// Decodes what a RasterSurface shows with zbar, the independent reader.
#pragma once

#include <zbar.h>

#include <string>
#include <vector>

#include "render/tests/raster_surface.h"

namespace tabulon::render::test {

// Converts the canvas to 8-bit grey, lets zbar scan it and copies each symbol found into a
// Decoded. The scanner and the image live for one decodeAll call, and an empty result means
// nothing was recognised.
struct Decoded {
  zbar::zbar_symbol_type_t type;
  std::string data;
  bool gs1 = false;  // zbar saw the leading FNC1 of GS1-128
};

// Reads every symbol zbar finds; with `only`, just that symbology (a QR
// symbol's modules can pass for a short linear symbol).
inline std::vector<Decoded> decodeAll(const RasterSurface& s, zbar::zbar_symbol_type_t only = zbar::ZBAR_NONE) {
  std::vector<unsigned char> grey(static_cast<size_t>(s.width()) * s.height());
  for (int y = 0; y < s.height(); ++y)
    for (int x = 0; x < s.width(); ++x) {
      const uint32_t p = s.pixel(x, y);
      // The plain mean of red, green and blue: pure red becomes 255 / 3 = 85.
      grey[static_cast<size_t>(y) * s.width() + x] =
          static_cast<unsigned char>((((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF)) / 3);
    }
  zbar::zbar_image_scanner_t* scanner = zbar::zbar_image_scanner_create();
  zbar::zbar_image_scanner_set_config(scanner, zbar::ZBAR_NONE, zbar::ZBAR_CFG_ENABLE, 1);
  for (auto t : {zbar::ZBAR_EAN13, zbar::ZBAR_EAN8, zbar::ZBAR_UPCE, zbar::ZBAR_CODABAR, zbar::ZBAR_I25,
                 zbar::ZBAR_CODE39, zbar::ZBAR_CODE128, zbar::ZBAR_QRCODE}) {
    zbar::zbar_image_scanner_set_config(scanner, t, zbar::ZBAR_CFG_ENABLE, 1);
    zbar::zbar_image_scanner_set_config(scanner, t, zbar::ZBAR_CFG_MIN_LEN, 1);
  }
  zbar::zbar_image_scanner_set_config(scanner, zbar::ZBAR_QRCODE, zbar::ZBAR_CFG_BINARY, 0);
  // ZBAR_NONE addresses all symbologies at once, so switching off must come before switching the
  // wanted one back on.
  if (only != zbar::ZBAR_NONE) {
    zbar::zbar_image_scanner_set_config(scanner, zbar::ZBAR_NONE, zbar::ZBAR_CFG_ENABLE, 0);
    zbar::zbar_image_scanner_set_config(scanner, only, zbar::ZBAR_CFG_ENABLE, 1);
  }
  zbar::zbar_image_t* image = zbar::zbar_image_create();
  zbar::zbar_image_set_format(image, zbar_fourcc('Y', '8', '0', '0'));
  zbar::zbar_image_set_size(image, static_cast<unsigned>(s.width()), static_cast<unsigned>(s.height()));
  // With no cleanup handler the buffer stays owned by grey, which must outlive the image.
  zbar::zbar_image_set_data(image, grey.data(), grey.size(), nullptr);
  zbar::zbar_scan_image(scanner, image);
  std::vector<Decoded> out;
  for (const zbar::zbar_symbol_t* sym = zbar::zbar_image_first_symbol(image); sym != nullptr;
       sym = zbar::zbar_symbol_next(sym)) {
    // Copied by length, as the data may hold zero bytes, and before the image is destroyed along
    // with its symbols.
    out.push_back({zbar::zbar_symbol_get_type(sym),
                   std::string(zbar::zbar_symbol_get_data(sym), zbar::zbar_symbol_get_data_length(sym)),
                   (zbar::zbar_symbol_get_modifiers(sym) & (1u << zbar::ZBAR_MOD_GS1)) != 0});
  }
  zbar::zbar_image_destroy(image);
  zbar::zbar_image_scanner_destroy(scanner);
  return out;
}

}  // namespace tabulon::render::test
