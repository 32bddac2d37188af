// Splitting a line of CSV (or ICV) data into its fields.
#pragma once

#include <string_view>
#include <vector>

namespace tabulon::document {

// Fields of a line: a field that begins with a double quote ends at the
// first double quote followed by a comma, any other at the first comma; a
// field of two bytes or more that begins and ends with a double quote loses
// both. An empty line gives one empty field, a line ending in a comma an
// empty last field; doubled quotes are kept as they are. The views point
// into `line`.
std::vector<std::string_view> splitCsvFields(std::string_view line);

}  // namespace tabulon::document
