// QR code encoder: version choice, data bit stream, codewords with
// error correction, matrix, masking and format information.
#include "barcode/qr.h"

#include <algorithm>
#include <cstring>

#include "barcode/qr_mask.h"
#include "barcode/qr_segments.h"
#include "barcode/qr_tables.h"
#include "barcode/reed_solomon.h"

namespace tabulon::barcode {
namespace {

using detail::alnumValue;
using detail::kQrBlocks;
using detail::kQrEccPerBlock;
using detail::kQrTotalCodewords;
using detail::kThresholds;
using detail::qrDataCodewords;
using detail::Thresholds;

// Character count field lengths by mode and version group.
constexpr int kCountBits[4][3] = {
    {10, 12, 14},  // numeric
    {9, 11, 13},   // alphanumeric
    {8, 16, 16},   // 8-bit byte
    {8, 10, 12},   // Kanji
};

// Four-bit mode indicators, indexed by the value of QrMode in the same order as the rows of
// kCountBits.
constexpr uint32_t kModeIndicator[4] = {0x1, 0x2, 0x4, 0x8};

// Count field lengths change only between these groups, so one bit stream serves any version of
// its group. kGroupFirst and kGroupLast must keep the same limits.
int versionGroup(int version) { return version <= 9 ? 0 : version <= 26 ? 1 : 2; }
constexpr int kGroupFirst[3] = {1, 10, 27};
constexpr int kGroupLast[3] = {9, 26, 40};

}  // namespace

int QrEncoder::score() const { return qrMaskScore(modules_.data(), size_, kMaxSize); }

// Leaves the encoder with size 0 and no segments, so a failed call doesn't show the symbol of an
// earlier one. Returns false so that callers can return its result directly.
bool QrEncoder::fail(QrError e) {
  error_ = e;
  size_ = 0;
  version_ = 0;
  segmentCount_ = 0;
  return false;
}

// Appends the low `count` bits, highest first. A value that would pass kMaxDataBits is dropped
// whole, and overflow_ then blocks later appends until encodeData resets it.
void QrEncoder::appendBits(uint32_t value, int count) {
  if (overflow_ || bitCount_ + count > kMaxDataBits) {
    overflow_ = true;
    return;
  }
  for (int i = count - 1; i >= 0; --i) {
    const int bit = static_cast<int>((value >> i) & 1);
    uint8_t& byte = bits_[static_cast<size_t>(bitCount_ >> 3)];
    // A byte is cleared when its first bit arrives, so bits_ needs no clearing between attempts.
    // With bitCount_ at 10, the next bit goes into byte 1 at shift 5.
    if ((bitCount_ & 7) == 0) byte = 0;
    byte = static_cast<uint8_t>(byte | (bit << (7 - (bitCount_ & 7))));
    ++bitCount_;
  }
}

// Segments the data with the thresholds of `group` and writes the data bit
// stream with that group's count lengths. False when the stream is longer
// than version 40 can hold or a count does not fit its field.
bool QrEncoder::encodeData(const uint8_t* d, int n, int group) {
  const Thresholds& t = kThresholds[group];
  // encodeQr may call this once per group, so each attempt starts from an empty stream.
  bitCount_ = 0;
  overflow_ = false;
  segmentCount_ = 0;
  // No segment longer than this fits in any symbol (numeric is the densest).
  const int cap = kMaxDataBits * 3 / 10 + 2;
  for (int i = 0; i < n;) {
    const QrMode mode = detail::chooseMode(d, i, n, t);
    const int len = detail::segmentLength(d, i, n, mode, t, cap);
    // A segment that reaches the cap is too long for any symbol, so the attempt stops before
    // writing it.
    if (len >= cap || segmentCount_ >= kMaxSegments) return false;
    segments_[static_cast<size_t>(segmentCount_++)] = QrSegment{mode, i, len};

    const int m = static_cast<int>(mode);
    const int count = mode == QrMode::Kanji ? len / 2 : len;
    // Kanji counts characters of two bytes, the other modes count bytes. Byte mode in group 0 has
    // an 8-bit field, so 256 bytes fail here and encodeQr goes on to group 1 with its 16-bit
    // field.
    if (count >= (1 << kCountBits[m][group])) return false;
    appendBits(kModeIndicator[m], 4);
    appendBits(static_cast<uint32_t>(count), kCountBits[m][group]);
    const uint8_t* s = d + i;
    switch (mode) {
      case QrMode::Numeric: {
        int k = 0;
        // Three digits take 10 bits; two left over take 7 and one takes 4. "12345" becomes 123 in
        // 10 bits and 45 in 7.
        for (; k + 3 <= len; k += 3)
          appendBits(static_cast<uint32_t>((s[k] - '0') * 100 + (s[k + 1] - '0') * 10 + (s[k + 2] - '0')), 10);
        if (len - k == 2) appendBits(static_cast<uint32_t>((s[k] - '0') * 10 + (s[k + 1] - '0')), 7);
        if (len - k == 1) appendBits(static_cast<uint32_t>(s[k] - '0'), 4);
        break;
      }
      case QrMode::Alphanumeric: {
        int k = 0;
        // A pair is a base-45 number of at most 44 * 45 + 44 = 2024, which fits 11 bits. An odd
        // last character takes 6.
        for (; k + 2 <= len; k += 2)
          appendBits(static_cast<uint32_t>(alnumValue(s[k]) * 45 + alnumValue(s[k + 1])), 11);
        if (k < len) appendBits(static_cast<uint32_t>(alnumValue(s[k])), 6);
        break;
      }
      case QrMode::Byte:
        for (int k = 0; k < len; ++k) appendBits(s[k], 8);
        break;
      case QrMode::Kanji:
        for (int k = 0; k + 1 < len; k += 2) {
          int code = (s[k] << 8) | s[k + 1];
          // Closes the gap between the two Shift JIS ranges so that the result fits 13 bits. For
          // 0xE040, subtracting 0xC140 leaves 0x1F00, and 0x1F * 0xC0 + 0 gives 5952.
          code -= (code >= 0x8140 && code <= 0x9FFC) ? 0x8140 : 0xC140;
          appendBits(static_cast<uint32_t>((code >> 8) * 0xC0 + (code & 0xFF)), 13);
        }
        break;
    }
    if (overflow_) return false;
    i += len;
  }
  return true;
}

// Fills the stream to exactly the version's data capacity, which bitCount_ must not already
// exceed. With 19 codewords (152 bits) and 41 bits used, the terminator leads to 45, zero bits to
// 48, and 13 pad bytes fill the rest.
void QrEncoder::completeCodewords(int dataCodewords) {
  const int capacity = dataCodewords * 8;
  // The terminator is cut short when fewer than four bits remain.
  appendBits(0, std::min(4, capacity - bitCount_));
  if (bitCount_ % 8 != 0) appendBits(0, 8 - bitCount_ % 8);
  for (uint8_t pad = 0xEC; bitCount_ < capacity; pad = pad == 0xEC ? 0x11 : 0xEC) appendBits(pad, 8);
}

void QrEncoder::addErrorCorrection() {
  const int blocks = kQrBlocks[level_][version_];
  const int eccLen = kQrEccPerBlock[level_][version_];
  const int total = kQrTotalCodewords[version_];
  // Blocks differ by at most one data codeword, and the short ones come first. With 134 codewords
  // in 4 blocks of 18 ECC each, 134 % 4 = 2 gives 2 short blocks of 33 - 18 = 15 data codewords
  // and 2 of 16.
  const int shortBlocks = blocks - total % blocks;
  const int shortData = total / blocks - eccLen;
  const detail::RsGenerator g = detail::rsGenerator(eccLen);

  int offset = 0;
  for (int b = 0; b < blocks; ++b) {
    const int len = shortData + (b < shortBlocks ? 0 : 1);
    // Data blocks lie back to back in bits_, while ECC blocks sit at a fixed stride of eccLen in
    // ecc_; the interleaving below relies on both layouts.
    detail::rsRemainder(bits_.data() + offset, len, g, ecc_.data() + b * eccLen);
    offset += len;
  }
  // Interleave: one codeword of each block at a time, data then ECC.
  int out = 0;
  // Runs one step past shortData for the extra codeword of the long blocks; the test on len skips
  // the short ones there.
  for (int i = 0; i <= shortData; ++i) {
    int blockStart = 0;
    for (int b = 0; b < blocks; ++b) {
      const int len = shortData + (b < shortBlocks ? 0 : 1);
      if (i < len) codewords_[static_cast<size_t>(out++)] = bits_[static_cast<size_t>(blockStart + i)];
      blockStart += len;
    }
  }
  for (int i = 0; i < eccLen; ++i)
    for (int b = 0; b < blocks; ++b) codewords_[static_cast<size_t>(out++)] = ecc_[static_cast<size_t>(b * eccLen + i)];
}

// The kFunction flag makes placeCodewords pass over the module, so each function pattern must be
// set before the data is placed.
void QrEncoder::setFunction(int x, int y, bool dark) {
  modules_[static_cast<size_t>(index(x, y))] = static_cast<uint8_t>(kFunction | (dark ? kDark : 0));
}

// Draws a 9 x 9 area around the centre: a dark 3 x 3 core, a light ring at distance 2, a dark ring
// at 3 and the light separator at 4. The part of the separator outside the symbol is clipped.
void QrEncoder::placeFinder(int cx, int cy) {
  for (int dy = -4; dy <= 4; ++dy) {
    for (int dx = -4; dx <= 4; ++dx) {
      const int x = cx + dx, y = cy + dy;
      if (x < 0 || y < 0 || x >= size_ || y >= size_) continue;
      const int dist = std::max(std::abs(dx), std::abs(dy));
      setFunction(x, y, dist != 2 && dist != 4);
    }
  }
}

// A dark centre, a light ring and a dark ring. There is no clipping, so the centre must be at
// least two modules from the edge.
void QrEncoder::placeAlignment(int cx, int cy) {
  for (int dy = -2; dy <= 2; ++dy)
    for (int dx = -2; dx <= 2; ++dx) setFunction(cx + dx, cy + dy, std::max(std::abs(dx), std::abs(dy)) != 1);
}

void QrEncoder::placeFormat(int mask) {
  const int data = detail::kQrLevelBits[level_] << 3 | mask;
  int rem = data;
  // Long division by the BCH generator: the generator is XORed in whenever the bit leaving the
  // 10-bit remainder is set.
  for (int i = 0; i < 10; ++i) rem = (rem << 1) ^ ((rem >> 9) * detail::kQrFormatGenerator);
  const int bits = ((data << 10) | rem) ^ detail::kQrFormatMask;
  auto bit = [&](int i) { return ((bits >> i) & 1) != 0; };
  // The first copy runs round the top-left finder and steps over row 6 and column 6, which belong
  // to the timing patterns.
  for (int i = 0; i <= 5; ++i) setFunction(8, i, bit(i));
  setFunction(8, 7, bit(6));
  setFunction(8, 8, bit(7));
  setFunction(7, 8, bit(8));
  for (int i = 9; i < 15; ++i) setFunction(14 - i, 8, bit(i));
  // The second copy is split: bits 0 to 7 beside the top-right finder, bits 8 to 14 beside the
  // bottom-left one.
  for (int i = 0; i < 8; ++i) setFunction(size_ - 1 - i, 8, bit(i));
  for (int i = 8; i < 15; ++i) setFunction(8, size_ - 15 + i, bit(i));
  setFunction(8, size_ - 8, true);  // the dark module
}

void QrEncoder::placeVersion() {
  // Symbols below version 7 carry no version information.
  if (version_ < 7) return;
  int rem = version_;
  for (int i = 0; i < 12; ++i) rem = (rem << 1) ^ ((rem >> 11) * detail::kQrVersionGenerator);
  const int bits = version_ << 12 | rem;
  for (int i = 0; i < 18; ++i) {
    const bool dark = ((bits >> i) & 1) != 0;
    // The 18 bits fill a block of 3 by 6 modules, written twice with x and y exchanged. In version
    // 7 (size 45), a runs from 34 to 36 and b from 0 to 5.
    const int a = size_ - 11 + i % 3, b = i / 3;
    setFunction(a, b, dark);
    setFunction(b, a, dark);
  }
}

// Order matters: the clearing removes flags left by an earlier symbol, and the finders overwrite
// the ends of the timing lines drawn before them.
void QrEncoder::buildFunctionPatterns() {
  for (int y = 0; y < size_; ++y) std::fill_n(modules_.begin() + index(0, y), size_, uint8_t{0});
  for (int i = 0; i < size_; ++i) {
    setFunction(6, i, i % 2 == 0);
    setFunction(i, 6, i % 2 == 0);
  }
  placeFinder(3, 3);
  placeFinder(size_ - 4, 3);
  placeFinder(3, size_ - 4);
  // A row holds up to seven centre coordinates and ends early at a 0. The pairs of coordinates
  // give the centres; for 6 and 18 the three finder corners drop out and only (18, 18) remains.
  const uint8_t* centres = detail::kQrAlignment[version_];
  int count = 0;
  while (count < 7 && centres[count] != 0) ++count;
  for (int i = 0; i < count; ++i) {
    for (int j = 0; j < count; ++j) {
      // Skip the three corners taken by finder patterns.
      if ((i == 0 && j == 0) || (i == 0 && j == count - 1) || (i == count - 1 && j == 0)) continue;
      placeAlignment(centres[i], centres[j]);
    }
  }
  placeFormat(0);  // reserves the format areas; written again after masking
  placeVersion();
}

// Walks column pairs from the right edge, alternately up and down, and fills the modules without
// the function flag. buildFunctionPatterns must have run first.
void QrEncoder::placeCodewords() {
  const int totalBits = kQrTotalCodewords[version_] * 8;
  int i = 0;
  for (int right = size_ - 1; right >= 1; right -= 2) {
    // Shifts the remaining pairs one column left, so that they become 5-4, 3-2 and 1-0.
    if (right == 6) right = 5;  // the vertical timing column
    // The size is always 4k + 1, so the first pair goes upward. The direction still alternates
    // across the timing column: right = 8 gives 9 & 2 = 0, up, and right = 5 gives 6 & 2 = 2,
    // down.
    const bool upward = ((right + 1) & 2) == 0;
    for (int vert = 0; vert < size_; ++vert) {
      const int y = upward ? size_ - 1 - vert : vert;
      for (int j = 0; j < 2; ++j) {
        const int x = right - j;
        uint8_t& m = modules_[static_cast<size_t>(index(x, y))];
        if (m & kFunction) continue;
        // Modules left over after the last codeword bit stay light, as cleared, but are still
        // subject to the mask.
        if (i < totalBits) {
          const bool dark = ((codewords_[static_cast<size_t>(i >> 3)] >> (7 - (i & 7))) & 1) != 0;
          m = dark ? kDark : 0;
          ++i;
        }
      }
    }
  }
}

// Starts from unmasked_ each time, so trying several masks doesn't stack them. The format bits
// name the mask and are therefore rewritten with it.
void QrEncoder::applyMask(int mask) {
  detail::qrApplyMask(mask, unmasked_.data(), modules_.data(), size_, kMaxSize, kFunction);
  placeFormat(mask);
}

bool QrEncoder::encodeQr(int qrLevel, int qrVersion, bool qrAutoExtend, int qrMask, const char* data,
                         int length) {
  if (data == nullptr) return fail(QrError::EmptyData);
  // A length of 0 or less means NUL-terminated data; data with NUL bytes inside needs its length
  // given.
  const size_t n = length > 0 ? static_cast<size_t>(length) : std::strlen(data);
  return encodeQr(qrLevel, qrVersion, qrAutoExtend, qrMask, std::string_view(data, n));
}

bool QrEncoder::encodeQr(int qrLevel, int qrVersion, bool qrAutoExtend, int qrMask, std::string_view data) {
  error_ = QrError::None;
  if (qrVersion < 0 || qrVersion > kMaxVersion) return fail(QrError::BadVersion);
  if (data.empty()) return fail(QrError::EmptyData);
  level_ = std::clamp(qrLevel, 0, 3);
  // Longer data never fits; holding it to an int keeps the arithmetic safe.
  const int n = static_cast<int>(std::min<size_t>(data.size(), kMaxDataBits));
  const auto* d = reinterpret_cast<const uint8_t*>(data.data());
  if (data.size() > static_cast<size_t>(kMaxDataBits)) return fail(QrError::TooLong);

  int found = 0;
  // Starts at the group of the requested version, so the count fields suit the version finally
  // used. Asking for version 12 with little data finds 10, and the same stream then serves 12.
  for (int group = qrVersion == 0 ? 0 : versionGroup(qrVersion); group < 3 && found == 0; ++group) {
    if (!encodeData(d, n, group)) continue;
    // Rounded up to whole bytes. The terminator isn't counted, because completeCodewords can
    // shorten it to nothing.
    const int bytes = (bitCount_ + 7) / 8;
    for (int v = kGroupFirst[group]; v <= kGroupLast[group]; ++v) {
      if (qrDataCodewords(v, level_) >= bytes) {
        found = v;
        break;
      }
    }
  }
  if (found == 0) return fail(QrError::TooLong);
  if (qrVersion != 0 && qrVersion >= found) {
    version_ = qrVersion;
  } else if (qrVersion != 0 && !qrAutoExtend) {
    return fail(QrError::VersionTooSmall);
  } else {
    version_ = found;
  }
  // Version 1 has 21 modules a side, version 40 has 177.
  size_ = 17 + 4 * version_;

  completeCodewords(qrDataCodewords(version_, level_));
  addErrorCorrection();
  buildFunctionPatterns();
  placeCodewords();
  // Keeps the symbol before masking as the source for applyMask.
  std::copy_n(modules_.begin(), index(0, size_), unmasked_.begin());

  if (qrMask >= 0 && qrMask <= 7) {
    mask_ = qrMask;
  } else {
    int best = 0;
    int bestScore = 0;
    for (int m = 0; m < 8; ++m) {
      applyMask(m);
      const int s = qrMaskScore(modules_.data(), size_, kMaxSize);
      // Lower scores win, and the strict comparison keeps the lowest mask number on a tie.
      if (m == 0 || s < bestScore) {
        best = m;
        bestScore = s;
      }
    }
    mask_ = best;
  }
  // Needed after the search as well, since modules_ then still holds mask 7, the last one tried.
  applyMask(mask_);
  return true;
}

}  // namespace tabulon::barcode
