// The ten barcode types, their keywords, their natural sizes and the
// symbol of each for its data: dark rectangles at the natural size in
// image units. Putting a symbol onto a page is the renderer's job.
#pragma once

#include <optional>
#include <string_view>

#include "barcode/symbol.h"

namespace tabulon::barcode {

enum class BarcodeType : int {
  JAN = 0,      // EAN-13
  NW7 = 1,      // Codabar
  ITF = 2,      // interleaved 2 of 5 with check digit
  CODE39 = 3,
  JAN8 = 4,     // EAN-8
  UPCE = 5,
  POST = 6,     // postal customer barcode
  CODE128 = 7,
  EAN128 = 8,   // GS1-128
  QR = 9,
};

// The type for its keyword ("JAN", "NW7", ..., "QR"), letter case ignored.
std::optional<BarcodeType> barcodeTypeFromName(std::string_view name);
// The keyword of a type ("" for a value outside the enumeration).
std::string_view barcodeTypeName(BarcodeType type);

// QR arguments (ignored by the other types): level 0 L, 1 M, 2 Q, 3 H
// (below 0 counts as L, above 3 as H); version 0 for the smallest that
// holds the data or 1 to 40 (any other value fails); auto-extend allows a
// larger version than the one asked; mask -1 automatic or 0 to 7 forced
// (any other value counts as automatic).

// A width and height in image units.
struct NaturalSize {
  int width = 0;
  int height = 0;
  friend bool operator==(const NaturalSize&, const NaturalSize&) = default;
};

// Natural width and height in image units; a QR symbol that cannot be
// encoded is 0 x 0; a value outside the enumeration is 0 x 0. The text
// mode does not change the size.
NaturalSize barcodeNaturalSize(BarcodeType type, std::string_view data, int textMode,
                               int qrLevel = 0, int qrVersion = 0, bool qrAutoExtend = true,
                               int qrMask = -1);

struct EncodedSymbol {
  Symbol symbol;
  bool empty = false;  // an empty QR or CODE128 result: no bars at all
};

// The symbol of the data, or nullopt when the data is refused: JAN other
// than 12 digits, JAN8 other than 7 digits, UPCE other than 7 digits, ITF
// an even number of digits or any non-digit, or a type outside the
// enumeration. A QR symbol is one bar per horizontal run of dark modules.
std::optional<EncodedSymbol> encodeBarcode(BarcodeType type, std::string_view data, int qrLevel = 0,
                                           int qrVersion = 0, bool qrAutoExtend = true, int qrMask = -1);

}  // namespace tabulon::barcode
