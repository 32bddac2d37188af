/*
 * Encodes name=value pairs joined by ampersands as form data, and doubles ampersands in plain
 * text. The two fit together: formEncode reads the pair that repAmp writes as one literal
 * ampersand, but only inside a value.
 */
#include "plugins/inet/form_encoding.h"

namespace netora {
namespace {

bool keptAsIs(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
         c == '*' || c == '-' || c == '.' || c == '@' || c == '_';
}

void appendEscaped(std::string& out, unsigned char c) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  out += '%';
  out += kHex[c >> 4];
  out += kHex[c & 0x0F];
}

}  // namespace

std::string formEncode(std::string_view text) {
  std::string out;
  out.reserve(text.size() * 3);
  bool inValue = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    // a=x&&y gives a=x%26y, while the single ampersand in a=x&b=y stays a separator.
    if (c == '&' && inValue && i + 1 < text.size() && text[i + 1] == '&') {
      appendEscaped(out, c);  // "&&" in a value: one literal ampersand
      ++i;
    } else if (c == '&' && inValue) {
      out += '&';
      inValue = false;
    } else if (c == '=' && !inValue) {
      out += '=';
      inValue = true;
    } else if (c == ' ') {
      out += '+';
    } else if (keptAsIs(c)) {
      out += static_cast<char>(c);
    } else {
      appendEscaped(out, c);
    }
  }
  return out;
}

std::string repAmp(std::string_view text) {
  std::string out;
  for (char c : text) {
    // Tested before a character is added, so the limit never splits a doubled ampersand.
    if (out.size() >= kRepAmpLimit) break;
    out += c;
    if (c == '&') out += '&';
  }
  return out;
}

}  // namespace netora
