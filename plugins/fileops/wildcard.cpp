#include "plugins/fileops/wildcard.h"

#include <cstdint>
#include <vector>

#include "text/cp932.h"

namespace filwright {
namespace {

// A string as characters: single bytes with ASCII letters folded to upper
// case, double-byte characters as one 16-bit value.
std::vector<uint16_t> toChars(std::string_view s) {
  std::vector<uint16_t> out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size();) {
    const std::size_t n = tabulon::text::cp932CharLength(s, i);
    const auto b = static_cast<unsigned char>(s[i]);
    if (n == 2) {
      out.push_back(static_cast<uint16_t>(b << 8 | static_cast<unsigned char>(s[i + 1])));
    } else {
      out.push_back((b >= 'a' && b <= 'z') ? static_cast<uint16_t>(b - 'a' + 'A') : b);
    }
    i += n;
  }
  return out;
}

// Classic wildcard match with one backtracking point per `*`: linear in
// practice, O(name × pattern) at worst.
bool match(const std::vector<uint16_t>& name, const std::vector<uint16_t>& pattern) {
  std::size_t n = 0, p = 0;
  std::size_t starP = SIZE_MAX, starN = 0;
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || (pattern[p] != '*' && pattern[p] == name[n]))) {
      ++n;
      ++p;
    } else if (p < pattern.size() && pattern[p] == '*') {
      starP = p++;
      starN = n;
    } else if (starP != SIZE_MAX) {
      // The latest star takes one more character and matching resumes behind it. For ABBC and A*BC
      // it first takes nothing, C fails on the second B, then it takes one B and the rest fits.
      p = starP + 1;
      n = ++starN;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

bool hasDot(const std::vector<uint16_t>& chars) {
  for (uint16_t c : chars) {
    if (c == '.') return true;
  }
  return false;
}

}  // namespace

bool matchesPattern(std::string_view name, std::string_view pattern) {
  if (pattern.empty() || name.empty()) return false;
  const std::vector<uint16_t> n = toChars(name);
  std::vector<uint16_t> p = toChars(pattern);
  if (match(n, p)) return true;
  const std::size_t size = p.size();
  if (size >= 2 && p[size - 2] == '.' && p[size - 1] == '*' && !hasDot(n)) {
    p.resize(size - 2);
    // README fails *.* but fits the remaining *. The pattern .* leaves nothing, which match would
    // refuse, hence the empty test.
    return p.empty() || match(n, p);
  }
  if (size >= 2 && p[size - 1] == '.' && !hasDot(n)) {
    p.resize(size - 1);
    return match(n, p);
  }
  return false;
}

}  // namespace filwright
