// CP932 (Shift-JIS as Windows writes it): conversion to and from UTF-8
// and the byte algorithms that step over double-byte characters.
//
// Print data, setting fields, host arguments and profile names are CP932
// byte strings, and every byte algorithm works on them directly. A lead
// byte 0x81-0x9F or 0xE0-0xFC takes the next byte with it, so a trail byte
// equal to '\\', '[', '.' or a letter is never taken for that character.
// Decoding goes through a table made from iconv's "CP932" converter at
// build time and encoding through that converter, so both give exactly
// iconv's result.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tabulon::text {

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

// ---------------------------------------------------------------------------
// Conversion

// The code point of one single-byte character, or of a lead and trail
// byte; 0 where CP932 has no character (NUL decodes to 0 as well).
char32_t cp932DecodeByte(unsigned char b);
char32_t cp932DecodePair(unsigned char lead, unsigned char trail);

// Exact decoding to UTF-8; nullopt when a byte sequence has no character.
std::optional<std::string> cp932ToUtf8(std::string_view cp932);

// Decoding for showing text: bytes that do not form a character become
// U+FFFD. A bad pair whose second byte is a non-ASCII trail byte is one
// replacement; otherwise only the first byte is replaced and the next one
// is read again.
std::string cp932ToUtf8Lossy(std::string_view cp932);

// Exact encoding; nullopt when the text is not valid UTF-8 or holds a
// character CP932 cannot represent.
std::optional<std::string> utf8ToCp932(std::string_view utf8);

// Like utf8ToCp932, but every character that cannot be encoded (and every
// invalid UTF-8 byte) becomes `replacement`.
std::string utf8ToCp932Lossy(std::string_view utf8, char replacement = '?');

// `utf8` in CP932, or its bytes unchanged when it cannot be converted (texts
// and names handed to a host that may already have been CP932).
std::string utf8ToCp932OrUnchanged(std::string_view utf8);

// ---------------------------------------------------------------------------
// Byte algorithms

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

// s with every single-byte character `from` replaced by `to`.
std::string cp932ReplaceChar(std::string_view s, char from, char to);

// s with the single-byte ASCII letters A-Z turned into a-z; trail bytes of
// double-byte characters are left alone.
std::string cp932FoldAsciiCase(std::string_view s);

// Equality without regard to ASCII letter case; double-byte characters
// compare exactly.
bool cp932EqualsIgnoreAsciiCase(std::string_view a, std::string_view b);

// True when s begins with prefix, ASCII letters compared without regard to
// case, and the prefix ends on a character boundary of s.
bool cp932StartsWithIgnoreAsciiCase(std::string_view s, std::string_view prefix);

}  // namespace tabulon::text
