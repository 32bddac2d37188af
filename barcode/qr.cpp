// QR code encoder: segmentation, version choice, codewords with
// Reed-Solomon error correction, matrix, masks and format information.
#include "barcode/qr.h"

#include <algorithm>
#include <cstring>

#include "barcode/qr_tables.h"

namespace tabulon::barcode {
namespace {

using detail::kQrBlocks;
using detail::kQrEccPerBlock;
using detail::kQrTotalCodewords;
using detail::qrDataCodewords;

// ---- Galois field 256, polynomial x^8 + x^4 + x^3 + x^2 + 1 ----

struct GaloisTables {
  std::array<uint8_t, 512> exp{};
  std::array<int, 256> log{};
  constexpr GaloisTables() {
    int x = 1;
    for (int i = 0; i < 255; ++i) {
      exp[static_cast<size_t>(i)] = static_cast<uint8_t>(x);
      log[static_cast<size_t>(x)] = i;
      x <<= 1;
      if (x & 0x100) x ^= 0x11D;
    }
    for (int i = 255; i < 512; ++i) exp[static_cast<size_t>(i)] = exp[static_cast<size_t>(i - 255)];
    log[0] = -1;
  }
};
constexpr GaloisTables kGf;

// Generator polynomial of degree n (n <= 30): the product of (x - a^i)
// for i = 0 .. n-1, as logarithms of the coefficients after the leading 1.
struct Generator {
  int degree = 0;
  std::array<int, 30> logCoefficients{};
};

Generator generator(int degree) {
  std::array<uint8_t, 31> poly{};  // poly[0] is the leading coefficient
  poly[0] = 1;
  int len = 1;
  for (int i = 0; i < degree; ++i) {
    // Multiply by (x + a^i).
    poly[static_cast<size_t>(len)] = 0;
    for (int j = len; j > 0; --j) {
      const uint8_t prev = poly[static_cast<size_t>(j - 1)];
      const uint8_t mul = prev == 0 ? 0 : kGf.exp[static_cast<size_t>(kGf.log[prev] + i)];
      poly[static_cast<size_t>(j)] ^= mul;
    }
    ++len;
  }
  Generator g;
  g.degree = degree;
  for (int j = 0; j < degree; ++j) g.logCoefficients[static_cast<size_t>(j)] = kGf.log[poly[static_cast<size_t>(j + 1)]];
  return g;
}

// The remainder of data(x) * x^n divided by the generator.
void reedSolomon(const uint8_t* data, int length, const Generator& g, uint8_t* out) {
  std::fill(out, out + g.degree, 0);
  for (int i = 0; i < length; ++i) {
    const uint8_t factor = data[i] ^ out[0];
    std::memmove(out, out + 1, static_cast<size_t>(g.degree - 1));
    out[g.degree - 1] = 0;
    if (factor == 0) continue;
    const int lf = kGf.log[factor];
    for (int j = 0; j < g.degree; ++j) {
      const int lc = g.logCoefficients[static_cast<size_t>(j)];
      if (lc >= 0) out[j] ^= kGf.exp[static_cast<size_t>(lc + lf)];
    }
  }
}

// ---- Character classes and segmentation ----

// Value of an alphanumeric character, or -1.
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

bool isDigit(uint8_t c) { return c >= '0' && c <= '9'; }
bool isAlnum(uint8_t c) { return alnumValue(c) >= 0; }

bool isKanjiPair(const uint8_t* d, int i, int n) {
  if (i + 1 >= n) return false;
  const uint8_t a = d[i], b = d[i + 1];
  if (!((a >= 0x81 && a <= 0x9F) || (a >= 0xE0 && a <= 0xEB))) return false;
  if (b < 0x40) return false;
  if (a == 0x9F && b > 0xFC) return false;
  if (a == 0xEB && b >= 0xC0) return false;
  return true;
}

// Thresholds by version group.
struct Thresholds {
  int letterFirstWindow;
  int digitFirstWindow;
  int digitFirstLookAhead;
  int digitsEndByte;
  int alnumEndByte;
  int digitsEndAlnum;
};
constexpr Thresholds kThresholds[3] = {
    {6, 4, 7, 6, 11, 13},
    {7, 4, 8, 8, 15, 15},
    {8, 5, 9, 9, 16, 17},
};

// Character count field lengths by mode and version group.
constexpr int kCountBits[4][3] = {
    {10, 12, 14},  // numeric
    {9, 11, 13},   // alphanumeric
    {8, 16, 16},   // 8-bit byte
    {8, 10, 12},   // Kanji
};

constexpr uint32_t kModeIndicator[4] = {0x1, 0x2, 0x4, 0x8};

// Length of the run of bytes from i that satisfy pred, counting at most cap.
template <typename Pred>
int runLength(const uint8_t* d, int i, int n, int cap, Pred pred) {
  int k = 0;
  while (i + k < n && k < cap && pred(d[i + k])) ++k;
  return k;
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

int versionGroup(int version) { return version <= 9 ? 0 : version <= 26 ? 1 : 2; }
constexpr int kGroupFirst[3] = {1, 10, 27};
constexpr int kGroupLast[3] = {9, 26, 40};

// ---- Masks ----

template <int Mask>
bool maskBit(int x, int y) {
  if constexpr (Mask == 0) return (x + y) % 2 == 0;
  if constexpr (Mask == 1) return y % 2 == 0;
  if constexpr (Mask == 2) return x % 3 == 0;
  if constexpr (Mask == 3) return (x + y) % 3 == 0;
  if constexpr (Mask == 4) return (x / 3 + y / 2) % 2 == 0;
  if constexpr (Mask == 5) return x * y % 2 + x * y % 3 == 0;
  if constexpr (Mask == 6) return (x * y % 2 + x * y % 3) % 2 == 0;
  if constexpr (Mask == 7) return ((x + y) % 2 + x * y % 3) % 2 == 0;
  return false;
}

template <int Mask>
void maskInto(const uint8_t* from, uint8_t* to, int size, int stride, uint8_t functionFlag) {
  for (int y = 0; y < size; ++y) {
    const uint8_t* src = from + y * stride;
    uint8_t* dst = to + y * stride;
    for (int x = 0; x < size; ++x) {
      const uint8_t m = src[x];
      dst[x] = ((m & functionFlag) == 0 && maskBit<Mask>(x, y)) ? static_cast<uint8_t>(m ^ 1) : m;
    }
  }
}

using MaskFn = void (*)(const uint8_t*, uint8_t*, int, int, uint8_t);
constexpr MaskFn kMasks[8] = {maskInto<0>, maskInto<1>, maskInto<2>, maskInto<3>,
                              maskInto<4>, maskInto<5>, maskInto<6>, maskInto<7>};

// The score works on rows and columns packed into bits: bit x + 1 of a
// line is module x (1 dark), bits 0 and n + 1 up are 0, so the symbol's
// edge reads as light. W words hold a line of up to 64 W - 2 modules.
template <int W>
struct Line {
  std::array<uint64_t, W> w{};

  Line operator&(const Line& o) const {
    Line r;
    for (int i = 0; i < W; ++i) r.w[i] = w[i] & o.w[i];
    return r;
  }
  Line operator^(const Line& o) const {
    Line r;
    for (int i = 0; i < W; ++i) r.w[i] = w[i] ^ o.w[i];
    return r;
  }
  Line operator~() const {
    Line r;
    for (int i = 0; i < W; ++i) r.w[i] = ~w[i];
    return r;
  }
  // Bit p of the result is bit p + k of this line (0 < k < 64).
  Line down(int k) const {
    Line r;
    for (int i = 0; i < W; ++i) r.w[i] = (w[i] >> k) | (i + 1 < W ? w[i + 1] << (64 - k) : 0);
    return r;
  }
  // Bit p of the result is bit p - 1 of this line.
  Line up1() const {
    Line r;
    for (int i = 0; i < W; ++i) r.w[i] = (w[i] << 1) | (i > 0 ? w[i - 1] >> 63 : 0);
    return r;
  }
  int count() const {
    int c = 0;
    for (int i = 0; i < W; ++i) c += bits(w[i]);
    return c;
  }
  // Bits first .. last set.
  static Line range(int first, int last) {
    Line l;
    for (int b = first; b <= last; ++b) l.w[b >> 6] |= uint64_t{1} << (b & 63);
    return l;
  }

  // Set bits of a word (the baseline x86-64 has no popcount instruction,
  // and the library call is slower than this).
  static int bits(uint64_t v) {
    if (v == 0) return 0;
    v = v - ((v >> 1) & 0x5555555555555555ull);
    v = (v & 0x3333333333333333ull) + ((v >> 2) & 0x3333333333333333ull);
    v = (v + (v >> 4)) & 0x0F0F0F0F0F0F0F0Full;
    return static_cast<int>((v * 0x0101010101010101ull) >> 56);
  }
};

template <int W>
struct LineMasks {
  Line<W> runs;    // where a window of six can start: x in [0, n - 6]
  Line<W> finder;  // where the sequence of seven can start: x in [0, n - 7]
  Line<W> blocks;  // where a 2 x 2 block can start: x in [0, n - 2]
};

// Runs of six or more (length - 2 each) and the finder-like sequence
// (40 each) in one row or column.
template <int W>
int scoreLine(const Line<W>& a, const LineMasks<W>& m) {
  const Line<W> same = ~(a ^ a.down(1));  // module x equals module x + 1
  const Line<W> six = same & same.down(1) & same.down(2) & same.down(3) & same.down(4) & m.runs;
  const Line<W> firstOfRun = six & ~six.up1();
  const Line<W> light = ~a;
  const Line<W> finder = a & light.down(1) & a.down(2) & a.down(3) & a.down(4) & light.down(5) & a.down(6) &
                         light.up1() & light.down(7) & m.finder;
  return six.count() + 3 * firstOfRun.count() + 40 * finder.count();
}

template <int W>
int maskScore(const uint8_t* cells, int n, int stride) {
  std::array<Line<W>, QrEncoder::kMaxSize> rows;
  std::array<Line<W>, QrEncoder::kMaxSize> columns;
  std::fill_n(rows.begin(), n, Line<W>{});
  std::fill_n(columns.begin(), n, Line<W>{});
  int dark = 0;
  for (int y = 0; y < n; ++y) {
    const uint8_t* row = cells + y * stride;
    Line<W>& r = rows[static_cast<size_t>(y)];
    const size_t colWord = static_cast<size_t>((y + 1) >> 6);
    const uint64_t colBit = uint64_t{1} << ((y + 1) & 63);
    // Module x goes to bit x + 1: word k holds x from 64 k - 1 to 64 k + 62.
    for (int k = 0; k < W; ++k) {
      uint64_t word = 0;
      const int end = std::min(n, 64 * k + 63);
      for (int x = std::max(0, 64 * k - 1); x < end; ++x) {
        const uint64_t d = row[x] & 1u;
        word |= d << ((x + 1) & 63);
        columns[static_cast<size_t>(x)].w[colWord] |= colBit & (0 - d);
      }
      r.w[static_cast<size_t>(k)] = word;
    }
    dark += r.count();
  }
  const LineMasks<W> m{n >= 6 ? Line<W>::range(1, n - 5) : Line<W>{},
                       n >= 7 ? Line<W>::range(1, n - 6) : Line<W>{},
                       n >= 2 ? Line<W>::range(1, n - 1) : Line<W>{}};
  int score = 0;
  for (int i = 0; i < n; ++i) {
    score += scoreLine(rows[static_cast<size_t>(i)], m);
    score += scoreLine(columns[static_cast<size_t>(i)], m);
  }
  // 2 x 2 blocks of one colour.
  for (int y = 0; y + 1 < n; ++y) {
    const Line<W>& a = rows[static_cast<size_t>(y)];
    const Line<W>& b = rows[static_cast<size_t>(y + 1)];
    const Line<W> block = ~(a ^ a.down(1)) & ~(b ^ b.down(1)) & ~(a ^ b) & m.blocks;
    score += 3 * block.count();
  }
  const int total = n * n;
  const int lightPercent = (total - dark) * 100 / total;
  score += 10 * (std::abs(50 - lightPercent) / 5);
  return score;
}

}  // namespace

int qrMaskScore(const uint8_t* cells, int n, int stride) {
  if (n <= 0 || n > QrEncoder::kMaxSize) return 0;
  if (n <= 62) return maskScore<1>(cells, n, stride);
  if (n <= 126) return maskScore<2>(cells, n, stride);
  return maskScore<3>(cells, n, stride);
}

int QrEncoder::score() const { return qrMaskScore(modules_.data(), size_, kMaxSize); }

bool QrEncoder::fail(QrError e) {
  error_ = e;
  size_ = 0;
  version_ = 0;
  segmentCount_ = 0;
  return false;
}

void QrEncoder::appendBits(uint32_t value, int count) {
  if (overflow_ || bitCount_ + count > kMaxDataBits) {
    overflow_ = true;
    return;
  }
  for (int i = count - 1; i >= 0; --i) {
    const int bit = static_cast<int>((value >> i) & 1);
    uint8_t& byte = bits_[static_cast<size_t>(bitCount_ >> 3)];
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
  bitCount_ = 0;
  overflow_ = false;
  segmentCount_ = 0;
  // No segment longer than this fits in any symbol (numeric is the densest).
  const int cap = kMaxDataBits * 3 / 10 + 2;
  for (int i = 0; i < n;) {
    const QrMode mode = chooseMode(d, i, n, t);
    const int len = segmentLength(d, i, n, mode, t, cap);
    if (len >= cap || segmentCount_ >= kMaxSegments) return false;
    segments_[static_cast<size_t>(segmentCount_++)] = QrSegment{mode, i, len};

    const int m = static_cast<int>(mode);
    const int count = mode == QrMode::Kanji ? len / 2 : len;
    if (count >= (1 << kCountBits[m][group])) return false;
    appendBits(kModeIndicator[m], 4);
    appendBits(static_cast<uint32_t>(count), kCountBits[m][group]);
    const uint8_t* s = d + i;
    switch (mode) {
      case QrMode::Numeric: {
        int k = 0;
        for (; k + 3 <= len; k += 3)
          appendBits(static_cast<uint32_t>((s[k] - '0') * 100 + (s[k + 1] - '0') * 10 + (s[k + 2] - '0')), 10);
        if (len - k == 2) appendBits(static_cast<uint32_t>((s[k] - '0') * 10 + (s[k + 1] - '0')), 7);
        if (len - k == 1) appendBits(static_cast<uint32_t>(s[k] - '0'), 4);
        break;
      }
      case QrMode::Alphanumeric: {
        int k = 0;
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

void QrEncoder::completeCodewords(int dataCodewords) {
  const int capacity = dataCodewords * 8;
  appendBits(0, std::min(4, capacity - bitCount_));
  if (bitCount_ % 8 != 0) appendBits(0, 8 - bitCount_ % 8);
  for (uint8_t pad = 0xEC; bitCount_ < capacity; pad = pad == 0xEC ? 0x11 : 0xEC) appendBits(pad, 8);
}

void QrEncoder::addErrorCorrection() {
  const int blocks = kQrBlocks[level_][version_];
  const int eccLen = kQrEccPerBlock[level_][version_];
  const int total = kQrTotalCodewords[version_];
  const int shortBlocks = blocks - total % blocks;
  const int shortData = total / blocks - eccLen;
  const Generator g = generator(eccLen);

  int offset = 0;
  for (int b = 0; b < blocks; ++b) {
    const int len = shortData + (b < shortBlocks ? 0 : 1);
    reedSolomon(bits_.data() + offset, len, g, ecc_.data() + b * eccLen);
    offset += len;
  }
  // Interleave: one codeword of each block at a time, data then ECC.
  int out = 0;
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

void QrEncoder::setFunction(int x, int y, bool dark) {
  modules_[static_cast<size_t>(index(x, y))] = static_cast<uint8_t>(kFunction | (dark ? kDark : 0));
}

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

void QrEncoder::placeAlignment(int cx, int cy) {
  for (int dy = -2; dy <= 2; ++dy)
    for (int dx = -2; dx <= 2; ++dx) setFunction(cx + dx, cy + dy, std::max(std::abs(dx), std::abs(dy)) != 1);
}

void QrEncoder::placeFormat(int mask) {
  const int data = detail::kQrLevelBits[level_] << 3 | mask;
  int rem = data;
  for (int i = 0; i < 10; ++i) rem = (rem << 1) ^ ((rem >> 9) * 0x537);
  const int bits = ((data << 10) | rem) ^ 0x5412;
  auto bit = [&](int i) { return ((bits >> i) & 1) != 0; };
  for (int i = 0; i <= 5; ++i) setFunction(8, i, bit(i));
  setFunction(8, 7, bit(6));
  setFunction(8, 8, bit(7));
  setFunction(7, 8, bit(8));
  for (int i = 9; i < 15; ++i) setFunction(14 - i, 8, bit(i));
  for (int i = 0; i < 8; ++i) setFunction(size_ - 1 - i, 8, bit(i));
  for (int i = 8; i < 15; ++i) setFunction(8, size_ - 15 + i, bit(i));
  setFunction(8, size_ - 8, true);  // the dark module
}

void QrEncoder::placeVersion() {
  if (version_ < 7) return;
  int rem = version_;
  for (int i = 0; i < 12; ++i) rem = (rem << 1) ^ ((rem >> 11) * 0x1F25);
  const int bits = version_ << 12 | rem;
  for (int i = 0; i < 18; ++i) {
    const bool dark = ((bits >> i) & 1) != 0;
    const int a = size_ - 11 + i % 3, b = i / 3;
    setFunction(a, b, dark);
    setFunction(b, a, dark);
  }
}

void QrEncoder::buildFunctionPatterns() {
  for (int y = 0; y < size_; ++y) std::fill_n(modules_.begin() + index(0, y), size_, uint8_t{0});
  for (int i = 0; i < size_; ++i) {
    setFunction(6, i, i % 2 == 0);
    setFunction(i, 6, i % 2 == 0);
  }
  placeFinder(3, 3);
  placeFinder(size_ - 4, 3);
  placeFinder(3, size_ - 4);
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

void QrEncoder::placeCodewords() {
  const int totalBits = kQrTotalCodewords[version_] * 8;
  int i = 0;
  for (int right = size_ - 1; right >= 1; right -= 2) {
    if (right == 6) right = 5;  // the vertical timing column
    const bool upward = ((right + 1) & 2) == 0;
    for (int vert = 0; vert < size_; ++vert) {
      const int y = upward ? size_ - 1 - vert : vert;
      for (int j = 0; j < 2; ++j) {
        const int x = right - j;
        uint8_t& m = modules_[static_cast<size_t>(index(x, y))];
        if (m & kFunction) continue;
        if (i < totalBits) {
          const bool dark = ((codewords_[static_cast<size_t>(i >> 3)] >> (7 - (i & 7))) & 1) != 0;
          m = dark ? kDark : 0;
          ++i;
        }
      }
    }
  }
}

void QrEncoder::applyMask(int mask) {
  kMasks[mask](unmasked_.data(), modules_.data(), size_, kMaxSize, kFunction);
  placeFormat(mask);
}

bool QrEncoder::encodeQr(int qrLevel, int qrVersion, bool qrAutoExtend, int qrMask, const char* data,
                         int length) {
  if (data == nullptr) return fail(QrError::EmptyData);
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
  for (int group = qrVersion == 0 ? 0 : versionGroup(qrVersion); group < 3 && found == 0; ++group) {
    if (!encodeData(d, n, group)) continue;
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
  size_ = 17 + 4 * version_;

  completeCodewords(qrDataCodewords(version_, level_));
  addErrorCorrection();
  buildFunctionPatterns();
  placeCodewords();
  std::copy_n(modules_.begin(), index(0, size_), unmasked_.begin());

  if (qrMask >= 0 && qrMask <= 7) {
    mask_ = qrMask;
  } else {
    int best = 0;
    int bestScore = 0;
    for (int m = 0; m < 8; ++m) {
      applyMask(m);
      const int s = qrMaskScore(modules_.data(), size_, kMaxSize);
      if (m == 0 || s < bestScore) {
        best = m;
        bestScore = s;
      }
    }
    mask_ = best;
  }
  applyMask(mask_);
  return true;
}

}  // namespace tabulon::barcode
