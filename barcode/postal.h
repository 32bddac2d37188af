// The postal customer barcode: 20 symbol characters converted from the
// data, a check character, start and stop codes, as four-state bars.
#pragma once

#include <string>
#include <string_view>

#include "barcode/symbol.h"

namespace tabulon::barcode {

inline constexpr int kPostalWidth = 266;
inline constexpr int kPostalHeight = 15;
inline constexpr int kPostalCharacters = 20;

// The 20 symbol characters ("0"-"9", "-", "!", "#", "$", "%", "&", "*",
// "+", "/") for the data; unused places hold "%".
std::string postalCharacters(std::string_view data);

// Value of a symbol character (0 to 18), or -1 for any other byte.
int postalValue(char c);

// The check character for 20 symbol characters.
char postalCheckCharacter(std::string_view characters);

// Bar types: 1 long, 2 upper semi-long, 3 lower semi-long, 4 timing.
// The 67 bar types of the whole symbol, start to stop.
std::string postalBarTypes(std::string_view data);

Symbol encodePostal(std::string_view data);

}  // namespace tabulon::barcode
