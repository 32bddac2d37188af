// The one drawing operation for all ten barcode types, and their natural
// sizes. A symbol is made black on white at its natural size in image
// units and then stretched onto the caller's rectangle, combined with the
// page by AND; there is no quiet zone.
#pragma once

#include <optional>
#include <string_view>

#include "render/surface.h"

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

// Text mode: only its low 16 bits count, as a signed value.
//   0 or negative: no text;
//   1: text drawn into the symbol's image, scaled with it;
//   2 or more: text drawn on the target after stretching, with bit 0 (1) a
//   white band behind it, bit 3 (8) the data instead of the type's text.
//   Bit 1 (2) says the caller selected the text's font; either way the
//   target's current font is used.
//
// QR arguments (ignored by the other types): level 0 L, 1 M, 2 Q, 3 H
// (below 0 counts as L, above 3 as H); version 0 for the smallest that
// holds the data or 1 to 40 (any other value fails); auto-extend allows a
// larger version than the one asked; mask -1 automatic or 0 to 7 forced
// (any other value counts as automatic).

// Natural width and height in image units; a QR symbol that cannot be
// encoded is 0 x 0; a value outside the enumeration is 0 x 0.
render::Size barcodeNaturalSize(BarcodeType type, std::string_view data, int textMode,
                                int qrLevel = 0, int qrVersion = 0, bool qrAutoExtend = true,
                                int qrMask = -1);

// Draws the symbol into the rectangle with corner (x, y) and extent
// (width, height) in the target's logical units (a negative extent runs
// left or down; the symbol is never mirrored). Returns false, drawing
// nothing, when the data is refused: JAN other than 12 digits, JAN8 other
// than 7 digits, UPCE other than 7 digits, ITF an even number of digits or
// any non-digit, or a type outside the enumeration. An empty QR or CODE128
// result draws no bars and returns true.
bool drawBarcode(render::Surface& target, int x, int y, int width, int height, BarcodeType type,
                 std::string_view data, int textMode, int qrLevel = 0, int qrVersion = 0,
                 bool qrAutoExtend = true, int qrMask = -1);

}  // namespace tabulon::barcode
