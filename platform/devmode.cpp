/*
 * Converts between a DEVMODE byte block, little-endian with fixed offsets, and a struct of
 * optional fields, and maps paper codes to sizes and back. Parsing and building share one table of
 * 16-bit fields, so an offset or flag bit is changed in one place for both. The edit functions
 * change a block in place without parsing it, and the paper functions work on the parsed fields or
 * on plain sizes. Input that is too short gives an empty result or is left unchanged.
 */
#include "platform/devmode.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "text/cp932.h"

namespace tabulon::platform {
namespace {

// Offsets of the fields in the block.
enum Offset : std::size_t {
  // Byte positions counted from the start of the block. The two bytes at 66 have no entry: parsing
  // ignores them and makeDevMode leaves them zero.
  kDeviceName = 0,
  kSpecVersion = 32,
  kDriverVersion = 34,
  kSize = 36,
  kDriverExtra = 38,
  kFields = 40,
  kOrientation = 44,
  kPaperSize = 46,
  kPaperLength = 48,
  kPaperWidth = 50,
  kScale = 52,
  kCopies = 54,
  kDefaultSource = 56,
  kPrintQuality = 58,
  kColor = 60,
  kDuplex = 62,
  kYResolution = 64,
  kCollate = 68,
  kFormNameField = 70,
};

// The helpers from here to put32 do no bounds checks, so callers must first make sure that the
// block reaches past the last byte touched.
std::uint16_t u16(std::span<const std::uint8_t> b, std::size_t at) {
  return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}
std::uint32_t u32(std::span<const std::uint8_t> b, std::size_t at) {
  // Each byte is widened before its shift: as a plain int, a top byte of 0x80 or more would be
  // shifted into the sign bit.
  return static_cast<std::uint32_t>(b[at]) | static_cast<std::uint32_t>(b[at + 1]) << 8 |
         static_cast<std::uint32_t>(b[at + 2]) << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}
void put16(std::vector<std::uint8_t>& b, std::size_t at, std::uint16_t v) {
  b[at] = static_cast<std::uint8_t>(v & 0xFF);
  b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}
void put32(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
}

// Bytes of a fixed-size name field up to the first NUL.
std::string nameField(std::span<const std::uint8_t> b, std::size_t at, std::size_t size) {
  std::string out;
  for (std::size_t i = at; i < at + size && i < b.size() && b[i] != 0; ++i)
    out.push_back(static_cast<char>(b[i]));
  return out;
}

using text::cp932IsLeadByte;

// Writes name into a NUL-terminated field of `size` bytes, cut at a CP932
// character boundary.
void putName(std::vector<std::uint8_t>& b, std::size_t at, std::size_t size, std::string_view name) {
  // The whole field is cleared first, so no tail of a longer old name survives and the terminating
  // NUL is already there.
  std::fill(b.begin() + static_cast<std::ptrdiff_t>(at), b.begin() + static_cast<std::ptrdiff_t>(at + size), 0);
  std::size_t n = 0;
  while (n < name.size()) {
    const std::size_t len = cp932IsLeadByte(static_cast<unsigned char>(name[n])) ? 2 : 1;
    // One byte stays free for the NUL. In a 32-byte field, a two-byte character starting at n = 30
    // would need 32 bytes where 31 are allowed, so the name ends at 30 bytes. A lead byte with
    // nothing after it is dropped as well.
    if (n + len > size - 1 || n + len > name.size()) break;
    n += len;
  }
  std::copy(name.begin(), name.begin() + static_cast<std::ptrdiff_t>(n), b.begin() + static_cast<std::ptrdiff_t>(at));
}

// Ties a 16-bit field's place in the block to its flag bit and to the struct member that holds it.
struct ShortField {
  std::size_t offset;
  std::uint32_t bit;
  std::optional<std::int16_t> DevModeFields::* member;
};
constexpr std::array<ShortField, 12> kShortFields{{
    {kOrientation, devmode::kOrientation, &DevModeFields::orientation},
    {kPaperSize, devmode::kPaperSize, &DevModeFields::paperSize},
    {kPaperLength, devmode::kPaperLength, &DevModeFields::paperLength},
    {kPaperWidth, devmode::kPaperWidth, &DevModeFields::paperWidth},
    {kScale, devmode::kScale, &DevModeFields::scale},
    {kCopies, devmode::kCopies, &DevModeFields::copies},
    {kDefaultSource, devmode::kDefaultSource, &DevModeFields::defaultSource},
    {kPrintQuality, devmode::kPrintQuality, &DevModeFields::printQuality},
    {kColor, devmode::kColor, &DevModeFields::color},
    {kDuplex, devmode::kDuplex, &DevModeFields::duplex},
    {kYResolution, devmode::kYResolution, &DevModeFields::yResolution},
    {kCollate, devmode::kCollate, &DevModeFields::collate},
}};

// DMPAPER_* codes, sizes in tenths of a millimetre.
struct PaperEntry {
  std::int16_t code;
  PaperDimensions paper;
};
// Sizes are width, then height, so code 4 is code 3 turned. Order matters where sizes repeat,
// because paperCodeOf returns the first match.
constexpr std::array<PaperEntry, 24> kPapers{{
    {1, {2159, 2794, "na_letter_8.5x11in"}},
    {3, {2794, 4318, "na_ledger_11x17in"}},
    {4, {4318, 2794, "na_ledger_11x17in"}},
    {5, {2159, 3556, "na_legal_8.5x14in"}},
    {7, {1841, 2667, "na_executive_7.25x10.5in"}},
    {8, {2970, 4200, "iso_a3_297x420mm"}},
    {9, {2100, 2970, "iso_a4_210x297mm"}},
    {10, {2100, 2970, "iso_a4_210x297mm"}},
    {11, {1480, 2100, "iso_a5_148x210mm"}},
    {12, {2570, 3640, "jis_b4_257x364mm"}},
    {13, {1820, 2570, "jis_b5_182x257mm"}},
    {14, {2159, 3302, "na_foolscap_8.5x13in"}},
    {15, {2150, 2750, "na_quarto_8.5x10.83in"}},
    {17, {2794, 4318, "na_ledger_11x17in"}},
    {20, {1143, 2635, "na_number-10_4.125x9.5in"}},
    {27, {1100, 2200, "iso_dl_110x220mm"}},
    {28, {1620, 2290, "iso_c5_162x229mm"}},
    {39, {3778, 2794, "na_fanfold-us_11x14.875in"}},
    {40, {2159, 3048, "na_fanfold-eur_8.5x12in"}},
    {41, {2159, 3302, "na_foolscap_8.5x13in"}},
    {43, {1000, 1480, "jpn_hagaki_100x148mm"}},
    {69, {2000, 1480, "jpn_oufuku_148x200mm"}},
    {70, {1050, 1480, "iso_a6_105x148mm"}},
    {88, {1280, 1820, "jis_b6_128x182mm"}},
}};

}  // namespace

std::size_t declaredDevModeSize(std::span<const std::uint8_t> block) {
  if (block.size() < devmode::kMinimumSize) return 0;
  // This is what the block claims, fixed part plus driver data, and it can be larger than the
  // bytes really present.
  return std::size_t{u16(block, kSize)} + u16(block, kDriverExtra);
}

std::optional<DevModeFields> parseDevMode(std::span<const std::uint8_t> block) {
  if (block.size() < devmode::kMinimumSize) return std::nullopt;
  DevModeFields f;
  f.deviceName = nameField(block, kDeviceName, devmode::kDeviceNameSize);
  f.specVersion = u16(block, kSpecVersion);
  f.driverVersion = u16(block, kDriverVersion);
  f.size = u16(block, kSize);
  f.driverExtra = u16(block, kDriverExtra);
  f.fields = u32(block, kFields);
  if (f.size < devmode::kMinimumSize) return std::nullopt;
  // A field counts when both the record's own size and the block hold it.
  const std::size_t held = std::min<std::size_t>(f.size, block.size());
  // A field needs both its flag bit and its two bytes within held: collate, at 68, is read only
  // when held is at least 70. Otherwise the member stays empty. The cast keeps the sign, so 0xFFFC
  // reads as -4.
  for (const ShortField& s : kShortFields)
    if ((f.fields & s.bit) && s.offset + 2 <= held)
      f.*s.member = static_cast<std::int16_t>(u16(block, s.offset));
  if ((f.fields & devmode::kFormName) && kFormNameField + devmode::kFormNameSize <= held)
    f.formName = nameField(block, kFormNameField, devmode::kFormNameSize);
  return f;
}

// Builds a block of the fixed size without driver data. The size, driverExtra and fields members
// of f are ignored: the flag bits are gathered from the members that hold a value and written
// last, so flags and contents agree.
std::vector<std::uint8_t> makeDevMode(const DevModeFields& f) {
  std::vector<std::uint8_t> b(devmode::kFixedSize, 0);
  putName(b, kDeviceName, devmode::kDeviceNameSize, f.deviceName);
  put16(b, kSpecVersion, f.specVersion ? f.specVersion : devmode::kSpecVersion);
  put16(b, kDriverVersion, f.driverVersion);
  put16(b, kSize, static_cast<std::uint16_t>(devmode::kFixedSize));
  put16(b, kDriverExtra, 0);
  std::uint32_t fields = 0;
  for (const ShortField& s : kShortFields) {
    if (!(f.*s.member)) continue;
    fields |= s.bit;
    put16(b, s.offset, static_cast<std::uint16_t>(*(f.*s.member)));
  }
  if (f.formName) {
    fields |= devmode::kFormName;
    putName(b, kFormNameField, devmode::kFormNameSize, *f.formName);
  }
  put32(b, kFields, fields);
  return b;
}

void setDevModeDeviceName(std::vector<std::uint8_t>& block, std::string_view cp932Name) {
  // Only the name field has to be present, so a block too short for parseDevMode can still be
  // renamed.
  if (block.size() < devmode::kDeviceNameSize) return;
  putName(block, kDeviceName, devmode::kDeviceNameSize, cp932Name);
}

void dropDevModeDriverExtra(std::vector<std::uint8_t>& block) {
  if (block.size() < devmode::kMinimumSize) return;
  // The count is zeroed before the cut so that the block no longer claims the driver bytes. A
  // declared size below the minimum, or one not smaller than the block, leaves the length alone.
  put16(block, kDriverExtra, 0);
  const std::size_t size = u16(block, kSize);
  if (size >= devmode::kMinimumSize && size < block.size()) block.resize(size);
}

std::optional<PaperDimensions> paperOfCode(std::int16_t dmPaperSize) {
  for (const PaperEntry& e : kPapers)
    if (e.code == dmPaperSize) return e.paper;
  return std::nullopt;
}

// Each side may differ by up to 10 tenths, that is 1 mm. 2099 by 2970 gives 9, not 10, since both
// entries have that size and 9 comes first. Turned sizes are not tried, so 2970 by 2100 gives
// nothing.
std::optional<std::int16_t> paperCodeOf(std::int32_t width, std::int32_t height) {
  for (const PaperEntry& e : kPapers)
    if (std::abs(e.paper.width - width) <= 10 && std::abs(e.paper.height - height) <= 10) return e.code;
  return std::nullopt;
}

std::optional<PaperDimensions> paperOfDevMode(const DevModeFields& f) {
  std::optional<PaperDimensions> paper;
  // An explicit size wins over the code, but only when both sides are present and positive; a lone
  // width falls back to the code. An unknown code gives no paper.
  if (f.paperWidth && f.paperLength && *f.paperWidth > 0 && *f.paperLength > 0)
    paper = PaperDimensions{*f.paperWidth, *f.paperLength, "custom"};
  else if (f.paperSize)
    paper = paperOfCode(*f.paperSize);
  // Landscape swaps the sides but keeps the name: code 9 becomes 2970 by 2100. A caller that wants
  // the unturned sheet clears the orientation first, as pageGeometry does.
  if (paper && f.orientation == devmode::kLandscape) std::swap(paper->width, paper->height);
  return paper;
}

}  // namespace tabulon::platform
