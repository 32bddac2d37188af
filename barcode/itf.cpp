// ITF: digits in pairs, the first of a pair in the bars and the second in
// the spaces, with a check digit that makes the count even.
#include "barcode/digits.h"
#include "barcode/linear.h"

namespace tabulon::barcode {
namespace {

constexpr int kNarrow = 2;
constexpr int kWide = 5;

// Five elements per digit, '1' wide.
constexpr const char* kItfDigits[10] = {
    "00110", "10001", "01001", "11000", "00101",
    "10100", "01100", "00011", "10010", "01010",
};

int width(char element) { return element == '1' ? kWide : kNarrow; }

}  // namespace

int itfNaturalWidth(std::string_view data) {
  return detail::saturatedWidth(16 * static_cast<int64_t>(data.size()) + 33);
}

int itfCheckDigit(std::string_view digits) {
  // Weight 3 at even positions from the start when the count is odd, so the
  // last digit always has weight 3.
  int sum = 0;
  const size_t n = digits.size();
  for (size_t i = 0; i < n; ++i) sum += detail::digitAt(digits, i) * ((n - 1 - i) % 2 == 0 ? 3 : 1);
  return (10 - sum % 10) % 10;
}

std::optional<Symbol> encodeItf(std::string_view data) {
  if (data.size() % 2 == 0 || !detail::allDigits(data)) return std::nullopt;
  std::string digits(data);
  digits += static_cast<char>('0' + itfCheckDigit(data));

  Symbol s;
  s.width = itfNaturalWidth(data);
  s.height = kLinearHeight;
  s.text = std::string(data);
  BarWriter w(s, 0, kLinearHeight);
  w.bar(kNarrow);
  w.space(kNarrow);
  w.bar(kNarrow);
  w.space(kNarrow);
  for (size_t i = 0; i + 1 < digits.size(); i += 2) {
    const char* bars = kItfDigits[detail::digitAt(digits, i)];
    const char* spaces = kItfDigits[detail::digitAt(digits, i + 1)];
    for (int e = 0; e < 5; ++e) {
      w.bar(width(bars[e]));
      w.space(width(spaces[e]));
    }
  }
  w.bar(kWide);
  w.space(kNarrow);
  w.bar(kNarrow);
  s.drawnWidth = w.x();
  return s;
}

}  // namespace tabulon::barcode
