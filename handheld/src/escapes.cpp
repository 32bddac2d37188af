/*
 * Turns text with backslash escapes into bytes in one pass from left to right: plain characters
 * are copied, and an escape adds one byte. On failure the output keeps what was decoded before the
 * bad escape, so the result must be checked before the bytes are used.
 */
#include "escapes.h"

namespace revadedi {

namespace {

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

bool decodeEscapes(std::string_view text, std::vector<uint8_t>& out) {
  out.clear();
  size_t i = 0;
  while (i < text.size()) {
    char c = text[i++];
    if (c != '\\') {
      out.push_back(static_cast<uint8_t>(c));
      continue;
    }
    if (i == text.size()) return false;
    char e = text[i++];
    if (e >= '0' && e <= '7') {
      unsigned value = static_cast<unsigned>(e - '0');
      // One digit is already in the value, so at most two more are taken: "\1014" gives 0x41 and
      // then a plain '4'.
      for (int n = 1; n < 3 && i < text.size() && text[i] >= '0' && text[i] <= '7'; ++n)
        value = value * 8 + static_cast<unsigned>(text[i++] - '0');
      if (value > 255) return false;
      out.push_back(static_cast<uint8_t>(value));
      continue;
    }
    switch (e) {
      case 'x':
      case 'X': {
        // Stays -1 until a hex digit is read, which tells "\x" without digits from "\x0".
        int value = -1;
        for (int n = 0; n < 2 && i < text.size() && hexValue(text[i]) >= 0; ++n)
          value = (value < 0 ? 0 : value * 16) + hexValue(text[i++]);
        if (value < 0) return false;
        out.push_back(static_cast<uint8_t>(value));
        break;
      }
      case 'b': case 'B': out.push_back(0x08); break;
      case 'f': case 'F': out.push_back(0x0C); break;
      case 'n': case 'N': out.push_back(0x0A); break;
      case 'r': case 'R': out.push_back(0x0D); break;
      case 't': case 'T': out.push_back(0x09); break;
      default: return false;
    }
  }
  return true;
}

}  // namespace revadedi
