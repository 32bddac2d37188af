// CP932 byte strings to Qt text, for drawing.
#pragma once

#include <QString>
#include <string_view>

namespace tabulon::render {

// Decodes CP932 bytes through the tables of text/cp932.h. A lead byte
// takes the next byte with it; bytes that do not decode become U+FFFD;
// CR LF and lone CR become LF.
QString decodeCp932(std::string_view bytes);

}  // namespace tabulon::render
