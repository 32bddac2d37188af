// Small helpers shared by the digit-only symbologies.
#pragma once

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string_view>

namespace tabulon::barcode::detail {

inline bool isDigit(char c) { return c >= '0' && c <= '9'; }

inline bool allDigits(std::string_view s) {
  return std::all_of(s.begin(), s.end(), isDigit);
}

inline int digitAt(std::string_view s, size_t i) { return s[i] - '0'; }

// A natural width computed in 64 bits, held to what an int can carry.
inline int saturatedWidth(int64_t width) {
  return static_cast<int>(std::clamp<int64_t>(width, 0, INT_MAX / 2));
}

}  // namespace tabulon::barcode::detail
