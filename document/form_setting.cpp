/*
 * Moves a named form setting between its FormSetting record and the entries of a profile section,
 * and does the arithmetic for registered coordinates and control-code strings. Loading, saving and
 * range forcing walk one table, kFormSettingFields, whose rows pair a profile key with a pointer
 * to the record member, so a plain text or number field is added there and not in the loops.
 * Printer data and coordinates have rows without a member pointer and are handled by their own
 * code. Numbers pass through storedValue on the way in and on the way out, which keeps both
 * directions under the same limits.
 */
#include "document/form_setting.h"

#include <algorithm>
#include <cstdio>

#include "document/profile.h"

namespace tabulon::document {

// ---------------------------------------------------------------------------
// Registered coordinates

namespace {

// Three digits of slot, five of x, one of x unit, five of y and one of y unit; the format string
// in formatRegPos and the offsets in parseRegPos must both add up to this.
constexpr std::size_t kRegPosRecordLength = 15;

// Decimal value of s, or -1 when s holds a byte that is not a digit.
std::int32_t digitsValue(std::string_view s) {
  std::int32_t value = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return -1;
    value = value * 10 + (c - '0');
  }
  return value;
}

}  // namespace

// Slot 12 with x 250 in unit 1 and y 30 in unit 2 becomes "012002501000302".
std::string formatRegPos(const RegisteredCoordinates& slots) {
  std::string out;
  char record[32];
  for (int slot = 0; slot < kRegisteredCoordinateCount; ++slot) {
    const RegisteredCoordinate& c = slots[static_cast<std::size_t>(slot)];
    // Only x decides whether a slot is empty; a slot with a valid x and a y of -1 is still
    // written, with y clamped to 0.
    if (c.empty()) continue;
    // The clamps keep each number within its digit count. A wider number or a minus sign would
    // lengthen the record and shift all records after it.
    const int x = std::clamp(c.x, 0, 99999);
    const int y = std::clamp(c.y, 0, 99999);
    const int xUnit = std::clamp(static_cast<int>(c.xUnit), 0, 9);
    const int yUnit = std::clamp(static_cast<int>(c.yUnit), 0, 9);
    std::snprintf(record, sizeof record, "%03d%05d%01d%05d%01d", slot, x, xUnit, y, yUnit);
    out.append(record, kRegPosRecordLength);
  }
  return out;
}

// When two records name the same slot, the later one wins.
RegisteredCoordinates parseRegPos(std::string_view regPos) {
  RegisteredCoordinates slots{};
  for (std::size_t at = 0; at + kRegPosRecordLength <= regPos.size(); at += kRegPosRecordLength) {
    const std::string_view piece = regPos.substr(at, kRegPosRecordLength);
    const std::int32_t slot = digitsValue(piece.substr(0, 3));
    const std::int32_t x = digitsValue(piece.substr(3, 5));
    const std::int32_t xUnit = digitsValue(piece.substr(8, 1));
    const std::int32_t y = digitsValue(piece.substr(9, 5));
    const std::int32_t yUnit = digitsValue(piece.substr(14, 1));
    // digitsValue reports a non-digit as -1, so these sign tests also reject malformed pieces. The
    // unit digits are not limited to 0 to 2; conversionUnitOf treats the others like Char.
    if (slot < 0 || slot >= kRegisteredCoordinateCount || x < 0 || xUnit < 0 || y < 0 || yUnit < 0)
      continue;
    slots[static_cast<std::size_t>(slot)] = {x, static_cast<CoordinateUnit>(xUnit), y,
                                             static_cast<CoordinateUnit>(yUnit)};
  }
  return slots;
}

// ---------------------------------------------------------------------------
// Column widths and coordinate conversion

int columnWidthIndex(std::int32_t fontKind, std::int32_t xPitch) {
  if (fontKind < 0 || fontKind > 2 || xPitch < 0 || xPitch > 4) return 0;
  return fontKind * 5 + xPitch;
}

