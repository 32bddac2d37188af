// Postal customer barcode: data conversion, check character and bars.
#include "barcode/postal.h"

#include <array>

namespace tabulon::barcode {
namespace {

// Turns the data into exactly 20 symbol characters, adds a check character, spells everything as
// bar types and draws one bar per type at a fixed pitch. A character's index in this string is its
// value, which the check sum and the bar table both use, so the order here must match
// kBarsByValue.
constexpr std::string_view kCharacters = "0123456789-!#$%&*+/";

// Three bars per character value.
constexpr std::array<const char*, 19> kBarsByValue = {
    "144", "114", "132", "312", "123", "141", "321", "213", "231", "411",
    "414", "324", "342", "234", "432", "243", "423", "441", "111",
};

constexpr const char* kStart = "13";
constexpr const char* kStop = "31";

// Rows of each bar type in the 15-row image: first row and row count.
struct Rows {
  int top;
  int count;
};
// Indexed by bar type; type 0 is a filler so that types 1 to 4 index directly.
constexpr Rows kRowsByType[5] = {{0, 0}, {0, 14}, {0, 9}, {5, 9}, {5, 4}};

constexpr int kBarWidth = 2;
constexpr int kBarPitch = 4;

}  // namespace

int postalValue(char c) {
  const size_t at = kCharacters.find(c);
  return at == std::string_view::npos ? -1 : static_cast<int>(at);
}

std::string postalCharacters(std::string_view data) {
  // Letters take two places, a shift character and a digit: "B5" becomes "!15" and 17 "%". A
  // letter that starts in the last place keeps only its shift character, because put drops what
  // falls past the end.
  std::string out(kPostalCharacters, '%');
  size_t pos = 0;
  auto put = [&](char c) {
    if (pos < out.size()) out[pos] = c;
    ++pos;
  };
  for (char c : data) {
    if (pos >= out.size()) break;
    if ((c >= '0' && c <= '9') || c == '-') {
      put(c);
    } else if (c >= 'A' && c <= 'J') {
      put('!');
      put(static_cast<char>('0' + (c - 'A')));
    } else if (c >= 'K' && c <= 'T') {
      put('#');
      put(static_cast<char>('0' + (c - 'K')));
    } else if (c >= 'U' && c <= 'Z') {
      put('$');
      put(static_cast<char>('0' + (c - 'U')));
    } else {
      ++pos;  // its place keeps its "%"
    }
  }
  return out;
}

// Makes the sum of all values plus the check a multiple of 19. Twenty "%" of value 14 sum to 280,
// remainder 14, so the check is 5.
char postalCheckCharacter(std::string_view characters) {
  int sum = 0;
  for (char c : characters) {
    const int v = postalValue(c);
    if (v > 0) sum += v;
  }
  int check = 19 - sum % 19;
  if (check == 19) check = 0;
  return kCharacters[static_cast<size_t>(check)];
}

std::string postalBarTypes(std::string_view data) {
  const std::string chars = postalCharacters(data);
  std::string bars = kStart;
  for (char c : chars) bars += kBarsByValue[static_cast<size_t>(postalValue(c))];
  bars += kBarsByValue[static_cast<size_t>(postalValue(postalCheckCharacter(chars)))];
  bars += kStop;
  return bars;
}

Symbol encodePostal(std::string_view data) {
  Symbol s;
  s.width = kPostalWidth;
  s.height = kPostalHeight;
  s.text = std::string(data);
  const std::string bars = postalBarTypes(data);
  int x = 0;
  for (char type : bars) {
    const Rows rows = kRowsByType[type - '0'];
    s.bars.push_back(Bar{x, rows.top, kBarWidth, rows.count});
    x += kBarPitch;
  }
  // The last bar has no space after it: 67 * 4 - 4 + 2 = 266, equal to kPostalWidth.
  s.drawnWidth = x - kBarPitch + kBarWidth;
  return s;
}

}  // namespace tabulon::barcode
