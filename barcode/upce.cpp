// UPC-E: six digits of a zero-suppressed UPC-A number of number system 0,
// with the check digit carried by the parity of the six digits.
#include "barcode/digits.h"
#include "barcode/ean_tables.h"
#include "barcode/linear.h"

namespace tabulon::barcode {
namespace {

// Parity of d1 to d6 by check digit: '1' odd (set A), '0' even (set B).
constexpr const char* kParityByCheckDigit[10] = {
    "000111", "001011", "001101", "001110", "010011",
    "011001", "011100", "010101", "010110", "011010",
};

constexpr const char* kUpceEndGuard = "010101";

}  // namespace

int upceNaturalWidth() { return 102; }

std::string upceExpand(std::string_view data) {
  // d[1] .. d[6] are the six UPC-E digits; data[0] is the number system.
  auto d = [&](int i) { return data[static_cast<size_t>(i)]; };
  switch (d(6)) {
    case '0':
    case '1':
    case '2':
      return {d(1), d(2), d(6), '0', '0', '0', '0', d(3), d(4), d(5)};
    case '3':
      return {d(1), d(2), d(3), '0', '0', '0', '0', '0', d(4), d(5)};
    case '4':
      return {d(1), d(2), d(3), d(4), '0', '0', '0', '0', '0', d(5)};
    default:
      return {d(1), d(2), d(3), d(4), d(5), '0', '0', '0', '0', d(6)};
  }
}

std::optional<Symbol> encodeUpce(std::string_view data) {
  if (data.size() != 7 || !detail::allDigits(data)) return std::nullopt;
  // The number system is not encoded and is always taken as 0.
  const int check = janCheckDigit("00" + upceExpand(data));

  Symbol s;
  s.width = upceNaturalWidth();
  s.height = kLinearHeight;
  s.text = std::string(data) + static_cast<char>('0' + check);
  BarWriter w(s, 0, kLinearHeight);
  w.modules(detail::kEanLeftGuard, detail::kEanModule);
  const char* parity = kParityByCheckDigit[check];
  for (size_t i = 1; i <= 6; ++i) {
    const auto& set = parity[i - 1] == '1' ? detail::kEanSetA : detail::kEanSetB;
    w.modules(set[detail::digitAt(data, i)], detail::kEanModule);
  }
  w.modules(kUpceEndGuard, detail::kEanModule);
  s.drawnWidth = w.x();
  return s;
}

}  // namespace tabulon::barcode
