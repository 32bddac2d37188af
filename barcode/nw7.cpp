// NW7 (Codabar): four bars and three spaces per character, narrow 2 and
// wide 5 units, a 2-unit gap after each character. Start and stop
// characters (A to D) are part of the data as written; no check digit.
#include <cstring>

#include "barcode/digits.h"
#include "barcode/linear.h"

namespace tabulon::barcode {
namespace {

constexpr int kNarrow = 2;
constexpr int kWide = 5;
constexpr int kGap = 2;

struct Nw7Char {
  char c;
  const char* elements;  // bar, space, bar, space, bar, space, bar; '1' wide
};

constexpr Nw7Char kNw7Table[] = {
    {'0', "0000011"}, {'1', "0000110"}, {'2', "0001001"}, {'3', "1100000"},
    {'4', "0010010"}, {'5', "1000010"}, {'6', "0100001"}, {'7', "0100100"},
    {'8', "0110000"}, {'9', "1001000"}, {'-', "0001100"}, {'$', "0011000"},
    {':', "1000101"}, {'/', "1010001"}, {'.', "1010100"}, {'+', "0010101"},
    {'A', "0011010"}, {'B', "0101001"}, {'C', "0001011"}, {'D', "0001110"},
};

const char* nw7Elements(char c) {
  for (const auto& e : kNw7Table)
    if (e.c == c) return e.elements;
  return nullptr;
}

}  // namespace

int nw7NaturalWidth(std::string_view data) {
  int64_t width = 0;
  for (char c : data) {
    if (detail::isDigit(c) || c == '-' || c == '$') {
      width += 20;
    } else if (std::strchr(":/.+ABCD", c) != nullptr && c != '\0') {
      width += 23;
    }
    width += kGap;
  }
  return detail::saturatedWidth(width);
}

Symbol encodeNw7(std::string_view data) {
  Symbol s;
  s.width = nw7NaturalWidth(data);
  s.height = kLinearHeight;
  s.text = std::string(data);
  BarWriter w(s, 0, kLinearHeight);
  for (char c : data) {
    const char* elements = nw7Elements(c);
    if (elements == nullptr) continue;  // outside the set: left out
    for (int i = 0; i < 7; ++i) {
      const int width = elements[i] == '1' ? kWide : kNarrow;
      if (i % 2 == 0) {
        w.bar(width);
      } else {
        w.space(width);
      }
    }
    w.space(kGap);
  }
  s.drawnWidth = w.lastBarEnd();
  return s;
}

}  // namespace tabulon::barcode
