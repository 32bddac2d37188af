// UTF-8 to UTF-32, for looking characters up in fonts.
#pragma once

#include <string>
#include <string_view>

namespace tabulon::render::fonts {

// Decodes one character at `i` and moves past it; a byte that starts no
// complete character comes back as itself.
inline char32_t nextCodePoint(std::string_view s, size_t& i) {
  const auto b = static_cast<unsigned char>(s[i]);
  const size_t extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
  if (extra == 0 || i + extra >= s.size()) {
    ++i;
    return b;
  }
  char32_t c = b & (0x3F >> extra);
  for (size_t k = 1; k <= extra; ++k) c = (c << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
  i += 1 + extra;
  return c;
}

inline std::u32string utf8ToUtf32(std::string_view s) {
  std::u32string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size();) out += nextCodePoint(s, i);
  return out;
}

}  // namespace tabulon::render::fonts
