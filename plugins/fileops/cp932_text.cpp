/*
 * Searches, compares, replaces and cuts CP932 strings one character at a time. The loops advance
 * by charLength from a known character boundary, usually the start of the string, because a byte
 * seen alone in the middle cannot be told apart as a trail or a single byte.
 */
#include "plugins/fileops/cp932_text.h"

#include "plugins/bind/text_cp932.h"

namespace filwright {
namespace {

char foldAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

std::size_t charLength(std::string_view s, std::size_t i) {
  if (i + 1 < s.size() && brimble::isCp932LeadByte(static_cast<unsigned char>(s[i]))) return 2;
  return 1;
}

std::size_t findLast(std::string_view s, char c) {
  std::size_t found = std::string_view::npos;
  for (std::size_t i = 0; i < s.size(); i += charLength(s, i)) {
    // The scan runs forward and keeps the latest hit, since stepping backwards could land on a
    // trail byte.
    if (s[i] == c) found = i;
  }
  return found;
}

std::size_t findNext(std::string_view s, char c, std::size_t from) {
  // Walk from the start so that `from` is known to sit on a character boundary.
  for (std::size_t i = 0; i < s.size(); i += charLength(s, i)) {
    if (i >= from && s[i] == c) return i;
  }
  return std::string_view::npos;
}

std::string replaceChar(std::string_view s, char from, char to) {
  std::string out(s);
  for (std::size_t i = 0; i < out.size(); i += charLength(out, i)) {
    if (out[i] == from) out[i] = to;
  }
  return out;
}

bool startsWithIgnoreCase(std::string_view s, std::string_view prefix) {
  if (prefix.size() > s.size()) return false;
  for (std::size_t i = 0; i < prefix.size();) {
    const std::size_t n = charLength(prefix, i);
    if (n == 2) {
      if (s[i] != prefix[i] || s[i + 1] != prefix[i + 1]) return false;
    } else if (foldAscii(s[i]) != foldAscii(prefix[i])) {
      return false;
    }
    i += n;
  }
  // The prefix must end on a character boundary of `s` too.
  for (std::size_t i = 0; i < s.size(); i += charLength(s, i)) {
    // Example: the prefix 0x83 matches the first byte of 0x83 0x5C, but the boundaries of `s` are
    // 0 and 2, so 1 is passed over and the answer is false.
    if (i == prefix.size()) return true;
    if (i > prefix.size()) return false;
  }
  return prefix.size() == s.size();
}

bool equalsIgnoreCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && startsWithIgnoreCase(a, b);
}

std::string_view headBytes(std::string_view s, std::size_t n) {
  std::size_t end = 0;
  while (end < s.size()) {
    const std::size_t next = end + charLength(s, end);
    // With n = 30 and a double-byte character at 29, next is 31, so the result ends at 29 bytes.
    if (next > n) break;
    end = next;
  }
  return s.substr(0, end);
}

}  // namespace filwright
