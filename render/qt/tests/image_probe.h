// Small helpers to look at what a surface drew.
#pragma once

#include <QImage>
#include <QRect>

namespace tabulon::testing {

inline bool isDark(QRgb p) { return qGray(p) < 128; }

// Number of dark pixels inside `area`.
inline int darkPixels(const QImage& image, QRect area) {
  area = area.intersected(image.rect());
  int count = 0;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x) count += isDark(image.pixel(x, y));
  return count;
}

// Bounding box of the dark pixels (null when there are none).
inline QRect darkBounds(const QImage& image) {
  QRect box;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (isDark(image.pixel(x, y))) box |= QRect(x, y, 1, 1);
  return box;
}

}  // namespace tabulon::testing
