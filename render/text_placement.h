// Where textOut puts a line of text relative to its reference point, from
// the alignment flags: the same rule for every surface, so that screen,
// printer, PDF and text images place text alike.
#pragma once

#include "render/surface.h"

namespace tabulon::render {

struct TextPlacement {
  double dx = 0;        // the first glyph's origin from the point, along the line
  double baseline = 0;  // the baseline below the point (y downward)
};

// `advance`, `ascent` and `descent` in the font's own frame.
inline TextPlacement textPlacement(unsigned align, double advance, double ascent, double descent) {
  TextPlacement p;
  if ((align & kAlignCenter) == kAlignCenter) {
    p.dx = -advance / 2;
  } else if (align & kAlignRight) {
    p.dx = -advance;
  }
  p.baseline = ascent;
  if ((align & kAlignBaseline) == kAlignBaseline) {
    p.baseline = 0;
  } else if (align & kAlignBottom) {
    p.baseline = -descent;
  }
  return p;
}

}  // namespace tabulon::render
