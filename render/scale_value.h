// Scale values: command coordinates written as a number with an optional
// unit suffix ("." or none: tenths of a column or of a line; "i":
// hundredths of an inch; "m": tenths of a millimetre), and their
// conversion to device coordinates at the page's zoom. Positions are
// measured from the form's margins.
#pragma once

#include "document/form_setting.h"
#include "render/command_record.h"

namespace tabulon::render {

struct ScaleContext {
  int zoom = 100;
  int widthIndex = 0;  // column width table index of the form
  int leftMargin = 0;  // LeftMargin, columns
  int upMargin = 0;    // UpMargin, lines of 1/6 inch
};

// Conversion unit of an argument: 1 for "i", 2 for "m", else 3 (x) or 4 (y).
int scaleUnit(const CommandArgument& arg, document::Axis axis);

// (convert(v x 10 x z) / 100 + Lx) / 10 with Lx the zoomed left margin.
int positionX(const ScaleContext& c, const CommandArgument& arg);
// (convert(-v x 10 x z) / 100 + Ly) / 10 with Ly the zoomed top margin.
int positionY(const ScaleContext& c, const CommandArgument& arg);
// convert(v x z) / 100: widths and heights of bitmaps and barcodes
// (positive; callers negate heights).
int extent(const ScaleContext& c, const CommandArgument& arg, document::Axis axis);
// convert(v x 10 x z) / 1000: the corner ellipse of ROUNDBOX (positive).
int cornerExtent(const ScaleContext& c, const CommandArgument& arg, document::Axis axis);
// MOVE: round(convert(v x factor) / 100), half up on the first decimal
// (away from zero for negative values); factor 1000 for x (giving
// 1/1000 inch) and 120 for y (giving 1/120 inch).
int moveOffset(const ScaleContext& c, const CommandArgument& arg, document::Axis axis);

}  // namespace tabulon::render
