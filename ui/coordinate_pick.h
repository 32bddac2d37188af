// From a click on the page view to a point in the units of the rulers,
// and between the units the registration dialog offers.
#pragma once

#include <cstdint>

#include "document/form_setting.h"
#include "document/tabulon_doc.h"

namespace tabulon::ui {

// Where the page lies on the view: the page origin sits this many pixels
// right of and below the top-left corner of the scrolled content.
inline constexpr int kPageInsetPx = 2;

struct ViewPoint {
  int x = 0;  // pixels: click position + scroll position
  int y = 0;
};

struct PickContext {
  double ppiX = 96;  // screen pixels per inch
  double ppiY = 96;
  int zoom = 100;
  int32_t leftMargin = 0;  // LeftMargin, columns
  int32_t upMargin = 0;    // UpMargin, lines of 1/6 inch
  int widthIndex = 0;      // column width table index of the form
  document::RulerUnit xUnit = document::RulerUnit::Characters;
  document::RulerUnit yUnit = document::RulerUnit::Characters;
};

struct PickedPoint {
  int32_t x = 0;
  document::CoordinateUnit xUnit = document::CoordinateUnit::Char;
  int32_t y = 0;
  document::CoordinateUnit yUnit = document::CoordinateUnit::Char;
  friend bool operator==(const PickedPoint&, const PickedPoint&) = default;
};

// The clicked point measured from the left and top margins, in the ruler
// units (x in tenths of a column, y in tenths of a line for unit 0).
PickedPoint pickPoint(ViewPoint point, const PickContext& context);

enum class PickAxis { X, Y };

// `value` in `from` as `to`, rounded half up on the first decimal; unit 0
// is tenths of a column for x and tenths of a line for y.
int32_t convertPickedValue(int32_t value, document::CoordinateUnit from, document::CoordinateUnit to, PickAxis axis,
                           int widthIndex);

}  // namespace tabulon::ui
