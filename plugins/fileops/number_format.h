// Numbers as Filwright shows them: digits grouped by commas in threes.
#pragma once

#include <cstdint>
#include <string>

namespace filwright {

// A signed 32-bit value, e.g. -1234567 as "-1,234,567".
std::string groupedInteger(int32_t value);

// A value with three decimals and the integer part grouped, e.g.
// "1,234.500" or "0.250".
std::string groupedDecimal3(double value);

}  // namespace filwright
