// The drawn form of a barcode before it is scaled onto the page: dark
// rectangles in image units (one unit is one pixel of the symbol's
// natural-size image, row 0 at the top), the natural size, the drawn width
// and the human-readable text.
#pragma once

#include <string>
#include <vector>

namespace tabulon::barcode {

// One dark rectangle: columns [x, x + width), rows [y, y + height).
struct Bar {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  friend bool operator==(const Bar&, const Bar&) = default;
};

struct Symbol {
  int width = 0;        // natural width of the image
  int height = 0;       // natural height of the image
  int drawnWidth = 0;   // x extent of what was drawn; the part that is scaled
  std::vector<Bar> bars;
  std::string text;     // the type's human-readable text
};

// Appends elements left to right, alternating between bar and space,
// starting with a bar. Bars run the full height of the symbol.
class BarWriter {
 public:
  BarWriter(Symbol& symbol, int rowTop, int rowCount)
      : symbol_(symbol), top_(rowTop), rows_(rowCount) {}

  // A bar of `width` units at the current position.
  void bar(int width) {
    if (width > 0) symbol_.bars.push_back(Bar{x_, top_, width, rows_});
    advance(width);
  }
  void space(int width) { advance(width); }

  // Modules written as '1' (dark) and '0' (light), `unit` units each;
  // neighbouring dark modules form one bar.
  void modules(const char* pattern, int unit) {
    for (const char* p = pattern; *p; ++p) {
      if (*p == '1') {
        if (!symbol_.bars.empty() && lastBarEndsHere()) {
          symbol_.bars.back().width += unit;
        } else {
          symbol_.bars.push_back(Bar{x_, top_, unit, rows_});
        }
      }
      advance(unit);
    }
  }

  int x() const { return x_; }
  // The right edge of the last bar drawn so far.
  int lastBarEnd() const {
    return symbol_.bars.empty() ? 0 : symbol_.bars.back().x + symbol_.bars.back().width;
  }

 private:
  bool lastBarEndsHere() const {
    const Bar& b = symbol_.bars.back();
    return b.x + b.width == x_ && b.y == top_ && b.height == rows_;
  }
  void advance(int width) { x_ += width; }

  Symbol& symbol_;
  int top_;
  int rows_;
  int x_ = 0;
};

}  // namespace tabulon::barcode
