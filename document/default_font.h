// The face that text uses when the data or the form names none.
#pragma once

#include <string_view>

namespace tabulon::document {

// "ＭＳ 明朝" in CP932.
inline constexpr std::string_view kDefaultFontName = "\x82\x6C\x82\x72\x20\x96\xBE\x92\xA9";

}  // namespace tabulon::document
