// Escapes in control-sequence and separator values: \ooo (1-3 octal
// digits), \xhh (1-2 hex digits), \b \f \n \r \t in either case.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace revadedi {

// False for a backslash followed by anything else, a lone backslash at the
// end, or an octal value above 255.
bool decodeEscapes(std::string_view text, std::vector<uint8_t>& out);

}  // namespace revadedi
