// Conversions between the host's CP932 byte strings and UTF-8.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace brimble {

// Exact conversion; nullopt when the input holds a byte sequence that is not
// valid in the source encoding (or a character the target cannot hold).
std::optional<std::string> cp932ToUtf8(std::string_view cp932);
std::optional<std::string> utf8ToCp932(std::string_view utf8);

// For showing text: every invalid byte becomes U+FFFD.
std::string cp932ToUtf8Lossy(std::string_view cp932);

// For texts and names handed to the host: `utf8` in CP932, or its bytes
// unchanged when it cannot be converted.
std::string utf8ToCp932OrUnchanged(std::string_view utf8);

// True for a byte that starts a double-byte CP932 character.
constexpr bool isCp932LeadByte(unsigned char c) {
  return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}

}  // namespace brimble
