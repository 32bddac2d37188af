#include "ui/coordinate_pick.h"

#include <algorithm>

namespace tabulon::ui {

namespace {

using document::ConversionUnit;
using document::CoordinateUnit;

ConversionUnit conversionUnit(CoordinateUnit unit, PickAxis axis) {
  switch (unit) {
    case CoordinateUnit::Inch: return ConversionUnit::HundredthInch;
    case CoordinateUnit::Millimetre: return ConversionUnit::TenthMillimetre;
    case CoordinateUnit::Char: break;
  }
  return axis == PickAxis::X ? ConversionUnit::TenthColumn : ConversionUnit::TenthLine;
}

CoordinateUnit coordinateUnit(document::RulerUnit unit) {
  switch (unit) {
    case document::RulerUnit::Inches: return CoordinateUnit::Inch;
    case document::RulerUnit::Millimetres: return CoordinateUnit::Millimetre;
    case document::RulerUnit::Characters: break;
  }
  return CoordinateUnit::Char;
}

// Pixels from the page origin as hundredths of an inch on the page.
int32_t pageHundredths(int pixels, double ppi, int zoom) {
  if (ppi <= 0 || zoom <= 0) return 0;
  const double hundredths = (pixels - kPageInsetPx) * 100.0 / ppi / zoom * 100.0;
  return static_cast<int32_t>(std::clamp(hundredths, -1e9, 1e9));  // truncates toward zero
}

}  // namespace

int32_t convertPickedValue(int32_t value, CoordinateUnit from, CoordinateUnit to, PickAxis axis, int widthIndex) {
  return document::convertCoordinateRounded(value, static_cast<int>(conversionUnit(from, axis)),
                                            static_cast<int>(conversionUnit(to, axis)), widthIndex);
}

PickedPoint pickPoint(ViewPoint point, const PickContext& c) {
  const int32_t leftMargin = document::convertCoordinate(c.leftMargin * 10, ConversionUnit::TenthColumn,
                                                         ConversionUnit::HundredthInch, c.widthIndex);
  const int32_t upMargin = static_cast<int32_t>(static_cast<int64_t>(c.upMargin) * 2000 / 120);
  const int32_t x = pageHundredths(point.x, c.ppiX, c.zoom) - leftMargin;
  const int32_t y = pageHundredths(point.y, c.ppiY, c.zoom) - upMargin;
  PickedPoint picked;
  picked.xUnit = coordinateUnit(c.xUnit);
  picked.yUnit = coordinateUnit(c.yUnit);
  picked.x = convertPickedValue(x, CoordinateUnit::Inch, picked.xUnit, PickAxis::X, c.widthIndex);
  picked.y = convertPickedValue(y, CoordinateUnit::Inch, picked.yUnit, PickAxis::Y, c.widthIndex);
  return picked;
}

}  // namespace tabulon::ui
