// CODE128 and EAN-128: the first byte picks the kind, the rest is data.
#include <cstdint>
#include <string_view>

#include "barcode/code128.h"
#include "fuzz/check.h"

using namespace tabulon::barcode;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const auto kind = data[0] & 1 ? Code128Kind::Ean128 : Code128Kind::Code128;
  const std::string_view d(reinterpret_cast<const char*>(data + 1), size - 1);
  const Code128Result r = encodeCode128(kind, d);
  if (r.values.empty()) return 0;
  // A non-empty result holds at least the check value and the stop value 106.
  FUZZ_CHECK(r.values.size() >= 2 && r.values.back() == 106);
  long sum = 0;
  // The sum leaves out the last two values, check and stop. The start value and the first data
  // value both weigh 1: 104, 33, 34 gives 104 + 33 + 68 = 205, and 205 % 103 = 102.
  for (size_t i = 0; i + 2 < r.values.size(); ++i) {
    FUZZ_CHECK(r.values[i] >= 0 && r.values[i] <= 105);
    sum += r.values[i] * static_cast<long>(i == 0 ? 1 : i);
  }
  FUZZ_CHECK(r.values[r.values.size() - 2] == (r.values.size() > 2 ? sum % 103 : 0));
  const Symbol s = code128Symbol(r);
  FUZZ_CHECK(s.drawnWidth == code128NaturalWidth(r));
  return 0;
}
