// Form encoding of query strings and post data, and the ampersand escape
// that lets a value carry a literal '&' through it.
#pragma once

#include <string>
#include <string_view>

namespace netora {

// Letters, digits and "*-.@_" stay, a space becomes '+', every other byte
// becomes %XX. The first '=' of a pair starts its value; inside a value a
// single '&' starts the next pair, while "&&" is one literal ampersand
// (%26). An '&' or '=' that plays neither role is encoded.
std::string formEncode(std::string_view text);

// Doubles every '&' so that formEncode turns it back into one literal
// ampersand. The copy stops once kRepAmpLimit output bytes are reached.
constexpr std::size_t kRepAmpLimit = 16380;
std::string repAmp(std::string_view text);

}  // namespace netora
