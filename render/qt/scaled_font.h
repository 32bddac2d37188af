// Qt fonts sized the way the drawing surface's font requests mean it.
#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <QRawFont>

#include <unordered_map>

#include <memory>

#include "render/surface.h"

namespace tabulon::render {

// A font request realised for one device resolution. The Qt font is
// rendered at `pixelSize` and drawn through a scale (sx, sy), so that the
// cell height (ascent + descent) and the average character width come out
// exactly as requested, whatever sizes the face offers.
struct ScaledFont {
  QFont font;
  QFontMetricsF metrics{QFont()};
  double sx = 1.0;  // horizontal scale applied when drawing
  double sy = 1.0;  // vertical scale applied when drawing
  // Scaled metrics in device pixels.
  double ascent = 0;
  double descent = 0;
  double averageWidth = 0;
  double maxWidth = 0;

  // The face's own glyphs, for drawing runs of characters without text
  // layout; glyph 0 means the face lacks the character.
  QRawFont raw;

  double cellHeight() const { return ascent + descent; }
  // Glyph of a character in `raw` (cached), 0 when the face has none.
  quint32 glyph(char32_t c) const;
  // Advance of text in device pixels.
  double advance(const QString& text) const;

 private:
  mutable std::unordered_map<char32_t, quint32> glyphs_;
};

// The realised font for a request at `pixelsPerUnit` device pixels per
// logical unit. Never fails: unknown faces fall back to the best installed
// match; a height of 0 takes the default cell (15 units, the line
// printer's pica cell), a negative height is an em height as on Windows,
// a negative width counts as its absolute value. Fonts are kept in a
// cache of the calling thread.
std::shared_ptr<const ScaledFont> scaledFont(const FontSpec& fontRequest, double pixelsPerUnit);

}  // namespace tabulon::render
