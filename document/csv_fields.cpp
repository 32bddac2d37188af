#include "document/csv_fields.h"

namespace tabulon::document {

std::vector<std::string_view> splitCsvFields(std::string_view line) {
  std::vector<std::string_view> fields;
  std::string_view rest = line;
  for (;;) {
    size_t end = std::string_view::npos;  // length of the field
    size_t next = std::string_view::npos; // where the rest starts after the comma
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
    fields.push_back(field);
    if (next == std::string_view::npos) break;
    rest = rest.substr(next);
  }
  return fields;
}

}  // namespace tabulon::document
