// Postal customer barcode: any data gives 20 characters and 67 bars.
#include <cstdint>
#include <string_view>

#include "barcode/postal.h"
#include "fuzz/check.h"

using namespace tabulon::barcode;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view d(reinterpret_cast<const char*>(data), size);
  const std::string chars = postalCharacters(d);
  FUZZ_CHECK(chars.size() == 20);
  for (char c : chars) FUZZ_CHECK(postalValue(c) >= 0);
  // The check character is not among the 20, so it needs its own test for a valid value.
  FUZZ_CHECK(postalValue(postalCheckCharacter(chars)) >= 0);
  const Symbol s = encodePostal(d);
  // Two start bars, 20 characters of three bars, three for the check character and two stop bars
  // make 67.
  FUZZ_CHECK(s.bars.size() == 67);
  for (const Bar& b : s.bars) FUZZ_CHECK(b.y >= 0 && b.y + b.height <= 14 && b.x + b.width <= 266);
  return 0;
}
