/*
 * Formats numbers as text with a comma between groups of three digits, handling the sign apart
 * from the digits.
 */
#include "plugins/fileops/number_format.h"

#include <cstdio>

namespace filwright {
namespace {

// Inserts commas into a run of digits, counted from the right.
std::string groupDigits(const std::string& digits) {
  std::string out;
  const std::size_t n = digits.size();
  for (std::size_t i = 0; i < n; ++i) {
    // For 1234567 commas go in where six and three digits remain, giving 1,234,567.
    if (i > 0 && (n - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

}  // namespace

std::string groupedInteger(int32_t value) {
  // Widened because -2147483648 has no positive counterpart in 32 bits.
  const int64_t wide = value;
  const std::string digits = std::to_string(wide < 0 ? -wide : wide);
  return (wide < 0 ? "-" : "") + groupDigits(digits);
}

std::string groupedDecimal3(double value) {
  char buffer[512];
  std::snprintf(buffer, sizeof buffer, "%.3f", value);
  std::string text = buffer;
  std::string sign;
  // Left in place, the sign would count as a digit and -123456 would become -,123,456.
  if (!text.empty() && text[0] == '-') {
    sign = "-";
    text.erase(0, 1);
  }
  const std::size_t dot = text.find('.');
  const std::string integer = text.substr(0, dot);
  const std::string fraction = dot == std::string::npos ? "" : text.substr(dot);
  return sign + groupDigits(integer) + fraction;
}

}  // namespace filwright
