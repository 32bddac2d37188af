// CP932 byte strings to Qt text, for drawing.
#pragma once

#include <QString>
#include <string_view>

namespace tabulon::render {

// True for the first byte of a two-byte CP932 character.
constexpr bool isCp932LeadByte(unsigned char b) {
  return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

// Decodes CP932 bytes. Bytes that do not decode become U+FFFD; CR LF and
// lone CR become LF. Single characters (the renderer draws one character
// per call) come from a table filled on first use, so they cost no iconv
// call after the first time.
QString decodeCp932(std::string_view bytes);

}  // namespace tabulon::render
