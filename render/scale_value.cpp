/*
 * Converts command arguments to hundredths of an inch through one shared helper, with the suffix
 * choosing the source unit. Zoom is multiplied in before the conversion and its factor of 100
 * divided out afterwards, so small values keep their digits; MOVE offsets take no zoom.
 */
#include "render/scale_value.h"

#include "render/coordinates.h"

namespace tabulon::render {
namespace {

using document::Axis;

constexpr int kHundredths = 1;
constexpr int kTenthColumn = 3;
constexpr int kTenthLine = 4;

int toHundredths(const ScaleContext& c, long long value, int unit) {
  return document::convertCoordinate(saturate(value), unit, kHundredths, c.widthIndex);
}

}  // namespace

int scaleUnit(const CommandArgument& arg, Axis axis) {
  if (arg.suffix == 'i') return 1;
  if (arg.suffix == 'm') return 2;
  return axis == Axis::X ? kTenthColumn : kTenthLine;
}

int positionX(const ScaleContext& c, const CommandArgument& arg) {
  // The margin counts whole columns, so it takes 100 where a value in tenths takes 10. Both then
  // carry one extra decimal, dropped after the sum: 15 + 15 gives 3, while dividing each first
  // would give 2.
  const long long margin = toHundredths(c, static_cast<long long>(c.leftMargin) * 100 * c.zoom, kTenthColumn) / 100;
  const long long v = toHundredths(c, static_cast<long long>(arg.value) * 10 * c.zoom, scaleUnit(arg, Axis::X)) / 100;
  return saturate((v + margin) / 10);
}

int positionY(const ScaleContext& c, const CommandArgument& arg) {
  // Both terms are negated because y grows upward and the page extends below 0.
  const long long margin = toHundredths(c, -static_cast<long long>(c.upMargin) * 100 * c.zoom, kTenthLine) / 100;
  const long long v = toHundredths(c, -static_cast<long long>(arg.value) * 10 * c.zoom, scaleUnit(arg, Axis::Y)) / 100;
  return saturate((v + margin) / 10);
}

int extent(const ScaleContext& c, const CommandArgument& arg, Axis axis) {
  return toHundredths(c, static_cast<long long>(arg.value) * c.zoom, scaleUnit(arg, axis)) / 100;
}

int cornerExtent(const ScaleContext& c, const CommandArgument& arg, Axis axis) {
  return toHundredths(c, static_cast<long long>(arg.value) * 10 * c.zoom, scaleUnit(arg, axis)) / 1000;
}

int moveOffset(const ScaleContext& c, const CommandArgument& arg, Axis axis) {
  const int r = toHundredths(c, static_cast<long long>(arg.value) * (axis == Axis::X ? 1000 : 120),
                             scaleUnit(arg, axis));
  int q = r / 100;
  // Only the first decimal decides: 1250 gives 12 and 5, so 13; 1249 stays 12; -1250 gives -12 and
  // -5, so -13.
  const int firstDecimal = (r % 100) / 10;  // negative for negative r
  if (firstDecimal >= 5) ++q;
  if (firstDecimal <= -5) --q;
  return q;
}

}  // namespace tabulon::render
