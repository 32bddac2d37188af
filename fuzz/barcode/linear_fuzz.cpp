// The linear encoders: the first byte picks the symbology, the rest is data.
#include <cstdint>
#include <string_view>

#include "barcode/linear.h"
#include "fuzz/check.h"

using namespace tabulon::barcode;

namespace {

// Bars must run left to right without overlapping, though they may touch, and must end within the
// drawn width. A symbol without bars passes too.
void checkSymbol(const Symbol& s) {
  FUZZ_CHECK(s.height == kLinearHeight);
  FUZZ_CHECK(s.drawnWidth >= 0 && s.drawnWidth <= s.width);
  int lastEnd = 0;
  for (const Bar& b : s.bars) {
    FUZZ_CHECK(b.x >= lastEnd && b.width > 0);
    FUZZ_CHECK(b.y == 0 && b.height == kLinearHeight);
    lastEnd = b.x + b.width;
  }
  FUZZ_CHECK(lastEnd <= s.drawnWidth);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::string_view d(reinterpret_cast<const char*>(data + 1), size - 1);
  // The remainder gives every first byte an encoder, so no input is wasted on an unknown choice.
  switch (data[0] % 6) {
    case 0:
      // The encoder may refuse the data, and then there is nothing to check. An accepted symbol is
      // 95 modules at two units each, hence 190; the 134 and 102 below are 67 and 51 modules
      // likewise.
      if (auto s = encodeJan(d)) {
        FUZZ_CHECK(s->text.size() == 13 && s->drawnWidth == 190);
        checkSymbol(*s);
      }
      break;
    case 1:
      if (auto s = encodeJan8(d)) {
        FUZZ_CHECK(s->text.size() == 8 && s->drawnWidth == 134);
        checkSymbol(*s);
      }
      break;
    case 2:
      if (auto s = encodeUpce(d)) {
        FUZZ_CHECK(s->text.size() == 8 && s->drawnWidth == 102);
        checkSymbol(*s);
      }
      break;
    case 3: {
      // This encoder returns a symbol for any data, with no refusal to test for. The natural width
      // is compared with the full width here, but with drawnWidth for ITF.
      const Symbol s = encodeNw7(d);
      FUZZ_CHECK(s.width == nw7NaturalWidth(d));
      checkSymbol(s);
      break;
    }
    case 4:
      if (auto s = encodeItf(d)) {
        FUZZ_CHECK(s->drawnWidth == itfNaturalWidth(d));
        checkSymbol(*s);
      }
      break;
    case 5: {
      const Symbol s = encodeCode39(d);
      FUZZ_CHECK(s.width == code39NaturalWidth(d));
      checkSymbol(s);
      break;
    }
  }
  return 0;
}
