// Byte algorithms on CP932 strings that step over double-byte characters.
#include "text/cp932.h"

namespace tabulon::text {

// A lead byte in last place counts as 1, so loops stepping by this length never run past the end.
std::size_t cp932CharLength(std::string_view s, std::size_t pos) {
  return cp932IsLeadByte(static_cast<unsigned char>(s[pos])) && pos + 1 < s.size() ? 2 : 1;
}

// Walks from the start, since a byte's role depends on those before it. For 41 83 5C 5C 42 and
// maxBytes 2, pos reaches 1, the next step would end at 3, and 1 is returned.
std::size_t cp932CutLength(std::string_view s, std::size_t maxBytes) {
  if (maxBytes >= s.size()) return s.size();
  std::size_t pos = 0;
  while (pos < maxBytes) {
    std::size_t next = pos + cp932CharLength(s, pos);
    if (next > maxBytes) break;
    pos = next;
  }
  return pos;
}

std::size_t cp932Find(std::string_view s, char c, std::size_t from) {
  for (std::size_t i = from; i < s.size(); i += cp932CharLength(s, i))
    if (s[i] == c) return i;
  return std::string_view::npos;
}

// Scans forward and keeps the latest match; read backward, a trail byte 5C would look like a
// backslash.
std::size_t cp932FindLast(std::string_view s, char c) {
  std::size_t found = std::string_view::npos;
  for (std::size_t i = 0; i < s.size(); i += cp932CharLength(s, i))
    if (s[i] == c) found = i;
  return found;
}

std::string cp932FoldAsciiCase(std::string_view s) {
  std::string out(s);
  // Folding in place keeps the steps right, as neither case of a letter is a lead byte.
  for (std::size_t i = 0; i < out.size(); i += cp932CharLength(out, i))
    if (out[i] >= 'A' && out[i] <= 'Z') out[i] = static_cast<char>(out[i] - 'A' + 'a');
  return out;
}

bool cp932EqualsIgnoreAsciiCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && cp932FoldAsciiCase(a) == cp932FoldAsciiCase(b);
}

std::string cp932ReplaceChar(std::string_view s, char from, char to) {
  std::string out(s);
  for (std::size_t i = 0; i < out.size(); i += cp932CharLength(out, i))
    if (out[i] == from) out[i] = to;
  return out;
}

// An empty prefix matches. For s = 83 41 and prefix 83, the cut length is 0 rather than 1, so the
// answer is false.
bool cp932StartsWithIgnoreAsciiCase(std::string_view s, std::string_view prefix) {
  if (prefix.size() > s.size()) return false;
  // The prefix must end on a character boundary of s.
  if (cp932CutLength(s, prefix.size()) != prefix.size()) return false;
  return cp932FoldAsciiCase(s.substr(0, prefix.size())) == cp932FoldAsciiCase(prefix);
}

}  // namespace tabulon::text
