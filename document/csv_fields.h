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

// The same, handing each field to `visit` in order.
template <typename Visit>
void forEachCsvField(std::string_view line, Visit&& visit) {
  std::string_view rest = line;
  for (;;) {
    size_t end = std::string_view::npos;   // length of the field
    size_t next = std::string_view::npos;  // where the rest starts after the comma
    if (!rest.empty() && rest.front() == '"') {
      const size_t close = rest.find("\",");
      if (close != std::string_view::npos) {
        end = close + 1;
        next = close + 2;
      }
    } else {
      const size_t comma = rest.find(',');
      if (comma != std::string_view::npos) {
        end = comma;
        next = comma + 1;
      }
    }
    std::string_view field = rest.substr(0, end);
    if (field.size() >= 2 && field.front() == '"' && field.back() == '"') {
      field = field.substr(1, field.size() - 2);
    }
    visit(field);
    if (next == std::string_view::npos) break;
    rest = rest.substr(next);
  }
}

}  // namespace tabulon::document