ConversionUnit conversionUnitOf(CoordinateUnit unit, Axis axis) {
  switch (unit) {
    case CoordinateUnit::Inch: return ConversionUnit::HundredthInch;
    case CoordinateUnit::Millimetre: return ConversionUnit::TenthMillimetre;
    case CoordinateUnit::Char: break;
  }
  return axis == Axis::X ? ConversionUnit::TenthColumn : ConversionUnit::TenthLine;
}

// Goes through hundredths of an inch, so each unit needs one factor in and one out instead of a
// formula per pair. For example, 254 tenths of a millimetre become 100 hundredths of an inch and
// then 60 tenths of a line.
std::int32_t convertCoordinate(std::int32_t value, int sourceUnit, int targetUnit, int widthIndex) {
  // Equal units skip the float arithmetic, which could not hold integers above 2^24 exactly.
  if (sourceUnit == targetUnit) return value;
  if (sourceUnit < 1 || sourceUnit > 4 || targetUnit < 1 || targetUnit > 4) return value;
  if (widthIndex < 0 || widthIndex >= static_cast<int>(kColumnWidths.size())) widthIndex = 0;
  const ColumnWidth w = kColumnWidths[static_cast<std::size_t>(widthIndex)];
  const float numerator = static_cast<float>(w.numerator);
  const float denominator = static_cast<float>(w.denominator);

  float v = static_cast<float>(value);
  switch (sourceUnit) {  // into hundredths of an inch
    case 1: break;
    case 2: v = v * 100.0f / 254.0f; break;
    // A tenth of a column is numerator/denominator * 100 / 10 hundredths of an inch.
    case 3: v = v * (numerator * 10.0f / denominator); break;
    case 4: v = v * 10.0f / 6.0f; break;
  }
  switch (targetUnit) {  // into the target unit
    case 1: break;
    case 2: v = v * 254.0f / 100.0f; break;
    // Equals dividing by the factor used for source unit 3. With 1/20 inch columns, 100 hundredths
    // give 100 * 50 / 25 = 200 tenths, which is 20 columns.
    case 3: v = v * 50.0f / (numerator * 500.0f / denominator); break;
    case 4: v = v * 6.0f / 10.0f; break;
  }
  // Casting a float outside the int32 range is undefined, so such results saturate. The bound is
  // the largest float below 2^31, and the negated test also catches NaN.
  if (!(v > -2147483520.0f && v < 2147483520.0f)) return v < 0 ? INT32_MIN : INT32_MAX;
  return static_cast<std::int32_t>(v);  // truncates toward zero
}

// Carries two extra decimal digits through the truncating conversion. 26 hundredths of an inch
// into tenths of a line: 2600 becomes 1560, quotient 15, first decimal 6, result 16, where
// convertCoordinate alone gives 15.
std::int32_t convertCoordinateRounded(std::int32_t value, int sourceUnit, int targetUnit,
                                      int widthIndex) {
  // The product is formed in 64 bits and saturated, so values beyond about 21 million are
  // converted as if they were at that limit.
  const std::int64_t scaled = std::clamp<std::int64_t>(std::int64_t{value} * 100, INT32_MIN, INT32_MAX);
  const std::int32_t exact = convertCoordinate(static_cast<std::int32_t>(scaled), sourceUnit,
                                               targetUnit, widthIndex);
  std::int32_t quotient = exact / 100;
  // The remainder has the sign of exact, so negative values round away from zero: -1560 gives -15
  // and -6, hence -16.
  const std::int32_t firstDecimal = (exact % 100) / 10;
  if (firstDecimal >= 5) ++quotient;
  else if (firstDecimal <= -5) --quotient;
  return quotient;
}

// ---------------------------------------------------------------------------
// Code strings

std::uint8_t codeByte(std::string_view code) {
  if (code.empty()) return 0;
  if (code.size() == 1) return static_cast<std::uint8_t>(code[0]);
  auto digit = [](char c) {
    return c >= 'A' && c <= 'F' ? c - 'A' + 10 : static_cast<unsigned char>(c) - '0';
  };
  return static_cast<std::uint8_t>(digit(code[0]) * 16 + digit(code[1]));
}

// ---------------------------------------------------------------------------
// Field table

