// A control sequence of the protocol (SOH, STX, ETX, ETB, SEP): a length
// and up to two bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>

namespace revadedi {

inline constexpr uint8_t kEnq = 0x05;
inline constexpr uint8_t kAck = 0x06;
inline constexpr uint8_t kNak = 0x15;
inline constexpr uint8_t kEot = 0x04;

struct ByteSequence {
  static constexpr size_t kMaxLength = 2;

  uint8_t length = 0;
  uint8_t bytes[kMaxLength + 1] = {};

  constexpr ByteSequence() = default;
  constexpr ByteSequence(std::initializer_list<uint8_t> list) {
    for (uint8_t b : list) {
      if (length < kMaxLength) bytes[length++] = b;
    }
  }
  // False when `data` is longer than a sequence may be.
  bool assign(std::span<const uint8_t> data) {
    if (data.size() > kMaxLength) return false;
    length = static_cast<uint8_t>(data.size());
    for (size_t i = 0; i < data.size(); ++i) bytes[i] = data[i];
    return true;
  }
  bool empty() const { return length == 0; }
  std::span<const uint8_t> view() const { return {bytes, length}; }
  uint8_t operator[](size_t i) const { return bytes[i]; }
  friend bool operator==(const ByteSequence& a, const ByteSequence& b) {
    if (a.length != b.length) return false;
    for (size_t i = 0; i < a.length; ++i)
      if (a.bytes[i] != b.bytes[i]) return false;
    return true;
  }
};

}  // namespace revadedi
