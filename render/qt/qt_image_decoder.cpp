#include "render/qt/qt_image_decoder.h"

#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QString>
#include <algorithm>

#include "render/image_decoder.h"

namespace tabulon::render {

std::optional<Bitmap> decodeImageWithQt(const std::string& path, std::uint64_t maxBytes) {
  QImageReader reader(QString::fromStdString(path));
  reader.setAutoTransform(true);
  // The size from the header first: a small file may claim a huge image.
  const QSize size = reader.size();
  if (!size.isValid() || size.isEmpty()) return std::nullopt;
  if (static_cast<std::uint64_t>(size.width()) * static_cast<std::uint64_t>(size.height()) * 4 > maxBytes)
    return std::nullopt;
  // Qt's own allocation limit, in megabytes, kept at least as high as ours.
  QImageReader::setAllocationLimit(static_cast<int>(std::max<std::uint64_t>(maxBytes >> 20, 256)) + 1);
  QImage image = reader.read();
  if (image.isNull()) return std::nullopt;
  // The image replaces what is under it, as a BMP does: transparent parts
  // become white paper.
  QImage opaque(image.size(), QImage::Format_RGB32);
  opaque.fill(Qt::white);
  {
    QPainter painter(&opaque);
    painter.drawImage(0, 0, image);
  }
  image = opaque;
  Bitmap bitmap;
  bitmap.width = image.width();
  bitmap.height = image.height();
  bitmap.pixels.resize(static_cast<std::size_t>(bitmap.width) * static_cast<std::size_t>(bitmap.height));
  for (int y = 0; y < bitmap.height; ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(image.constScanLine(y));
    std::copy(row, row + bitmap.width, bitmap.pixels.begin() + static_cast<std::ptrdiff_t>(y) * bitmap.width);
  }
  return bitmap;
}

void installQtImageDecoder() { setImageDecoder(decodeImageWithQt); }

}  // namespace tabulon::render
