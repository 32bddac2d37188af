// drawBarcode on a small raster target: type, text mode, QR arguments and
// the rectangle come from the first bytes, the rest is data.
#include <cstdint>
#include <string_view>

#include "render/barcode_drawing.h"
#include "render/tests/raster_surface.h"
#include "fuzz/check.h"

using namespace tabulon::barcode;
using tabulon::render::drawBarcode;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The settings take bytes 0 to 10, so an input of exactly 11 bytes draws with empty data.
  if (size < 11) return 0;
  const auto type = static_cast<BarcodeType>(data[0] % 11);  // 10 is outside the enumeration
  // Two bytes, low one first, are read as a signed value: FF FF gives -1, so modes outside the
  // valid range are tried too.
  const int textMode = static_cast<int16_t>(data[1] | data[2] << 8);
  const bool vector = data[3] & 1;
  const bool extend = data[3] & 2;
  const int level = static_cast<int8_t>(data[4]);
  const int version = static_cast<int8_t>(data[5]);
  const int mask = static_cast<int8_t>(data[6]);
  // The remainder keeps the sign, so the width runs from -399 to 399 and the height from -199 to
  // 199, zero included.
  const int width = static_cast<int16_t>(data[7] | data[8] << 8) % 400;
  const int height = static_cast<int16_t>(data[9] | data[10] << 8) % 200;
  const std::string_view d(reinterpret_cast<const char*>(data + 11), size - 11);

  tabulon::render::test::RasterSurface page(200, 100, 0.5, 100, 50);
  page.setVector(vector);
  page.selectFont(tabulon::render::FontSpec{"IPAGothic", 12});
  const NaturalSize natural = barcodeNaturalSize(type, d, textMode, level, version, extend, mask);
  FUZZ_CHECK(natural.width >= 0 && natural.height >= 0);
  const bool drawn = drawBarcode(page, 0, 0, width, height, type, d, textMode, level, version, extend, mask);
  // These six types must draw whatever the data, arguments and rectangle are. The others,
  // including the value outside the enumeration, may refuse.
  if (type == BarcodeType::QR || type == BarcodeType::NW7 || type == BarcodeType::CODE39 ||
      type == BarcodeType::POST || type == BarcodeType::CODE128 || type == BarcodeType::EAN128)
    FUZZ_CHECK(drawn);
  // A refusal has to come before the first mark: neither black pixels nor text may be left on the
  // page.
  if (!drawn) FUZZ_CHECK(page.countBlack() == 0 && page.texts.empty());
  return 0;
}
