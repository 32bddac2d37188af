// The 8.3 name rules of transferred files, their kinds, and splitting a
// path given to a transfer.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "record_layout.h"

namespace revadedi {

// A name that passed the rules, in capitals. `extension` has no dot.
struct CheckedName {
  std::string base;
  std::string extension;

  // "BASE.EXT", or "BASE" without an extension.
  std::string full() const { return extension.empty() ? base : base + "." + extension; }
};

enum class NameChar { Start, Continue, Invalid };
NameChar classifyNameChar(uint8_t c);

// Checks one part of a name (at most `maxLength` name characters, then only
// spaces). Returns it in capitals without the spaces.
std::optional<std::string> checkNamePart(std::string_view part, size_t maxLength);

// A base name of 1 to 8 and an extension of 0 to 3 characters.
std::optional<CheckedName> checkName(std::string_view base, std::string_view extension);

// The 12-byte name field of a header: base, optional dot and extension,
// then spaces.
std::optional<CheckedName> parseHeaderName(const uint8_t field[12]);

FileKind kindOfExtension(std::string_view extension);

// A path split like a DOS path: drive ("C:"), directory (with its trailing
// separator), base name and extension (without the dot). Both '\' and '/'
// separate.
struct PathParts {
  std::string drive;
  std::string directory;
  std::string base;
  std::string extension;
  bool hasDot = false;
};
PathParts splitPath(std::string_view path);

// The directory of a transfer as a Linux path: the drive is dropped, '\'
// becomes '/', and an empty directory is the current one.
std::string localDirectory(const PathParts& parts);

bool equalsIgnoringCase(std::string_view a, std::string_view b);

}  // namespace revadedi
