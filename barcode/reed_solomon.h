// Reed-Solomon error correction over the Galois field 256 with the
// polynomial x^8 + x^4 + x^3 + x^2 + 1, as QR codes use it.
#pragma once

#include <array>
#include <cstdint>

namespace tabulon::barcode::detail {

// Generator polynomial of degree n (n <= 30): the product of (x - a^i)
// for i = 0 .. n-1, as logarithms of the coefficients after the leading 1.
struct RsGenerator {
  int degree = 0;
  std::array<int, 30> logCoefficients{};
};

RsGenerator rsGenerator(int degree);

// The remainder of data(x) * x^n divided by the generator: the n
// error-correction codewords of the data, written to out.
void rsRemainder(const uint8_t* data, int length, const RsGenerator& g, uint8_t* out);

}  // namespace tabulon::barcode::detail
