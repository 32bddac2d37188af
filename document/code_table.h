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

// Command numbers: 0-based positions in the built-in extension table.
// A record stores command number + 10.
enum ExtensionCommand : int {
  kCommandText = 0,
  kCommandSText = 1,
  kCommandCText = 2,
  kCommandLine = 3,
  kCommandBox = 4,
  kCommandEllipse = 5,
  kCommandRoundBox = 6,
  kCommandArc = 7,
  kCommandPie = 8,
  kCommandBarcode = 9,
  kCommandBarcodeJan = 10,
  kCommandBarcodeNw7 = 11,
  kCommandBarcodeItf = 12,
  kCommandBarcodeCode39 = 13,
  kCommandBarcodeJan8 = 14,
  kCommandBarcodeUpce = 15,
  kCommandBarcodePost = 16,
  kCommandBmpFile = 17,
  kCommandInclude = 18,
  kCommandMove = 19,
  kCommandWallpaper = 20,
  kCommandAlias = 21,
  kCommandBText = 22,
  kCommandDText = 23,
  kCommandPColor = 24,
  kCommandBColor = 25,
  kCommandBarcodeCode128 = 26,
  kCommandBarcodeEan128 = 27,
  kCommandBarcodeQr = 28,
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
