// PNG pages: each page a white raster image of the paper at the chosen
// resolution, the printable area drawn from its top-left corner; grey when
// nothing was drawn in colour. Pages may be drawn and encoded on several
// threads; page images are reused from one page to the next.
#include <QFile>
#include <QImage>
#include <QPainter>

#include <cmath>
#include <mutex>
#include <optional>
#include <vector>

#include "print/colour_tracking_surface.h"
#include "print/page_output.h"
#include "print/png_file.h"
#include "render/qt/painter_surface.h"

namespace tabulon::print {
namespace {

constexpr int kMaxEdgePixels = 30000;

// Page images no drawing holds, for the next pages.
class ImagePool {
 public:
  std::unique_ptr<QImage> take(int width, int height) {
    {
      std::lock_guard lock(mutex_);
      if (!free_.empty()) {
        std::unique_ptr<QImage> image = std::move(free_.back());
        free_.pop_back();
        image->fill(Qt::white);
        return image;
      }
    }
    auto image = std::make_unique<QImage>(width, height, QImage::Format_RGB32);
    if (image->isNull()) return nullptr;
    image->fill(Qt::white);
    return image;
  }
  void give(std::unique_ptr<QImage> image) {
    if (!image) return;
    std::lock_guard lock(mutex_);
    free_.push_back(std::move(image));
  }

 private:
  std::mutex mutex_;
  std::vector<std::unique_ptr<QImage>> free_;
};

// One page: its image, the painter surface on it, and once completed
// the PNG written under a temporary name.
class PngDrawing final : public PageDrawing {
 public:
  PngDrawing(ImagePool& pool, std::unique_ptr<QImage> image, const platform::PageGeometry& g, int dpi,
             std::string target)
      : pool_(pool), image_(std::move(image)), dpi_(dpi), target_(std::move(target)) {
    painter_.begin(image_.get());
    painter_.setRenderHint(QPainter::TextAntialiasing, true);
    const double k = dpi / 100.0;
    const QRectF printable(g.printableLeft * k, g.printableTop * k, g.printableWidth * k, g.printableHeight * k);
    painterSurface_.emplace(painter_,
                            render::DeviceGeometry{static_cast<double>(dpi), printable.topLeft(), printable, false});
    surface_.emplace(*painterSurface_);
  }
  ~PngDrawing() override {
    surface_.reset();
    painterSurface_.reset();
    if (painter_.isActive()) painter_.end();
    pool_.give(std::move(image_));
  }

  render::Surface& surface() override { return *surface_; }

  Status complete() override {
    const bool grey = !surface_->usedColour();
    surface_.reset();
    painterSurface_.reset();
    painter_.end();
    if (!writePng(temporary(), *image_, grey, dpi_)) {
      QFile::remove(QString::fromStdString(temporary()));
      return Status::failure("cannot write " + target_);
    }
    pool_.give(std::move(image_));
    return Status::success();
  }

  const std::string& target() const { return target_; }
  std::string temporary() const { return target_ + ".part"; }

 private:
  ImagePool& pool_;
  std::unique_ptr<QImage> image_;
  int dpi_;
  std::string target_;
  QPainter painter_;
  std::optional<render::PainterSurface> painterSurface_;
  std::optional<ColourTrackingSurface> surface_;
};

class PngOutput final : public PageOutput {
 public:
  PngOutput(std::string path, PageLayout layout, int dpi)
      : path_(std::move(path)), layout_(std::move(layout)), dpi_(std::clamp(dpi, 1, 4800)) {}
  ~PngOutput() override { abort(); }

  render::Surface* beginPage(int pageNumber, Status& status) override {
    current_ = newPage(pageNumber, status);
    return current_ ? &current_->surface() : nullptr;
  }

  Status endPage() override {
    if (!current_) return Status::success();
    std::unique_ptr<PageDrawing> page = std::move(current_);
    if (Status s = page->complete(); !s.ok) return s;
    return addPage(std::move(page));
  }

  std::unique_ptr<PageDrawing> newPage(int pageNumber, Status& status) override {
    const auto& g = layout_.geometry;
    const double k = dpi_ / 100.0;
    const int width = static_cast<int>(std::lround(std::max(1, g.paperWidth) * k));
    const int height = static_cast<int>(std::lround(std::max(1, g.paperHeight) * k));
    if (width > kMaxEdgePixels || height > kMaxEdgePixels) {
      status = Status::failure("page too large for a PNG at " + std::to_string(dpi_) + " dpi");
      return nullptr;
    }
    std::unique_ptr<QImage> image = images_.take(width, height);
    if (!image) {
      status = Status::failure("not enough memory for a page image");
      return nullptr;
    }
    return std::make_unique<PngDrawing>(images_, std::move(image), g, dpi_, pngPagePath(path_, pageNumber));
  }

  Status addPage(std::unique_ptr<PageDrawing> page) override {
    const auto* drawing = dynamic_cast<const PngDrawing*>(page.get());
    if (!drawing) return Status::failure("not a page of " + path_);
    written_.push_back({drawing->temporary(), drawing->target()});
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
    current_.reset();
    for (const auto& file : written_) QFile::remove(QString::fromStdString(file.first));
    written_.clear();
  }

 private:
  std::string path_;
  PageLayout layout_;
  int dpi_;
  ImagePool images_;
  std::unique_ptr<PageDrawing> current_;
  std::vector<std::pair<std::string, std::string>> written_;
};

}  // namespace

std::string pngPagePath(const std::string& path, int page) {
  std::string stem = path;
  if (stem.size() >= 4 && QString::fromStdString(stem.substr(stem.size() - 4)).compare(".png", Qt::CaseInsensitive) == 0)
    stem.resize(stem.size() - 4);
  return stem + "-" + std::to_string(page) + ".png";
}

std::unique_ptr<PageOutput> makePngOutput(std::string path, PageLayout layout, int dpi) {
  return std::make_unique<PngOutput>(std::move(path), std::move(layout), dpi);
}

}  // namespace tabulon::print
