// CP932 (Shift-JIS as Windows writes it) byte-string helpers.
//
// Print data, setting fields and profile names are CP932 byte strings; every
// byte algorithm works on them directly. These helpers find character
// boundaries (a lead byte 0x81-0x9F or 0xE0-0xFC takes the next byte with
// it), convert to and from UTF-8 where text is shown or a path is opened,
// and compare names without regard to ASCII case.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tabulon::document {

// True for a byte that starts a double-byte character.
constexpr bool cp932IsLeadByte(unsigned char b) {
  return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

// True for a byte that may follow a lead byte.
constexpr bool cp932IsTrailByte(unsigned char b) {
  return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC);
}

// Length in bytes of the character starting at pos (1 or 2; 1 for a lead
// byte at the very end of the string). pos must be < s.size().
std::size_t cp932CharLength(std::string_view s, std::size_t pos);

// Decodes CP932 to UTF-8. Bytes that do not form a character become U+FFFD;
// a lead byte followed by an ASCII byte loses only itself.
std::string cp932ToUtf8(std::string_view cp932);

// Encodes UTF-8 to CP932; nullopt when the text is not valid UTF-8 or holds
// a character CP932 cannot represent.
std::optional<std::string> utf8ToCp932(std::string_view utf8);

// Like utf8ToCp932, but every character that cannot be encoded (and every
// invalid UTF-8 byte) becomes `replacement`.
std::string utf8ToCp932Lossy(std::string_view utf8, char replacement = '?');

// The largest length <= maxBytes at which s can be cut without splitting a
// double-byte character.
std::size_t cp932CutLength(std::string_view s, std::size_t maxBytes);

// s cut to at most maxBytes at a character boundary.
inline std::string_view cp932Truncate(std::string_view s, std::size_t maxBytes) {
  return s.substr(0, cp932CutLength(s, maxBytes));
}

// Position of the first single-byte character c at or after `from` (a
// character boundary), skipping trail bytes of double-byte characters;
// npos when absent. Use this instead of string::find for ASCII bytes that
// may also occur as trail bytes ('\\', '[', ']', '|', letters...).
std::size_t cp932Find(std::string_view s, char c, std::size_t from = 0);

// Position of the last single-byte character c; npos when absent.
std::size_t cp932FindLast(std::string_view s, char c);

// s with the single-byte ASCII letters A-Z turned into a-z; trail bytes of
// double-byte characters are left alone.
std::string cp932FoldAsciiCase(std::string_view s);

// Equality without regard to ASCII letter case (CP932-aware).
bool cp932EqualsIgnoreAsciiCase(std::string_view a, std::string_view b);

}  // namespace tabulon::document