namespace {
using S = FormSetting;
// The helpers below set exactly one of the two member pointers; code that walks the table relies
// on the other being null or on the kind to pick the right one.
constexpr FormSettingField text(const char* profileKey, const char* fileKey,
                                std::string S::* member, FieldKind kind = FieldKind::String) {
  return {profileKey, fileKey, kind, false, 0, 0, member, nullptr};
}
constexpr FormSettingField number(const char* profileKey, const char* fileKey,
                                  std::int32_t S::* member, std::int32_t min, std::int32_t max) {
  return {profileKey, fileKey, FieldKind::Integer, true, min, max, nullptr, member};
}
// For numbers stored as they are; the zero min and max are not applied because forced is false.
constexpr FormSettingField unforced(const char* profileKey, const char* fileKey,
                                    std::int32_t S::* member, FieldKind kind = FieldKind::Integer) {
  return {profileKey, fileKey, kind, false, 0, 0, nullptr, member};
}
constexpr FormSettingField flag(const char* profileKey, const char* fileKey, std::int32_t S::* member) {
  return {profileKey, fileKey, FieldKind::Flag, true, 0, 1, nullptr, member};
}
}  // namespace

const std::array<FormSettingField, 25> kFormSettingFields{{
    text("FormName", "FormName", &S::FormName),
    text("HeaderFile", "HeaderFile", &S::HeaderFile),
    text("FooterFile", "FooterFile", &S::FooterFile),
    number("FormLines", "Lines", &S::FormLines, 0, 99),
    number("FormWords", "Words", &S::FormWords, 2, 500),
    number("Tabs", "Tab", &S::Tabs, 0, 9),
    number("YPitch", "YPitch", &S::YPitch, 0, 99),
    number("LeftMargin", "LeftMargin", &S::LeftMargin, 0, 200),
    number("UpMargin", "VTab", &S::UpMargin, 0, 100),
    text("FontName", "FontName", &S::FontName),
    number("FontKind", "Type", &S::FontKind, 0, 4),
    unforced("XPitch", "XPitch", &S::XPitch),
    flag("FontBaseLine", "FontLine", &S::FontBaseLine),
    text("ESCCode", "Esc", &S::ESCCode, FieldKind::Code),
    text("FSCode", "Fs", &S::FSCode, FieldKind::Code),
    text("ExtCode", "OpCode", &S::ExtCode, FieldKind::Code),
    flag("LineConnect", "UseGrid", &S::LineConnect),
    flag("UsePrtMng", "UsePrtMng", &S::UsePrtMng),
    text("PrtCmd", "PrintCmd_Win", &S::PrtCmd),
    text("PrtBfrCmd", "BfrPrintCmd_Win", &S::PrtBfrCmd),
    text("PrtAftCmd", "EndPrintCmd_Win", &S::PrtAftCmd),
    unforced("PDataSize", "PdataSize", &S::PDataSize, FieldKind::PrinterDataSize),
    {"PRINTERDATA", "Pdata", FieldKind::PrinterData, false, 0, 0, nullptr, nullptr},
    text("PrinterName", "PrinterName", &S::PrinterName),
    {"RegPos", "RegPos", FieldKind::Coordinates, false, 0, 0, nullptr, nullptr},
}};

const FormSettingField* formSettingField(std::string_view profileKey) {
  for (const FormSettingField& f : kFormSettingFields)
    if (profileKey == f.profileKey) return &f;
  return nullptr;
}

// Flags are tested before the clamp because the two differ for negative values: -1 as a flag
// becomes 1, while clamping it to 0..1 would give 0.
std::int32_t storedValue(const FormSettingField& field, std::int32_t value) {
  if (field.kind == FieldKind::Flag) return value != 0 ? 1 : 0;
  if (field.forced) return std::clamp(value, field.min, field.max);
  return value;
}

FormSetting forcedIntoStoreRanges(FormSetting setting) {
  for (const FormSettingField& f : kFormSettingFields)
    if (f.number) setting.*f.number = storedValue(f, setting.*f.number);
  return setting;
}

// ---------------------------------------------------------------------------
// Profile storage

