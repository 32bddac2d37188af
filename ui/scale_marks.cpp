/*
 * Lays out evenly spaced marks along one axis in the document's ruler unit and places them in
 * zoomed hundredths of an inch. The ruler unit, and for characters also the axis, picks the step
 * and the spacing of the majors; the marks then run from zero until they pass 110 % of the page.
 */
#include "ui/scale_marks.h"

#include <cstdint>

namespace tabulon::ui {

namespace {

using document::ConversionUnit;
using document::RulerUnit;

struct UnitSteps {
  ConversionUnit unit;
  int step;
  int majorEvery;  // in steps
};

UnitSteps unitSteps(ScaleAxis axis, RulerUnit unit) {
  switch (unit) {
    case RulerUnit::Inches: return {ConversionUnit::HundredthInch, 10, 10};
    case RulerUnit::Millimetres: return {ConversionUnit::TenthMillimetre, 50, 10};
    case RulerUnit::Characters: break;
  }
  return axis == ScaleAxis::Horizontal ? UnitSteps{ConversionUnit::TenthColumn, 10, 10}
                                       : UnitSteps{ConversionUnit::TenthLine, 10, 5};
}

}  // namespace

// Widened so the product cannot overflow early: 1100 at zoom 50 gives 1210, then 605.
int gridExtent(int pageExtent, int zoom) {
  return static_cast<int>(static_cast<long long>(pageExtent) * 11 / 10 * zoom / 100);
}

std::vector<ScaleMark> scaleMarks(ScaleAxis axis, RulerUnit unit, int pageExtent, int zoom, int widthIndex) {
  const UnitSteps s = unitSteps(axis, unit);
  const long long limit = static_cast<long long>(pageExtent) * 11 / 10;
  std::vector<ScaleMark> marks;
  for (int n = 0;; n += s.step) {
    // The unzoomed value is compared, so zoom spreads the marks without changing how much of the
    // page they cover.
    if (document::convertCoordinate(n, s.unit, ConversionUnit::HundredthInch, widthIndex) > limit) break;
    const long long scaled = static_cast<long long>(n) * zoom;
    if (scaled > INT32_MAX) break;
    ScaleMark mark;
    mark.n = n;
    mark.position = document::convertCoordinate(static_cast<int>(scaled), s.unit, ConversionUnit::HundredthInch,
                                                widthIndex) / 100;
    mark.major = n % (s.step * s.majorEvery) == 0;
    marks.push_back(mark);
  }
  return marks;
}

}  // namespace tabulon::ui
