// The eight 8 x 8 shading patterns as Qt brushes.
#pragma once

#include <QBitmap>
#include <QColor>

#include <array>
#include <cstdint>

namespace tabulon::render {

// Rows of shading pattern `density` (1..8), top to bottom, most significant
// bit leftmost; a 0 bit is a dot, a 1 bit shows the background.
const std::array<uint8_t, 8>& shadingRows(int density);

// A bitmap whose set pixels are the pattern's dots; painted as a brush it
// draws the dots in the brush colour and leaves everything else untouched.
// Returns a null bitmap for a density outside 1..8.
QBitmap shadingDots(int density);

// Edge, in device pixels, of one pattern pixel. Patterns tile in 1/300-inch
// cells on devices of 300 dpi and more (so shading looks the same on a
// 300 dpi PNG, a PDF and a 600 dpi printer) and in device pixels below
// that (the screen).
double shadingCellPixels(double pixelsPerUnit);

}  // namespace tabulon::render
