/*
 * Holds the shading patterns as rows of bits, turns one into a bitmap for a Qt brush, and works
 * out how large a pattern pixel is on the device.
 */
#include "render/qt/shading_patterns.h"

#include <QImage>

#include <cmath>

namespace tabulon::render {

const std::array<uint8_t, 8>& shadingRows(int density) {
  static const std::array<std::array<uint8_t, 8>, 9> kRows = {{
      {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},  // 0: no dots
      {0xBF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},
      {0xBF, 0xFF, 0xFF, 0xFF, 0xFB, 0xFF, 0xFF, 0xFF},
      {0xBB, 0xFF, 0xFF, 0xFF, 0xBB, 0xFF, 0xFF, 0xFF},
      {0xBB, 0xFF, 0xEE, 0xFF, 0xBB, 0xFF, 0xEE, 0xFF},
      {0xAA, 0xFF, 0xAA, 0xFF, 0xAA, 0xFF, 0xAA, 0xFF},
      {0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55},
      {0x00, 0x55, 0x00, 0x55, 0x00, 0x55, 0x00, 0x55},
      {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},
  }};
  // Densities out of range get entry 0, which is all background.
  return kRows[(density >= 1 && density <= 8) ? density : 0];
}

QBitmap shadingDots(int density) {
  if (density < 1 || density > 8) return {};
  QImage image(8, 8, QImage::Format_Mono);
  image.setColor(0, qRgb(255, 255, 255));
  image.setColor(1, qRgb(0, 0, 0));
  const auto& rows = shadingRows(density);
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) {
      // Bit 7 is column 0: 0xBF is 10111111, so its one dot is at x = 1.
      const bool dot = ((rows[y] >> (7 - x)) & 1) == 0;
      image.setPixel(x, y, dot ? 1 : 0);
    }
  }
  return QBitmap::fromImage(image);
}

double shadingCellPixels(double pixelsPerUnit) {
  // With units of 1/100 inch, 12 pixels per unit gives 4; 5 gives 1.67, rounded to 2 to keep whole
  // pixels.
  const double cell = pixelsPerUnit * 100.0 / 300.0;
  return cell < 1.0 ? 1.0 : std::round(cell);
}

}  // namespace tabulon::render
