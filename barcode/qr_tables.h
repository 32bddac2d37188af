// Published tables and constants of QR code Model 2 (ISO/IEC 18004). The
// tables are indexed by version (1 to 40; entry 0 unused) and
// error-correction level (0 L, 1 M, 2 Q, 3 H).
#pragma once

#include <array>
#include <cstdint>

namespace tabulon::barcode::detail {

// Error-correction codewords per block (table "Error correction
// characteristics for QR Code").
inline constexpr int8_t kQrEccPerBlock[4][41] = {
    {-1, 7, 10, 15, 20, 26, 18, 20, 24, 30, 18, 20, 24, 26, 30, 22, 24, 28, 30, 28, 28,
     28, 28, 30, 30, 26, 28, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30},
    {-1, 10, 16, 26, 18, 24, 16, 18, 22, 22, 26, 30, 22, 22, 24, 24, 28, 28, 26, 26, 26,
     26, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28},
    {-1, 13, 22, 18, 26, 18, 24, 18, 22, 20, 24, 28, 26, 24, 20, 30, 24, 28, 28, 26, 30,
     28, 30, 30, 30, 30, 28, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30},
    {-1, 17, 28, 22, 16, 22, 28, 26, 26, 24, 28, 24, 28, 22, 24, 24, 30, 28, 28, 26, 28,
     30, 24, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30},
};

// Number of error-correction blocks (the same table).
inline constexpr int8_t kQrBlocks[4][41] = {
    {-1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 4, 4, 4, 4, 4, 6, 6, 6, 6, 7, 8,
     8, 9, 9, 10, 12, 12, 12, 13, 14, 15, 16, 17, 18, 19, 19, 20, 21, 22, 24, 25},
    {-1, 1, 1, 1, 2, 2, 4, 4, 4, 5, 5, 5, 8, 9, 9, 10, 10, 11, 13, 14, 16,
     17, 17, 18, 20, 21, 23, 25, 26, 28, 29, 31, 33, 35, 37, 38, 40, 43, 45, 47, 49},
    {-1, 1, 1, 2, 2, 4, 4, 6, 6, 8, 8, 8, 10, 12, 16, 12, 17, 16, 18, 21, 20,
     23, 23, 25, 27, 29, 34, 34, 35, 38, 40, 43, 45, 48, 51, 53, 56, 59, 62, 65, 68},
    {-1, 1, 1, 2, 4, 4, 4, 5, 6, 8, 8, 11, 11, 16, 16, 18, 16, 19, 21, 25, 25,
     25, 34, 30, 32, 35, 37, 40, 42, 45, 48, 51, 54, 57, 60, 63, 66, 70, 74, 77, 81},
};

// Total codewords (data and error correction) of each version (table
// "Codeword capacity of all versions of QR Code").
inline constexpr int16_t kQrTotalCodewords[41] = {
    0,    26,   44,   70,   100,  134,  172,  196,  242,  292,  346,  404,  466,  532,
    581,  655,  733,  815,  901,  991,  1085, 1156, 1258, 1364, 1474, 1588, 1706, 1828,
    1921, 2051, 2185, 2323, 2465, 2611, 2761, 2876, 3034, 3196, 3362, 3532, 3706,
};

// Row and column centres of the alignment patterns (Annex E, table E.1,
// "Row/column coordinates of center module of alignment patterns"); 0 ends
// a list.
inline constexpr uint8_t kQrAlignment[41][7] = {
    {},
    {},
    {6, 18},
    {6, 22},
    {6, 26},
    {6, 30},
    {6, 34},
    {6, 22, 38},
    {6, 24, 42},
    {6, 26, 46},
    {6, 28, 50},
    {6, 30, 54},
    {6, 32, 58},
    {6, 34, 62},
    {6, 26, 46, 66},
    {6, 26, 48, 70},
    {6, 26, 50, 74},
    {6, 30, 54, 78},
    {6, 30, 56, 82},
    {6, 30, 58, 86},
    {6, 34, 62, 90},
    {6, 28, 50, 72, 94},
    {6, 26, 50, 74, 98},
    {6, 30, 54, 78, 102},
    {6, 28, 54, 80, 106},
    {6, 32, 58, 84, 110},
    {6, 30, 58, 86, 114},
    {6, 34, 62, 90, 118},
    {6, 26, 50, 74, 98, 122},
    {6, 30, 54, 78, 102, 126},
    {6, 26, 52, 78, 104, 130},
    {6, 30, 56, 82, 108, 134},
    {6, 34, 60, 86, 112, 138},
    {6, 30, 58, 86, 114, 142},
    {6, 34, 62, 90, 118, 146},
    {6, 30, 54, 78, 102, 126, 150},
    {6, 24, 50, 76, 102, 128, 154},
    {6, 28, 54, 80, 106, 132, 158},
    {6, 32, 58, 84, 110, 136, 162},
    {6, 26, 54, 82, 110, 138, 166},
    {6, 30, 58, 86, 114, 142, 170},
};

// Format information level bits: L 01, M 00, Q 11, H 10 (table "Error
// correction level indicators").
inline constexpr uint8_t kQrLevelBits[4] = {1, 0, 3, 2};

// Format information (Annex C): the 5 data bits are extended to 15 by the
// BCH (15,5) code with generator x^10 + x^8 + x^5 + x^4 + x^2 + x + 1, and
// the result is XORed with the mask 101010000010010, so that no format
// information is all light.
inline constexpr int kQrFormatGenerator = 0x537;
inline constexpr int kQrFormatMask = 0x5412;

// Version information (Annex D): the 6 version bits are extended to 18 by
// the BCH (18,6) code with generator x^12 + x^11 + x^10 + x^9 + x^8 + x^5 +
// x^2 + 1; versions 7 and above carry it.
inline constexpr int kQrVersionGenerator = 0x1F25;

// The error-correction codewords are computed in GF(2^8) with the prime
// modulus polynomial x^8 + x^4 + x^3 + x^2 + 1 (clause "Generating the
// error correction codewords").
inline constexpr int kQrFieldPolynomial = 0x11D;

// Data codewords of a version at a level.
constexpr int qrDataCodewords(int version, int level) {
  return kQrTotalCodewords[version] - kQrEccPerBlock[level][version] * kQrBlocks[level][version];
}

}  // namespace tabulon::barcode::detail
