// The host's arguments as a bound function receives them: every one an
// address, which may be null. A missing text reads as empty, a missing
// number as 0.
#pragma once

#include <cstdint>
#include <string_view>

namespace brimble {

inline std::string_view textArgument(const char* text) {
  return text == nullptr ? std::string_view() : std::string_view(text);
}

inline int32_t numberArgument(const int32_t* number) { return number == nullptr ? 0 : *number; }

}  // namespace brimble
