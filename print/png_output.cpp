// PNG pages: each page a white raster image of the paper at the chosen
// resolution, the printable area drawn from its top-left corner.
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>

#include <cmath>
#include <optional>
#include <vector>

#include "print/page_output.h"
#include "render/qt/painter_surface.h"

namespace tabulon::print {
namespace {

constexpr int kMaxEdgePixels = 30000;
// zlib level 1 (Qt maps PNG quality 80 to it): a page is mostly white, so
// the fastest level compresses it nearly as well as the default and
// several times faster.
constexpr int kPngQuality = 80;

// The page as 8-bit grey when it has no colour (most forms), else as it is.
QImage compact(const QImage& page) {
  const int width = page.width();
  const int height = page.height();
  for (int y = 0; y < height; ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(page.constScanLine(y));
    for (int x = 0; x < width; ++x) {
      const QRgb p = row[x];
      if (qRed(p) != qGreen(p) || qGreen(p) != qBlue(p)) return page;
    }
  }
  return page.convertToFormat(QImage::Format_Grayscale8);
}

class PngOutput final : public PageOutput {
 public:
  PngOutput(std::string path, PageLayout layout, int dpi)
      : layout_(std::move(layout)), dpi_(std::clamp(dpi, 1, 4800)) {
    stem_ = std::move(path);
    if (stem_.size() >= 4 && QString::fromStdString(stem_.substr(stem_.size() - 4)).compare(".png", Qt::CaseInsensitive) == 0)
      stem_.resize(stem_.size() - 4);
  }
  ~PngOutput() override { abort(); }

  render::Surface* beginPage(int pageNumber, Status& status) override {
    const auto& g = layout_.geometry;
    const double k = dpi_ / 100.0;
    const int width = static_cast<int>(std::lround(std::max(1, g.paperWidth) * k));
    const int height = static_cast<int>(std::lround(std::max(1, g.paperHeight) * k));
    if (width > kMaxEdgePixels || height > kMaxEdgePixels) {
      status = Status::failure("page too large for a PNG at " + std::to_string(dpi_) + " dpi");
      return nullptr;
    }
    image_ = QImage(width, height, QImage::Format_RGB32);
    if (image_.isNull()) {
      status = Status::failure("not enough memory for a page image");
      return nullptr;
    }
    image_.fill(Qt::white);
    const int dotsPerMetre = static_cast<int>(std::lround(dpi_ / 0.0254));
    image_.setDotsPerMeterX(dotsPerMetre);
    image_.setDotsPerMeterY(dotsPerMetre);
    painter_.begin(&image_);
    painter_.setRenderHint(QPainter::TextAntialiasing, true);
    painter_.resetTransform();
    const QRectF printable(g.printableLeft * k, g.printableTop * k, g.printableWidth * k, g.printableHeight * k);
    surface_.emplace(painter_, render::DeviceGeometry{static_cast<double>(dpi_), printable.topLeft(), printable, false});
    page_ = pageNumber;
    return &*surface_;
  }

  Status endPage() override {
    surface_.reset();
    painter_.end();
    const std::string target = stem_ + "-" + std::to_string(page_) + ".png";
    const std::string temporary = target + ".part";
    if (!compact(image_).save(QString::fromStdString(temporary), "PNG", kPngQuality)) {
      QFile::remove(QString::fromStdString(temporary));
      return Status::failure("cannot write " + target);
    }
    written_.push_back({temporary, target});
    image_ = QImage();
    return Status::success();
  }

  Status finish() override {
    for (const auto& [temporary, target] : written_) {
      if (std::rename(temporary.c_str(), target.c_str()) != 0) {
        const std::string message = "cannot write " + target;
        abort();
        return Status::failure(message);
      }
    }
    written_.clear();
    return Status::success();
  }

  void abort() override {
    surface_.reset();
    if (painter_.isActive()) painter_.end();
    for (const auto& file : written_) QFile::remove(QString::fromStdString(file.first));
    written_.clear();
  }

 private:
  std::string stem_;
  PageLayout layout_;
  int dpi_;
  QImage image_;
  QPainter painter_;
  std::optional<render::PainterSurface> surface_;
  int page_ = 0;
  std::vector<std::pair<std::string, std::string>> written_;
};

}  // namespace

std::unique_ptr<PageOutput> makePngOutput(std::string path, PageLayout layout, int dpi) {
  return std::make_unique<PngOutput>(std::move(path), std::move(layout), dpi);
}

}  // namespace tabulon::print
