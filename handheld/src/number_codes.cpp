/*
 * Converts numbers to and from the fixed-width character codes of the packets. Encoders fill
 * exactly the given array with no terminating null, and decoders accept only the characters and
 * range of their form.
 */
#include "number_codes.h"

namespace revadedi {

bool encodeLength(unsigned value, char out[2]) {
  if (value > 259) return false;
  unsigned tens = value / 10;
  if (tens < 10) {
    out[0] = static_cast<char>('0' + tens);
  } else if (tens < 20) {
    // Example: 123 has tens 12, 54 + 12 is 66 or 'B', and the code is "B3".
    out[0] = static_cast<char>(54 + tens);  // '@' to 'I'
  } else {
    out[0] = static_cast<char>(60 + tens);  // 'P' to 'U'
  }
  out[1] = static_cast<char>('0' + value % 10);
  return true;
}

std::optional<unsigned> decodeLength(const uint8_t in[2]) {
  unsigned tens;
  uint8_t first = in[0];
  if (first >= '0' && first <= '9') {
    tens = first - '0';
  } else if (first >= '@' && first <= 'I') {
    tens = first - 54u;
  } else if (first >= 'P' && first <= 'U') {
    tens = first - 60u;
  } else {
    return std::nullopt;
  }
  if (in[1] < '0' || in[1] > '9') return std::nullopt;
  unsigned value = tens * 10 + (in[1] - '0');
  // "U4" (254) passes and "U5" (255) does not, though encodeLength can write it.
  if (value > 254) return std::nullopt;
  return value;
}

bool encodeFiveDigits(unsigned value, char out[5]) {
  if (value > kMaxFiveDigit) return false;
  // Filling from the right leaves zeros in front: 42 becomes "00042".
  for (int i = 4; i >= 0; --i) {
    out[i] = static_cast<char>('0' + value % 10);
    value /= 10;
  }
  return true;
}

std::optional<unsigned> decodeFiveDigits(const uint8_t in[5]) {
  unsigned value = 0;
  for (int i = 0; i < 5; ++i) {
    if (in[i] < '0' || in[i] > '9') return std::nullopt;
    value = value * 10 + (in[i] - '0');
  }
  if (value > kMaxFiveDigit) return std::nullopt;
  return value;
}

}  // namespace revadedi
