// Field-definition files (NAME.FLD): the field layout of field files,
// read before a send and written after a receive.
#pragma once

#include <ctime>
#include <optional>
#include <string>
#include <string_view>

#include "record_layout.h"

namespace revadedi {

// Reads the layout for the data file `dataName` ("BASE.EXT") from the
// text of a field-definition file. Nothing when the file holds no layout
// for it or a layout line is bad.
std::optional<FieldTable> readFieldDefinition(std::string_view text, std::string_view dataName);

// Reads the file at `path` and then its layout.
std::optional<FieldTable> readFieldDefinitionFile(const std::string& path, std::string_view dataName);

struct FieldDefinitionFacts {
  std::string dataName;               // "BASE.EXT"
  std::optional<std::tm> writeTime;   // local time of the data file
  unsigned long size = 0;
  unsigned long records = 0;
  FieldTable fields;
};

// The lines of a written field-definition file, each ended by "\n".
std::string formatFieldDefinition(const FieldDefinitionFacts& facts);

}  // namespace revadedi
