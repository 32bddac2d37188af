// QR segmentation: the character classes, the mode chosen for the segment
// that starts at a position, and how far that segment reaches.
#include "barcode/qr_segments.h"

#include <algorithm>

namespace tabulon::barcode::detail {
namespace {

// Length of the run of bytes from i that satisfy pred, counting at most cap.
template <typename Pred>
int runLength(const uint8_t* d, int i, int n, int cap, Pred pred) {
  int k = 0;
  while (i + k < n && k < cap && pred(d[i + k])) ++k;
  return k;
}

}  // namespace

int alnumValue(uint8_t c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
  switch (c) {
    case ' ': return 36;
    case '$': return 37;
    case '%': return 38;
    case '*': return 39;
    case '+': return 40;
    case '-': return 41;
    case '.': return 42;
    case '/': return 43;
    case ':': return 44;
    default: return -1;
  }
}




bool isKanjiPair(const uint8_t* d, int i, int n) {
  if (i + 1 >= n) return false;
  const uint8_t a = d[i], b = d[i + 1];
  if (!((a >= 0x81 && a <= 0x9F) || (a >= 0xE0 && a <= 0xEB))) return false;
  if (b < 0x40) return false;
  if (a == 0x9F && b > 0xFC) return false;
  if (a == 0xEB && b >= 0xC0) return false;
  return true;
}

QrMode chooseMode(const uint8_t* d, int i, int n, const Thresholds& t) {
  const int r = n - i;
  if (r >= 2 && isKanjiPair(d, i, n)) return QrMode::Kanji;
  if (!isAlnum(d[i])) return QrMode::Byte;
  if (!isDigit(d[i])) {
    const int window = std::min(t.letterFirstWindow, r);
    for (int k = 0; k < window; ++k)
      if (!isAlnum(d[i + k])) return QrMode::Byte;
    return QrMode::Alphanumeric;
  }
  const int window = std::min(t.digitFirstWindow, r);
  for (int k = 0; k < window; ++k)
    if (!isAlnum(d[i + k])) return QrMode::Byte;
  const int lookAhead = std::min(t.digitFirstLookAhead, r);
  for (int k = 0; k < lookAhead; ++k)
    if (isAlnum(d[i + k]) && !isDigit(d[i + k])) return QrMode::Alphanumeric;
  return QrMode::Numeric;
}

// Bytes of the segment of `mode` that starts at i, at most `cap`.
int segmentLength(const uint8_t* d, int i, int n, QrMode mode, const Thresholds& t, int cap) {
  int j = i;
  switch (mode) {
    case QrMode::Kanji:
      while (j - i < cap && isKanjiPair(d, j, n)) j += 2;
      break;
    case QrMode::Numeric:
      while (j < n && j - i < cap && isDigit(d[j])) ++j;
      break;
    case QrMode::Alphanumeric:
      while (j < n && j - i < cap && isAlnum(d[j]) &&
             !(j > i && runLength(d, j, n, t.digitsEndAlnum, isDigit) >= t.digitsEndAlnum))
        ++j;
      break;
    case QrMode::Byte:
      while (j < n && j - i < cap) {
        if (j > i && (isKanjiPair(d, j, n) ||
                      runLength(d, j, n, t.digitsEndByte, isDigit) >= t.digitsEndByte ||
                      runLength(d, j, n, t.alnumEndByte, isAlnum) >= t.alnumEndByte))
          break;
        ++j;
      }
      break;
  }
  return std::max(j - i, 1);
}

}  // namespace tabulon::barcode::detail
