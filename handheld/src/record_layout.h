// What a transferred file's records look like: its kind and, for a field
// file, the field table.
#pragma once

#include <array>
#include <cstdint>

namespace revadedi {

enum class FileKind { Field = 0, Pd3 = 1, Ex3 = 2, Fn3 = 3 };

inline constexpr unsigned kMaxFields = 16;
inline constexpr unsigned kMaxFieldLength = 254;
inline constexpr unsigned kMaxRecords = 32767;

struct FieldTable {
  std::array<uint8_t, kMaxFields> lengths{};
  unsigned count = 0;

  bool empty() const { return count == 0; }
  bool push(unsigned length) {
    if (count >= kMaxFields || length > 255) return false;
    lengths[count++] = static_cast<uint8_t>(length);
    return true;
  }
  unsigned sum() const {
    unsigned s = 0;
    for (unsigned i = 0; i < count; ++i) s += lengths[i];
    return s;
  }
  // The field total plus the number of fields must stay at most 255.
  bool fitsRecord() const { return sum() + count <= 255; }
  friend bool operator==(const FieldTable& a, const FieldTable& b) {
    if (a.count != b.count) return false;
    for (unsigned i = 0; i < a.count; ++i)
      if (a.lengths[i] != b.lengths[i]) return false;
    return true;
  }
};

// Record length of a kind; for a field file the sum of its fields.
inline unsigned recordLength(FileKind kind, const FieldTable& fields) {
  switch (kind) {
    case FileKind::Pd3: return 128;
    case FileKind::Ex3:
    case FileKind::Fn3: return 130;
    case FileKind::Field: break;
  }
  return fields.sum();
}

// Number of fields a record is cut into on the line (fixed kinds: one).
inline unsigned lineFieldCount(FileKind kind, const FieldTable& fields) {
  return kind == FileKind::Field ? fields.count : 1;
}

}  // namespace revadedi
