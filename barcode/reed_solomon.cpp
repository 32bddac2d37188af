// Reed-Solomon codewords: generator polynomials and polynomial division.
#include "barcode/reed_solomon.h"

#include <algorithm>
#include <cstring>

#include "barcode/qr_tables.h"

namespace tabulon::barcode::detail {
namespace {

struct GaloisTables {
  std::array<uint8_t, 512> exp{};
  std::array<int, 256> log{};
  constexpr GaloisTables() {
    int x = 1;
    for (int i = 0; i < 255; ++i) {
      exp[static_cast<size_t>(i)] = static_cast<uint8_t>(x);
      log[static_cast<size_t>(x)] = i;
      x <<= 1;
      if (x & 0x100) x ^= kQrFieldPolynomial;
    }
    for (int i = 255; i < 512; ++i) exp[static_cast<size_t>(i)] = exp[static_cast<size_t>(i - 255)];
    log[0] = -1;
  }
};
constexpr GaloisTables kGf;

}  // namespace

RsGenerator rsGenerator(int degree) {
  std::array<uint8_t, 31> poly{};  // poly[0] is the leading coefficient
  poly[0] = 1;
  int len = 1;
  for (int i = 0; i < degree; ++i) {
    // Multiply by (x + a^i).
    poly[static_cast<size_t>(len)] = 0;
    // Runs downwards so that poly[j - 1] still holds its value from before this factor.
    for (int j = len; j > 0; --j) {
      const uint8_t prev = poly[static_cast<size_t>(j - 1)];
      const uint8_t mul = prev == 0 ? 0 : kGf.exp[static_cast<size_t>(kGf.log[prev] + i)];
      poly[static_cast<size_t>(j)] ^= mul;
    }
    ++len;
  }
  RsGenerator g;
  g.degree = degree;
  // Degree 2 gives x^2 + 3x + 2, stored as 25 and 1.
  for (int j = 0; j < degree; ++j) g.logCoefficients[static_cast<size_t>(j)] = kGf.log[poly[static_cast<size_t>(j + 1)]];
  return g;
}

// Needs g.degree >= 1 and room for that many bytes in out.
void rsRemainder(const uint8_t* data, int length, const RsGenerator& g, uint8_t* out) {
  std::fill(out, out + g.degree, 0);
  for (int i = 0; i < length; ++i) {
    const uint8_t factor = data[i] ^ out[0];
    std::memmove(out, out + 1, static_cast<size_t>(g.degree - 1));
    out[g.degree - 1] = 0;
    if (factor == 0) continue;
    const int lf = kGf.log[factor];
    for (int j = 0; j < g.degree; ++j) {
      const int lc = g.logCoefficients[static_cast<size_t>(j)];
      // A zero coefficient has logarithm -1 and adds nothing.
      if (lc >= 0) out[j] ^= kGf.exp[static_cast<size_t>(lc + lf)];
    }
  }
}

}  // namespace tabulon::barcode::detail
