// The control-code table and the extension table: their built-in entries
// and how they are read from the application profile.
//
// Both tables are ordered lists of CP932 byte strings. Entry number k
// (1-based) is stored as profile entry "%03d" of k in section "Control"
// or "Extention"; code addresses entry k by index k - 1.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "document/command_record.h"  // the command numbers

namespace tabulon::document {

inline constexpr const char* kControlSection = "Control";
inline constexpr const char* kExtensionSection = "Extention";

// Indexes into the control-code table that paging and drawing rely on.
enum ControlIndex : int {
  kControlEnlarge = 26,       // "e%1d%2d": vertical factor = argument 1
  kControlDoubleHeight = 27,  // "e21"
  kControlDoubleWidth = 28,   // "e12"
  kControlQuadruple = 29,     // "e22"
  kControlNormalSize = 30,    // "e11"
  kControlLinePitch = 31,     // "T%1D": line pitch = argument 1
};

// The built-in tables (38 control entries, 29 templates).
const std::vector<std::string>& builtinControlTable();
const std::vector<std::string>& builtinExtensionTable();

// Profile entry name of entry number k (1-based): "001", "002", ...
std::string codeTableEntryName(int number);

struct CodeTables {
  std::vector<std::string> control;
  std::vector<std::string> extension;
};

// Reads one string entry: (section, entry name, default) -> value.
using EntryReader =
    std::function<std::string(std::string_view section, std::string_view entry, std::string_view fallback)>;

// Reads entries 1..38 of "Control" and 1..29 of "Extention"; an entry the
// reader does not have takes its built-in default.
CodeTables readCodeTables(const EntryReader& read);

// The built-in tables alone.
CodeTables builtinCodeTables();

}  // namespace tabulon::document
