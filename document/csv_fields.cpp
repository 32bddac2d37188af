/*
 * Gathers the views that forEachCsvField hands out into a vector, copying no text.
 */
#include "document/csv_fields.h"

namespace tabulon::document {

std::vector<std::string_view> splitCsvFields(std::string_view line) {
  std::vector<std::string_view> fields;
  forEachCsvField(line, [&fields](std::string_view field) { fields.push_back(field); });
  return fields;
}

}  // namespace tabulon::document
