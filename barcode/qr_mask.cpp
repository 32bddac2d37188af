// QR masks: the eight mask patterns and the score by which the automatic
// mask is chosen.
#include "barcode/qr_mask.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "barcode/qr.h"

namespace tabulon::barcode {
namespace {

// The eight data mask patterns, references 000 to 111 (table "Data mask
// pattern generation conditions", with i the row y and j the column x): a
// module where the condition holds is inverted.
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

void detail::qrApplyMask(int mask, const uint8_t* from, uint8_t* to, int size, int stride,
                         uint8_t functionFlag) {
  kMasks[mask & 7](from, to, size, stride, functionFlag);
}

int qrMaskScore(const uint8_t* cells, int n, int stride) {
  if (n <= 0 || n > QrEncoder::kMaxSize) return 0;
  if (n <= 62) return maskScore<1>(cells, n, stride);
  if (n <= 126) return maskScore<2>(cells, n, stride);
  return maskScore<3>(cells, n, stride);
}

}  // namespace tabulon::barcode
