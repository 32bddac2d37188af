// What drawing one PDF page produced: the compressed content stream and
// the resources it names. Made by a PdfSurface (on any thread), written
// into the file by PdfDocument in page order.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "render/surface.h"

namespace tabulon::render::pdf {

// An image drawn on the page, ready to be written as an image object.
struct ImageObject {
  uint64_t key = 0;  // same key, same pixels: written once per file
  int width = 0;
  int height = 0;
  bool gray = false;
  std::string pixels;  // deflated samples
  std::string mask;    // deflated 8-bit soft mask; empty: opaque
};

// One of the eight shading patterns in a colour; its dots only (the
// background is painted separately, as an opaque pattern brush is).
struct PatternUse {
  int density = 0;
  Color color;
  friend bool operator==(const PatternUse&, const PatternUse&) = default;
};

// Where the page's logical origin (the printable area's top-left corner)
// lies on the paper, and the paper's size; 1/100 inch.
struct PageFrame {
  int paperWidth = 827;
  int paperHeight = 1169;
  int printableLeft = 0;
  int printableTop = 0;
  int printableWidth = 827;
  int printableHeight = 1169;
};

// The paper in whole points, as print dialogs and size tables name it;
// drawing is anchored at its top-left corner.
inline double paperWidthPoints(const PageFrame& f) { return std::round(std::max(1, f.paperWidth) * 0.72); }
inline double paperHeightPoints(const PageFrame& f) { return std::round(std::max(1, f.paperHeight) * 0.72); }
// Where the logical origin lies in the page's default space, points.
inline double originXPoints(const PageFrame& f) { return f.printableLeft * 0.72; }
inline double originYPoints(const PageFrame& f) { return paperHeightPoints(f) - f.printableTop * 0.72; }

struct PageContent {
  PageFrame frame;
  std::string content;  // deflated
  std::vector<int> fonts;                                     // /F<index> used
  std::vector<std::shared_ptr<const ImageObject>> images;     // /I<position>
  std::vector<PatternUse> patterns;                           // /P<position>
};

}  // namespace tabulon::render::pdf
