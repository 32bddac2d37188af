// The named form setting: character grid, font, control-code bytes,
// ruled-line completion, print programs, printer data and the registered
// coordinates, with its place in the application profile.
//
// All strings are CP932 byte strings.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "document/default_font.h"

namespace tabulon::document {

class Profile;

// "デフォルト", the setting every document without its own setting uses.
inline constexpr std::string_view kDefaultSettingName = "\x83\x66\x83\x74\x83\x48\x83\x8B\x83\x67";

// ---------------------------------------------------------------------------
// Registered coordinates

enum class CoordinateUnit : std::int32_t {
  Char = 0,        // tenths of a column (x) or of a line (y)
  Inch = 1,        // hundredths of an inch
  Millimetre = 2,  // tenths of a millimetre
};

struct CoordinateUnitInfo {
  CoordinateUnit unit;
  const char* dialogItem;  // UTF-8, as the dialog lists it
  const char* label;       // short label of list lines
};
inline constexpr std::array<CoordinateUnitInfo, 3> kCoordinateUnits{{
    {CoordinateUnit::Char, "1/10文字", "char"},
    {CoordinateUnit::Inch, "1/100インチ", "inch"},
    {CoordinateUnit::Millimetre, "1/10ミリ", " mm "},
}};

struct RegisteredCoordinate {
  std::int32_t x = -1;  // 0 to 99999, -1 when the slot is empty
  CoordinateUnit xUnit = CoordinateUnit::Char;
  std::int32_t y = -1;
  CoordinateUnit yUnit = CoordinateUnit::Char;

  bool empty() const { return x < 0; }
  friend bool operator==(const RegisteredCoordinate&, const RegisteredCoordinate&) = default;
};

inline constexpr int kRegisteredCoordinateCount = 1000;
using RegisteredCoordinates = std::array<RegisteredCoordinate, kRegisteredCoordinateCount>;

// One "%03d%05d%01d%05d%01d" record per non-empty slot, in slot order.
// Values outside 0 to 99999 (units outside 0 to 9) cannot be written in the
// format and are clamped into it.
std::string formatRegPos(const RegisteredCoordinates& slots);
// All slots empty, then every whole 15-byte piece fills the slot named by
// its first three digits; a piece whose slot number is not 0 to 999 (or not
// digits) is skipped, a shorter tail is ignored.
RegisteredCoordinates parseRegPos(std::string_view regPos);

// ---------------------------------------------------------------------------
// Column widths and coordinate conversion

struct ColumnWidth {
  int numerator;
  int denominator;  // the width of one column is numerator/denominator inch
};

// Indexed by FontKind * 5 + XPitch.
inline constexpr std::array<ColumnWidth, 15> kColumnWidths{{
    {1, 10}, {1, 10}, {1, 10}, {1, 10}, {1, 10},   // 0 pica
    {3, 40}, {3, 37}, {2, 23}, {3, 32}, {1, 10},   // 1 half-width
    {1, 20}, {4, 71}, {1, 16}, {5, 73}, {3, 40},   // 2 image
}};

// The column width table index for a font kind and pitch. Combinations the
// table does not hold (FontKind 3 and 4 are storable, XPitch is not forced)
// fall back to index 0 (pica, 1/10 inch).
int columnWidthIndex(std::int32_t fontKind, std::int32_t xPitch);

// Conversion units of convertCoordinate.
enum class ConversionUnit : int {
  HundredthInch = 1,
  TenthMillimetre = 2,
  TenthColumn = 3,
  TenthLine = 4,
};

enum class Axis { X, Y };

// Coordinate unit 0, 1, 2 -> conversion unit 3 (x) or 4 (y), 1, 2.
ConversionUnit conversionUnitOf(CoordinateUnit unit, Axis axis);

// Converts value from one conversion unit into another in single
// precision, truncating toward zero. A line is 1/6 inch; a column is the
// width at `widthIndex` in kColumnWidths (out-of-range indexes count as 0).
// Unknown units leave the value unchanged.
std::int32_t convertCoordinate(std::int32_t value, int sourceUnit, int targetUnit, int widthIndex);
inline std::int32_t convertCoordinate(std::int32_t value, ConversionUnit source,
                                      ConversionUnit target, int widthIndex) {
  return convertCoordinate(value, static_cast<int>(source), static_cast<int>(target), widthIndex);
}

// convertCoordinate of value * 100, divided by 100 and rounded half up
// (on the first decimal digit), for callers that need a rounded result.
std::int32_t convertCoordinateRounded(std::int32_t value, int sourceUnit, int targetUnit,
                                      int widthIndex);

// ---------------------------------------------------------------------------
// Code strings

// The byte a code string (ESCCode, FSCode, ExtCode) stands for: a one-byte
// string is that byte; otherwise its first two bytes are read as two
// hexadecimal digits, high first ("A"-"F" upper case count 10-15, any other
// byte its code minus "0"), the result taken modulo 256. An empty string
// gives 0.
std::uint8_t codeByte(std::string_view code);

// ---------------------------------------------------------------------------
// The record

struct FormSetting {
  std::string FormName;    // document name shown for the form
  std::string HeaderFile;  // form header file (extension commands)
  std::string FooterFile;  // form footer file
  std::int32_t FormLines = 58;  // lines per page; 0: the page length decides
  std::int32_t FormWords = 80;  // columns per line
  std::int32_t Tabs = 8;
  std::int32_t YPitch = 20;      // line feed pitch, 1/120 inch
  std::int32_t LeftMargin = 0;   // in columns of the form's column width
  std::int32_t UpMargin = 0;     // top margin, lines of 1/6 inch
  std::string FontName{kDefaultFontName};
  std::int32_t FontKind = 0;      // 0 pica, 1 half-width, 2 image
  std::int32_t XPitch = 0;        // 0 to 4, meaningful when FontKind is not 0
  std::int32_t FontBaseLine = 0;  // flag: align characters to the upper line
  std::string ESCCode = "1B";
  std::string FSCode = "1C";
  std::string ExtCode = "$";
  std::int32_t LineConnect = 0;  // flag: ruled-line completion
  std::int32_t UsePrtMng = 1;    // flag: print through the spooler
  std::string PrtCmd;     // program run to print when the spooler is not used
  std::string PrtBfrCmd;  // program run before printing
  std::string PrtAftCmd;  // program run after printing
  std::int32_t PDataSize = 0;           // length of PRINTERDATA; 0: none
  std::vector<std::uint8_t> PRINTERDATA;  // device-mode record (DEVMODEA layout)
  std::string PrinterName;              // full name of the chosen printer
  RegisteredCoordinates RegPos{};       // registered coordinates

