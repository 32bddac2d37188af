// The printer's device settings as a DEVMODEA byte block, the layout the
// Windows program stored in the profile and settings files, so that blocks
// imported from it keep working. Written from the structure's documented
// layout; all fields little-endian.
//
//   offset size field              offset size field
//        0   32 dmDeviceName           60    2 dmColor
//       32    2 dmSpecVersion          62    2 dmDuplex
//       34    2 dmDriverVersion        64    2 dmYResolution
//       36    2 dmSize                 66    2 dmTTOption
//       38    2 dmDriverExtra          68    2 dmCollate
//       40    4 dmFields               70   32 dmFormName
//       44    2 dmOrientation         102    2 dmLogPixels
//       46    2 dmPaperSize           104    4 dmBitsPerPel
//       48    2 dmPaperLength         108..155  display, ICM, media fields
//       50    2 dmPaperWidth
//       52    2 dmScale              dmSize is the fixed part (156 in the
//       54    2 dmCopies             current layout, less in older ones);
//       56    2 dmDefaultSource      dmDriverExtra bytes of the driver's own
//       58    2 dmPrintQuality       data follow it.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tabulon::platform {

namespace devmode {
inline constexpr std::size_t kDeviceNameSize = 32;
inline constexpr std::size_t kFormNameSize = 32;
inline constexpr std::size_t kFixedSize = 156;   // sizeof(DEVMODEA)
inline constexpr std::size_t kMinimumSize = 44;  // up to and including dmFields
inline constexpr std::uint16_t kSpecVersion = 0x0401;

// dmFields bits
inline constexpr std::uint32_t kOrientation = 0x00000001;
inline constexpr std::uint32_t kPaperSize = 0x00000002;
inline constexpr std::uint32_t kPaperLength = 0x00000004;
inline constexpr std::uint32_t kPaperWidth = 0x00000008;
inline constexpr std::uint32_t kScale = 0x00000010;
inline constexpr std::uint32_t kCopies = 0x00000100;
inline constexpr std::uint32_t kDefaultSource = 0x00000200;
inline constexpr std::uint32_t kPrintQuality = 0x00000400;
inline constexpr std::uint32_t kColor = 0x00000800;
inline constexpr std::uint32_t kDuplex = 0x00001000;
inline constexpr std::uint32_t kYResolution = 0x00002000;
inline constexpr std::uint32_t kCollate = 0x00008000;
inline constexpr std::uint32_t kFormName = 0x00010000;

// dmOrientation
inline constexpr std::int16_t kPortrait = 1;
inline constexpr std::int16_t kLandscape = 2;
// dmDuplex
inline constexpr std::int16_t kSimplex = 1;
inline constexpr std::int16_t kDuplexLongEdge = 2;   // DMDUP_VERTICAL
inline constexpr std::int16_t kDuplexShortEdge = 3;  // DMDUP_HORIZONTAL
// dmColor
inline constexpr std::int16_t kMonochrome = 1;
inline constexpr std::int16_t kColour = 2;
}  // namespace devmode

// The fields a print job uses, each present only when the block holds it
// (inside dmSize and the block) and dmFields marks it set.
struct DevModeFields {
  std::string deviceName;  // CP932 bytes up to the first NUL
  std::uint16_t specVersion = 0;
  std::uint16_t driverVersion = 0;
  std::uint16_t size = 0;         // dmSize
  std::uint16_t driverExtra = 0;  // dmDriverExtra
  std::uint32_t fields = 0;       // dmFields
  std::optional<std::int16_t> orientation;
  std::optional<std::int16_t> paperSize;    // DMPAPER_* code
  std::optional<std::int16_t> paperLength;  // tenths of a millimetre
  std::optional<std::int16_t> paperWidth;   // tenths of a millimetre
  std::optional<std::int16_t> scale;        // percent
  std::optional<std::int16_t> copies;
  std::optional<std::int16_t> defaultSource;
  std::optional<std::int16_t> printQuality;  // dpi when positive, DMRES_* when negative
  std::optional<std::int16_t> color;
  std::optional<std::int16_t> duplex;
  std::optional<std::int16_t> yResolution;  // dpi
  std::optional<std::int16_t> collate;
  std::optional<std::string> formName;      // CP932 bytes up to the first NUL
};

// Reads the fields of a block; nullopt when it is shorter than the header
// (kMinimumSize) or its dmSize is.
std::optional<DevModeFields> parseDevMode(std::span<const std::uint8_t> block);

// A new fixed-size block (no driver part) holding the given fields; fields
// marks which optional ones are set. Device and form names are cut to 31
// bytes at a CP932 character boundary.
std::vector<std::uint8_t> makeDevMode(const DevModeFields& fields);

// Total length the block declares for itself: dmSize + dmDriverExtra; 0
// when the block is shorter than the header.
std::size_t declaredDevModeSize(std::span<const std::uint8_t> block);

// Clears dmDeviceName and writes `cp932Name` into it (at most 31 bytes, cut
// at a character boundary, NUL-terminated). No effect on a block shorter
// than the name field.
void setDevModeDeviceName(std::vector<std::uint8_t>& block, std::string_view cp932Name);

// Drops the driver's private part: dmDriverExtra becomes 0 and the block is
// cut to dmSize.
void dropDevModeDriverExtra(std::vector<std::uint8_t>& block);

// Paper of a DMPAPER_* code in tenths of a millimetre (portrait);
// nullopt for a code this table does not know.
struct PaperDimensions {
  std::int32_t width;
  std::int32_t height;
  const char* name;  // PWG-style media name for print jobs, e.g. "iso_a4_210x297mm"
};
std::optional<PaperDimensions> paperOfCode(std::int16_t dmPaperSize);

// The DMPAPER_* code of a portrait paper size in tenths of a millimetre
// (within 1 mm); nullopt for a size this table does not know.
std::optional<std::int16_t> paperCodeOf(std::int32_t width, std::int32_t height);

// The paper a block asks for, in tenths of a millimetre, orientation
// applied: dmPaperWidth/dmPaperLength when set, else the dmPaperSize code;
// nullopt when the block names no paper this table knows.
std::optional<PaperDimensions> paperOfDevMode(const DevModeFields& fields);

}  // namespace tabulon::platform
