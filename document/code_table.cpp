/*
 * Supplies the control-code table and the extension table, either as built in or as read through a
 * caller's function with the built-in entries as fallback. The built-in lists set the order and
 * length of what is read: a position becomes an entry name, and the reader is asked for that name
 * in the table's section. Those positions also serve as ControlIndex values and command numbers,
 * so an entry must keep its place even when a profile replaces its text.
 */
#include "document/code_table.h"

#include <cstdio>

namespace tabulon::document {

// The numbers beside the entries count from 1, ControlIndex from 0: entry 27, "e%1d%2d", is
// kControlEnlarge = 26. Inserting or removing an entry shifts the index of all later ones.
const std::vector<std::string>& builtinControlTable() {
  // "\xB6" is the half-width katakana KA; the blanks belong to the entries.
  static const std::vector<std::string> table = {
      "!",                // 1  bold on
      "\"",               // 2  bold off
      "X",                // 3
      "Y",                // 4
      "I",                // 5
      "S",                // 6
      "M%1d",             // 7
      "N",                // 8
      "M1",               // 9
      "M2",               // 10
      "M3",               // 11
      "M4",               // 12
      "M5",               // 13
      "\xB6" "DP  ",      // 14  NOLINT(bugprone-suspicious-missing-comma): one entry, KA and "DP  "
      "\xB6" "DH%1d ",    // 15
      "\xB6" "DI%1d ",    // 16
      "\xB6" "DH0 ",      // 17
      "\xB6" "DH1 ",      // 18
      "\xB6" "DH2 ",      // 19
      "\xB6" "DH3 ",      // 20
      "\xB6" "DH4 ",      // 21
      "\xB6" "DI0 ",      // 22
      "\xB6" "DI1 ",      // 23
      "\xB6" "DI2 ",      // 24
      "\xB6" "DI3 ",      // 25
      "\xB6" "DI4 ",      // 26
      "e%1d%2d",          // 27 enlargement
      "e21",              // 28 double height
      "e12",              // 29 double width
      "e22",              // 30 quadruple
      "e11",              // 31 normal size
      "T%1D",             // 32 line pitch
      "R%1d",             // 33 rotation
      "R1",               // 34
      "R2",               // 35
      "R3",               // 36
      "R0",               // 37
      "C%1X%2X%3X",       // 38 colour
  };
  return table;
}

const std::vector<std::string>& builtinExtensionTable() {
  // The order must agree with ExtensionCommand: "TEXT" at position 0 is kCommandText, "BARCODE-QR"
  // at position 28 is kCommandBarcodeQr.
  static const std::vector<std::string> table = {
      "TEXT=%1,%2,%3,%4,%5,%6",
      "STEXT=%1,%2,%3,%4,%5,%6,%7",
      "CTEXT=%1,%2,%3,%4,%5,%6,%7,%8",
      "LINE=%1,%2,%3,%4,%5",
      "BOX=%1,%2,%3,%4,%5,%6",
      "ELLIPSE=%1,%2,%3,%4,%5,%6",
      "ROUNDBOX=%1,%2,%3,%4,%5,%6,%7,%8",
      "ARC=%1,%2,%3,%4,%5,%6,%7",
      "PIE=%1,%2,%3,%4,%5,%6,%7,%8",
      "BARCODE=%1,%2,%3,%4,%5,%6,%7",
      "BARCODE-JAN=%1,%2,%3,%4,%5,%6",
      "BARCODE-NW7=%1,%2,%3,%4,%5,%6",
      "BARCODE-ITF=%1,%2,%3,%4,%5,%6",
      "BARCODE-CODE39=%1,%2,%3,%4,%5,%6",
      "BARCODE-JAN8=%1,%2,%3,%4,%5,%6",
      "BARCODE-UPCE=%1,%2,%3,%4,%5,%6",
      "BARCODE-POST=%1,%2,%3",
      "BMPFILE=%1,%2,%3,%4,%5",
      "INCLUDE=%1",
      "MOVE=%1,%2",
      "WALLPAPER=%1,%2,%3",
      "ALIAS=%1,%2",
      "BTEXT=%1,%2,%3,%4,%5,%6,%7,%8",
      "DTEXT=%1,%2,%3,%4,%5,%6,%7,%8",
      "PCOLOR=%1,%2,%3",
      "BCOLOR=%1,%2,%3",
      "BARCODE-CODE128=%1,%2,%3,%4,%5,%6",
      "BARCODE-EAN128=%1,%2,%3,%4,%5,%6",
      "BARCODE-QR=%1,%2,%3,%4,%5,%6",
  };
  return table;
}

std::string codeTableEntryName(int number) {
  char name[16];
  // Three digits are the minimum, not the limit: 7 gives "007", 1000 gives "1000". The longest int
  // takes 11 characters and a terminator, which fits in 16 bytes.
  std::snprintf(name, sizeof name, "%03d", number);
  return name;
}

namespace {
std::vector<std::string> readTable(const EntryReader& read, const char* section,
                                   const std::vector<std::string>& defaults) {
  std::vector<std::string> table;
  table.reserve(defaults.size());
  // The defaults decide how many entries are asked for, so the result has exactly their length and
  // the fixed indexes stay within it.
  for (size_t i = 0; i < defaults.size(); ++i) {
    table.push_back(read(section, codeTableEntryName(static_cast<int>(i + 1)), defaults[i]));
  }
  return table;
}
}  // namespace

CodeTables readCodeTables(const EntryReader& read) {
  return {readTable(read, kControlSection, builtinControlTable()),
          readTable(read, kExtensionSection, builtinExtensionTable())};
}

CodeTables builtinCodeTables() { return {builtinControlTable(), builtinExtensionTable()}; }

}  // namespace tabulon::document
