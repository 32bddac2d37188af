// JAN (EAN-13): 12 data digits and a check digit in 95 modules.
#include "barcode/digits.h"
#include "barcode/ean_tables.h"
#include "barcode/linear.h"

namespace tabulon::barcode {
namespace {

// Number sets of digits 2 to 7, selected by the first digit.
constexpr const char* kParityByFirstDigit[10] = {
    "AAAAAA", "AABABB", "AABBAB", "AABBBA", "ABAABB",
    "ABBAAB", "ABBBAA", "ABABAB", "ABABBA", "ABBABA",
};

}  // namespace

// Guards of 3, 5 and 3 modules and twelve digits of 7 make 95 modules, at 2 units each.
int janNaturalWidth() { return 190; }

// For 123456789012 the weighted sum is 26 + 3 * 22 = 92, so the check digit is 8. The outer
// remainder turns 10 into 0 when the sum is already a multiple of 10.
int janCheckDigit(std::string_view digits) {
  int sum = 0;
  for (size_t i = 0; i < digits.size(); ++i) sum += detail::digitAt(digits, i) * (i % 2 == 0 ? 1 : 3);
  return (10 - sum % 10) % 10;
}

std::optional<Symbol> encodeJan(std::string_view data) {
  if (data.size() != 12 || !detail::allDigits(data)) return std::nullopt;
  std::string digits(data);
  digits += static_cast<char>('0' + janCheckDigit(data));

  Symbol s;
  s.width = janNaturalWidth();
  s.height = kLinearHeight;
  s.text = digits;
  BarWriter w(s, 0, kLinearHeight);
  // The first digit has no bars of its own; it shows only in the choice of sets for the next six.
  // With a first digit of 1, "AABABB" takes the fourth, sixth and seventh digits from set B.
  const char* parity = kParityByFirstDigit[detail::digitAt(digits, 0)];
  w.modules(detail::kEanLeftGuard, detail::kEanModule);
  for (size_t i = 1; i <= 6; ++i) {
    const auto& set = parity[i - 1] == 'A' ? detail::kEanSetA : detail::kEanSetB;
    w.modules(set[detail::digitAt(digits, i)], detail::kEanModule);
  }
  w.modules(detail::kEanCentreGuard, detail::kEanModule);
  for (size_t i = 7; i <= 12; ++i) w.modules(detail::kEanSetC[detail::digitAt(digits, i)], detail::kEanModule);
  w.modules(detail::kEanRightGuard, detail::kEanModule);
  s.drawnWidth = w.x();
  return s;
}

}  // namespace tabulon::barcode
