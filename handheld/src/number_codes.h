// The two number forms of the packets: the two-character length code and
// the five-digit decimal number.
#pragma once

#include <cstdint>
#include <optional>

namespace revadedi {

// Lengths 0 to 259: tens as '0'-'9', '@'-'I' (10-19), 'P'-'U' (20-25),
// then the units digit. Returns false above 259.
bool encodeLength(unsigned value, char out[2]);
// Reads a two-character length; nothing for a bad character or above 254.
std::optional<unsigned> decodeLength(const uint8_t in[2]);

inline constexpr unsigned kMaxFiveDigit = 32767;
// Five digits, zero-padded; false above 32767.
bool encodeFiveDigits(unsigned value, char out[5]);
// Exactly five digits, at most 32767.
std::optional<unsigned> decodeFiveDigits(const uint8_t in[5]);

}  // namespace revadedi
