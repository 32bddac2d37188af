// CODE128 and EAN-128 (GS1-128). The data names the start code, code-set
// changes and function characters as escapes between "|" characters; the
// encoder translates them literally into Code 128 symbol values.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "barcode/symbol.h"

namespace tabulon::barcode {

enum class Code128Kind { Code128, Ean128 };

struct Code128Result {
  // Start, data, check and stop values; empty when the data was refused.
  std::vector<int> values;
  // Human-readable text, kept even when the data was refused.
  std::string text;
};

Code128Result encodeCode128(Code128Kind kind, std::string_view data);

// Bar and space widths of each of the 107 symbol values, in modules,
// starting with a bar. Values 0 to 105 have six elements, STOP (106) seven.
const std::array<const char*, 107>& code128Widths();

inline int code128NaturalWidth(const Code128Result& r) {
  return 11 * static_cast<int>(r.values.size()) + 2;
}

// The bars of the values at one unit per module, 50 units high.
Symbol code128Symbol(const Code128Result& r);

}  // namespace tabulon::barcode
