// The pages of a document as JSON, for scripts and tests:
// {"file", "setting", "section", "data": "text"|"csv"|"icv",
//  "pageSize": {"width", "height"}, "printer", "printerFound",
//  "pages": [{"lines": [L, ...]}]}
// where every L has "hex" (the line's bytes in lower-case hex), a text line
// also "text" (CP932 decoded, U+FFFD for bad bytes), a record "command"
// (its number) and "args" (its nine arguments, decoded).
#pragma once

#include <ostream>
#include <string>
#include <string_view>

namespace tabulon::document {
class CTabulonDoc;
}

namespace tabulon::app {

void writePagesJson(std::ostream& out, const document::CTabulonDoc& doc);

// A JSON string literal of UTF-8 text; invalid UTF-8 becomes U+FFFD.
std::string jsonString(std::string_view utf8);

}  // namespace tabulon::app
