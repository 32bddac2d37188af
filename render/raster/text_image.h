// A small image surface without Qt for what a vector output rasterises
// itself: solid fills and lines of text (FreeType, anti-aliased), sized by
// the same rule as the painter surface's fonts (render/fonts/). Other
// drawing calls draw nothing. The barcode's human-readable line is drawn
// on one of these for the PDF output.
#pragma once

#include <memory>

#include "render/surface.h"

namespace tabulon::render::raster {

// An image of width x height pixels, white, at `dpi` (100: one logical
// unit a pixel).
std::unique_ptr<ImageSurface> makeTextImage(int width, int height, double dpi = 100.0);

}  // namespace tabulon::render::raster