  int columnWidthIndex() const { return tabulon::document::columnWidthIndex(FontKind, XPitch); }
  friend bool operator==(const FormSetting&, const FormSetting&) = default;
};

// Largest printer data block accepted (the record's size and driver-extra
// size fields are 16 bits each).
inline constexpr std::int32_t kMaxPrinterDataSize = 2 * 65535;

// ---------------------------------------------------------------------------
// Field table: profile key, settings-file key, kind, store range.

enum class FieldKind { String, Integer, Flag, Code, PrinterDataSize, PrinterData, Coordinates };

struct FormSettingField {
  const char* profileKey;
  const char* fileKey;  // for PRINTERDATA the prefix of the "Pdata%02d" lines
  FieldKind kind;
  bool forced;  // whether writes force the value into [min, max]
  std::int32_t min;
  std::int32_t max;
  std::string FormSetting::* text;    // String and Code fields
  std::int32_t FormSetting::* number;  // Integer, Flag and PrinterDataSize fields
};

// Every field, in the order of the settings file.
extern const std::array<FormSettingField, 25> kFormSettingFields;

// The field with the given profile key; nullptr when there is none.
const FormSettingField* formSettingField(std::string_view profileKey);

// The value written to the profile for an integer field: flags become 0 or
// 1, forced integers are clamped into their store range.
std::int32_t storedValue(const FormSettingField& field, std::int32_t value);

// The setting with every integer forced into its store range and flags
// made 0 or 1, as a write to the profile stores it.
FormSetting forcedIntoStoreRanges(FormSetting setting);

// ---------------------------------------------------------------------------
// Profile storage

// Reads every field of the setting in `section` (missing entries give the
// defaults; reading creates the section). PRINTERDATA is read only when
// PDataSize is not 0; when the block is missing, or PDataSize is negative
// or above kMaxPrinterDataSize, the setting has no printer data (PDataSize
// 0). A block of another length than PDataSize is cut or zero-filled to it.
FormSetting readFormSetting(Profile& profile, std::string_view section);

// Writes every field in one transaction (integers forced into their store
// ranges, flags to 0 or 1). PRINTERDATA is written only when PDataSize is
// not 0. False when the profile could not be written.
bool writeFormSetting(Profile& profile, std::string_view section, const FormSetting& setting);

// Removes the section and all its entries.
bool deleteFormSetting(Profile& profile, std::string_view section);

// Writes FormLines (forced into its range) and the coordinate list as one
// RegPos string into the section, creating it if needed, in one
// transaction; coordinate registration stores only these two.
bool writeRegisteredCoordinates(Profile& profile, std::string_view section, std::int32_t formLines,
                                const RegisteredCoordinates& slots);

// True when the section holds a FormLines entry (it exists as a setting).
bool sectionIsSetting(Profile& profile, std::string_view section);

}  // namespace tabulon::document
