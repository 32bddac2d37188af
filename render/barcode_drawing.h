// The one drawing operation for all ten barcode types. A symbol is made
// black on white at its natural size in image units and then stretched
// onto the caller's rectangle, combined with the page by AND; there is no
// quiet zone.
#pragma once

#include <string_view>

#include "barcode/barcode.h"
#include "render/surface.h"

namespace tabulon::render {

// Text mode: only its low 16 bits count, as a signed value.
//   0 or negative: no text;
//   1: text drawn into the symbol's image, scaled with it;
//   2 or more: text drawn on the target after stretching, with bit 0 (1) a
//   white band behind it, bit 3 (8) the data instead of the type's text.
//   Bit 1 (2) says the caller selected the text's font; either way the
//   target's current font is used.
// The QR arguments are those of barcode::encodeBarcode.
//
// Draws the symbol into the rectangle with corner (x, y) and extent
// (width, height) in the target's logical units (a negative extent runs
// left or down; the symbol is never mirrored). Returns false, drawing
// nothing, when barcode::encodeBarcode refuses the data. An empty QR or
// CODE128 result draws no bars and returns true.
bool drawBarcode(Surface& target, int x, int y, int width, int height, barcode::BarcodeType type,
                 std::string_view data, int textMode, int qrLevel = 0, int qrVersion = 0,
                 bool qrAutoExtend = true, int qrMask = -1);

}  // namespace tabulon::render