namespace {
// Every field by its profile key, with the defaults already in s. Numbers
// are forced into their store ranges as when written, whatever the
// database holds, so nothing downstream sees a value no write could make.
void readFields(Profile& profile, std::string_view section, FormSetting& s) {
  for (const FormSettingField& f : kFormSettingFields) {
    switch (f.kind) {
      case FieldKind::String:
      case FieldKind::Code:
        // The member's current value serves as the default, so s must arrive freshly constructed.
        s.*f.text = profile.readString(section, f.profileKey, s.*f.text);
        break;
      case FieldKind::Flag:
      case FieldKind::Integer:
      case FieldKind::PrinterDataSize:
        s.*f.number = storedValue(f, profile.readInt(section, f.profileKey, s.*f.number));
        break;
      case FieldKind::PrinterData:
      case FieldKind::Coordinates:
        break;
    }
  }
  s.RegPos = parseRegPos(profile.readString(section, "RegPos"));

  // PDataSize is not forced by storedValue, so it is checked here, after the loop has read it and
  // before it sets the size of the block.
  if (s.PDataSize < 0 || s.PDataSize > kMaxPrinterDataSize) s.PDataSize = 0;
  if (s.PDataSize != 0) {
    auto block = profile.readBinary(section, "PRINTERDATA");
    if (block && !block->empty()) {
      // With PDataSize 200 and a stored block of 180 bytes, 20 zero bytes are appended. From here
      // on PRINTERDATA has exactly PDataSize bytes.
      block->resize(static_cast<std::size_t>(s.PDataSize), 0);
      s.PRINTERDATA = std::move(*block);
    } else {
      s.PDataSize = 0;
    }
  }
}
}  // namespace

FormSetting readFormSetting(Profile& profile, std::string_view section) {
  // Create the section first, so that the reads below run on one snapshot
  // without having to write.
  profile.createSection(section);
  FormSetting s;
  profile.snapshot([&] { readFields(profile, section, s); });
  return s;
}

bool writeFormSetting(Profile& profile, std::string_view section, const FormSetting& setting) {
  return profile.transaction([&] {
    for (const FormSettingField& f : kFormSettingFields) {
      bool ok = true;
      switch (f.kind) {
        case FieldKind::String:
        case FieldKind::Code:
          ok = profile.writeString(section, f.profileKey, setting.*f.text);
          break;
        case FieldKind::Integer:
        case FieldKind::Flag:
        case FieldKind::PrinterDataSize:
          ok = profile.writeInt(section, f.profileKey, storedValue(f, setting.*f.number));
          break;
        case FieldKind::PrinterData:
          // With size 0 an older PRINTERDATA entry stays in the section; readFields ignores it
          // because the stored PDataSize is 0.
          if (setting.PDataSize != 0) ok = profile.writeBinary(section, f.profileKey, setting.PRINTERDATA);
          break;
        case FieldKind::Coordinates:
          ok = profile.writeString(section, f.profileKey, formatRegPos(setting.RegPos));
          break;
      }
      // The first failed write ends the loop, and its false is handed to the transaction.
      if (!ok) return false;
    }
    return true;
  });
}

bool writeRegisteredCoordinates(Profile& profile, std::string_view section, std::int32_t formLines,
                                const RegisteredCoordinates& slots) {
  return profile.transaction([&] {
    // The lookup result is dereferenced unchecked, so the table must keep its "FormLines" row. Its
    // range 0 to 99 turns 120 into 99. The coordinates are written only if this write succeeds.
    return profile.writeInt(section, "FormLines", storedValue(*formSettingField("FormLines"), formLines)) &&
           profile.writeString(section, "RegPos", formatRegPos(slots));
  });
}

bool deleteFormSetting(Profile& profile, std::string_view section) {
  return profile.deleteSection(section);
}

bool sectionIsSetting(Profile& profile, std::string_view section) {
  // Existence of the section is not enough, since readFormSetting creates it even when nothing was
  // saved. Both write functions here store FormLines, which makes that entry the mark of a saved
  // setting.
  return profile.hasEntry(section, "FormLines");
}

}  // namespace tabulon::document
