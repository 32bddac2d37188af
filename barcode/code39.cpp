// Code 39: five bars and four spaces per character, narrow 2 and wide 5
// units, a 2-unit gap between characters, "*" as start and stop.
#include "barcode/digits.h"
#include "barcode/linear.h"

namespace tabulon::barcode {
namespace {

// Looks each character up in a table of nine-element patterns and writes the elements in turn as
// bars and spaces, with "*" added at both ends. The reported width comes from the byte count
// alone, while the drawing leaves out characters the table lacks, so drawnWidth can be smaller
// than width.
constexpr int kNarrow = 2;
constexpr int kWide = 5;
constexpr int kGap = 2;

struct Code39Char {
  char c;
  const char* elements;  // bar, space, ... bar; '1' wide
};

constexpr Code39Char kCode39Table[] = {
    {'0', "000110100"}, {'1', "100100001"}, {'2', "001100001"}, {'3', "101100000"},
    {'4', "000110001"}, {'5', "100110000"}, {'6', "001110000"}, {'7', "000100101"},
    {'8', "100100100"}, {'9', "001100100"}, {'A', "100001001"}, {'B', "001001001"},
    {'C', "101001000"}, {'D', "000011001"}, {'E', "100011000"}, {'F', "001011000"},
    {'G', "000001101"}, {'H', "100001100"}, {'I', "001001100"}, {'J', "000011100"},
    {'K', "100000011"}, {'L', "001000011"}, {'M', "101000010"}, {'N', "000010011"},
    {'O', "100010010"}, {'P', "001010010"}, {'Q', "000000111"}, {'R', "100000110"},
    {'S', "001000110"}, {'T', "000010110"}, {'U', "110000001"}, {'V', "011000001"},
    {'W', "111000000"}, {'X', "010010001"}, {'Y', "110010000"}, {'Z', "011010000"},
    {'-', "010000101"}, {'.', "110000100"}, {' ', "011000100"}, {'*', "010010100"},
    {'$', "010101000"}, {'/', "010100010"}, {'+', "010001010"}, {'%', "000101010"},
};

const char* code39Elements(char c) {
  for (const auto& e : kCode39Table)
    if (e.c == c) return e.elements;
  return nullptr;
}

}  // namespace

// Every pattern has three wide and six narrow elements, 3 * 5 + 6 * 2 = 27 units, or 29 with its
// gap. The data plus two "*" takes 29 * (n + 2), less the gap that does not follow the last
// character: 29 * n + 56.
int code39NaturalWidth(std::string_view data) {
  return detail::saturatedWidth(29 * static_cast<int64_t>(data.size()) + 56);
}

Symbol encodeCode39(std::string_view data) {
  Symbol s;
  s.width = code39NaturalWidth(data);
  s.height = kLinearHeight;
  s.text = std::string(data);
  BarWriter w(s, 0, kLinearHeight);
  auto put = [&](char c) {
    const char* elements = code39Elements(c);
    if (elements == nullptr) return;  // outside the set: left out
    // The gap goes before a character, not after it, so the symbol ends on a bar and a left-out
    // character leaves no double gap.
    if (w.x() > 0) w.space(kGap);
    for (int i = 0; i < 9; ++i) {
      const int width = elements[i] == '1' ? kWide : kNarrow;
      if (i % 2 == 0) {
        w.bar(width);
      } else {
        w.space(width);
      }
    }
  };
  put('*');
  for (char c : data) put(c);
  put('*');
  s.drawnWidth = w.x();
  return s;
}

}  // namespace tabulon::barcode
