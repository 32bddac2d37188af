// JAN8 (EAN-8): 7 data digits and a check digit in 67 modules.
#include "barcode/digits.h"
#include "barcode/ean_tables.h"
#include "barcode/linear.h"

namespace tabulon::barcode {

// Builds the eight-digit symbol from left guard, four set A digits, centre guard, four set C
// digits and right guard. The width formula takes any length; for the seven digits that the
// encoder accepts it gives 14 * 7 + 36 = 134 units, which is 67 modules of 2.
int jan8NaturalWidth(std::string_view data) {
  return detail::saturatedWidth(14 * static_cast<int64_t>(data.size()) + 36);
}

// For 1234567 the sum is 3 * 16 + 12 = 60, and the outer remainder turns the resulting 10 into 0.
int jan8CheckDigit(std::string_view digits) {
  int sum = 0;
  for (size_t i = 0; i < digits.size(); ++i) sum += detail::digitAt(digits, i) * (i % 2 == 0 ? 3 : 1);
  return (10 - sum % 10) % 10;
}

std::optional<Symbol> encodeJan8(std::string_view data) {
  if (data.size() != 7 || !detail::allDigits(data)) return std::nullopt;
  std::string digits(data);
  digits += static_cast<char>('0' + jan8CheckDigit(data));

  Symbol s;
  s.width = jan8NaturalWidth(data);
  s.height = kLinearHeight;
  s.text = digits;
  BarWriter w(s, 0, kLinearHeight);
  w.modules(detail::kEanLeftGuard, detail::kEanModule);
  for (size_t i = 0; i < 4; ++i) w.modules(detail::kEanSetA[detail::digitAt(digits, i)], detail::kEanModule);
  w.modules(detail::kEanCentreGuard, detail::kEanModule);
  for (size_t i = 4; i < 8; ++i) w.modules(detail::kEanSetC[detail::digitAt(digits, i)], detail::kEanModule);
  w.modules(detail::kEanRightGuard, detail::kEanModule);
  s.drawnWidth = w.x();
  return s;
}

}  // namespace tabulon::barcode
