// The number sets of EAN-13, EAN-8 and UPC-E: seven modules per digit,
// '1' dark. Set C is set A inverted; set B is set C reversed.
#pragma once

namespace tabulon::barcode::detail {

inline constexpr const char* kEanSetA[10] = {
    "0001101", "0011001", "0010011", "0111101", "0100011",
    "0110001", "0101111", "0111011", "0110111", "0001011",
};

inline constexpr const char* kEanSetB[10] = {
    "0100111", "0110011", "0011011", "0100001", "0011101",
    "0111001", "0000101", "0010001", "0001001", "0010111",
};

inline constexpr const char* kEanSetC[10] = {
    "1110010", "1100110", "1101100", "1000010", "1011100",
    "1001110", "1010000", "1000100", "1001000", "1110100",
};

inline constexpr const char* kEanLeftGuard = "101";
inline constexpr const char* kEanCentreGuard = "01010";
inline constexpr const char* kEanRightGuard = "101";

// Module width of the EAN family, image units.
inline constexpr int kEanModule = 2;

}  // namespace tabulon::barcode::detail
