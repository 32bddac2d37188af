// The renderer's coordinate spaces and their conversions to device space.
//
//   device space: 1/100 inch x zoom / 100, origin top-left of the
//                 printable area, y upward (points on the page have y <= 0)
//   column space: 1/1000 inch, single precision, not zoomed (text cursor x)
//   line space:   1/120 inch, single precision, not zoomed, downward (text
//                 cursor y, the top of the current line)
#pragma once

#include <algorithm>
#include <climits>
#include <cstdint>

namespace tabulon::render {

// Clamps a wide intermediate into the int range.
constexpr int saturate(long long v) {
  return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX));
}

constexpr int truncateFloat(float v) {
  if (!(v == v)) return 0;  // NaN
  if (v >= 2147483647.0f) return INT_MAX;
  if (v <= -2147483648.0f) return INT_MIN;
  return static_cast<int>(v);
}

// (integer part of x) x zoom / 1000.
constexpr int columnToDevice(float x, int zoom) {
  return saturate(static_cast<long long>(truncateFloat(x)) * zoom / 1000);
}

// (integer part of (-y x 100 / 120)) x zoom / 100.
constexpr int lineToDevice(float y, int zoom) {
  return saturate(static_cast<long long>(truncateFloat(-y * 100.0f / 120.0f)) * zoom / 100);
}

}  // namespace tabulon::render
