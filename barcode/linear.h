// The fixed-height linear symbologies: JAN (EAN-13), JAN8 (EAN-8), UPC-E,
// NW7 (Codabar), ITF and Code 39. Each encoder turns the data into the
// symbol's bars at the natural size of its type; those that refuse data
// return no symbol.
#pragma once

#include <optional>
#include <string_view>

#include "barcode/symbol.h"

namespace tabulon::barcode {

// Height of every linear symbol's image, in image units.
inline constexpr int kLinearHeight = 50;

// Natural widths by the data's length in bytes (any length; very long data
// saturates instead of overflowing).
int janNaturalWidth();
int jan8NaturalWidth(std::string_view data);
int upceNaturalWidth();
int nw7NaturalWidth(std::string_view data);
int itfNaturalWidth(std::string_view data);
int code39NaturalWidth(std::string_view data);

// Check digits of digit strings ('0' to '9' only).
int janCheckDigit(std::string_view twelveDigits);   // weights 1, 3, 1, ...
int jan8CheckDigit(std::string_view sevenDigits);   // weights 3, 1, 3, ...
int itfCheckDigit(std::string_view digits);         // last digit weight 3

// UPC-E data (number system and six digits) expanded to the ten digits of
// UPC-A after the number system.
std::string upceExpand(std::string_view sevenDigits);

// JAN: exactly 12 digits; the text is the 13 digits with the check digit.
std::optional<Symbol> encodeJan(std::string_view data);
// JAN8: exactly 7 digits; the text is the 8 digits with the check digit.
std::optional<Symbol> encodeJan8(std::string_view data);
// UPC-E: exactly 7 digits (the first, the number system, is encoded as 0);
// the text is the 7 data digits and the check digit.
std::optional<Symbol> encodeUpce(std::string_view data);
// NW7: characters outside the Codabar set are left out; never refused.
Symbol encodeNw7(std::string_view data);
// ITF: an odd number of digits; the check digit makes the count even.
std::optional<Symbol> encodeItf(std::string_view data);
// Code 39: the data between "*" start and stop characters; characters
// outside the Code 39 set are left out; never refused.
Symbol encodeCode39(std::string_view data);

}  // namespace tabulon::barcode
