// QR segmentation: character classes and the segmentation rule, by which
// the data is cut into numeric, alphanumeric, 8-bit byte and Kanji
// segments.
#pragma once

#include <cstdint>

#include "barcode/qr.h"

namespace tabulon::barcode::detail {

// Value of an alphanumeric character (0 to 44), or -1.
int alnumValue(uint8_t c);
inline bool isDigit(uint8_t c) { return c >= '0' && c <= '9'; }
inline bool isAlnum(uint8_t c) { return alnumValue(c) >= 0; }
// Whether bytes i and i + 1 of the n bytes of d form a Kanji pair.
bool isKanjiPair(const uint8_t* d, int i, int n);

// Thresholds by version group.
struct Thresholds {
  int letterFirstWindow;
  int digitFirstWindow;
  int digitFirstLookAhead;
  int digitsEndByte;
  int alnumEndByte;
  int digitsEndAlnum;
};
inline constexpr Thresholds kThresholds[3] = {
    {6, 4, 7, 6, 11, 13},
    {7, 4, 8, 8, 15, 15},
    {8, 5, 9, 9, 16, 17},
};

// The mode of the segment that starts at byte i.
QrMode chooseMode(const uint8_t* d, int i, int n, const Thresholds& t);
// Bytes of the segment of `mode` that starts at i: at least 1, at most cap.
int segmentLength(const uint8_t* d, int i, int n, QrMode mode, const Thresholds& t, int cap);

}  // namespace tabulon::barcode::detail
