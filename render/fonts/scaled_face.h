// A font request realised on a face: the same sizing rule as the painter
// surface's fonts (render/qt/scaled_font.h), without Qt. The face is used
// at an integral pixel size and drawn through a scale (sx, sy) so that
// the cell height (ascent + descent) and the average character width come
// out exactly as requested.
#pragma once

#include <memory>

#include "render/fonts/font_face.h"
#include "render/surface.h"

namespace tabulon::render::fonts {

struct ScaledFace {
  std::shared_ptr<const FontFace> face;  // never null when `valid`
  std::string family;                    // the installed family (UTF-8)
  int pixelSize = 0;                     // em size the metrics are taken at
  double sx = 1.0;
  double sy = 1.0;
  PixelMetrics natural;  // at pixelSize, unscaled
  // Scaled metrics in device pixels.
  double ascent = 0;
  double descent = 0;
  double averageWidth = 0;
  double maxWidth = 0;
  bool embolden = false;  // bold asked of a face that has no bold
  bool slant = false;     // italic asked of a face that has no italic
  bool valid = false;

  double cellHeight() const { return ascent + descent; }
};

// The realised face for a request at `pixelsPerUnit` device pixels per
// logical unit. Unknown faces fall back to the best installed match; a
// height of 0 takes the default cell (15 units), a negative height is an
// em height, a negative width counts as its absolute value. Cached.
std::shared_ptr<const ScaledFace> scaledFace(const FontSpec& request, double pixelsPerUnit);

// Finds and opens the faces the usual Windows face names map to (regular
// and bold), so that a later request finds them ready; then hands each
// face opened, once, to `opened` when given.
void openUsualFaces(void (*opened)(const FontFace&) = nullptr);

}  // namespace tabulon::render::fonts
