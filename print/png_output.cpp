// PNG pages: each page a white raster image of the paper at the chosen
// resolution, the printable area drawn from its top-left corner; grey when
// nothing was drawn in colour. Pages may be drawn and encoded on several
// threads; page images are reused from one page to the next.
#include <sys/resource.h>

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
#include "staging/staged_file.h"

namespace tabulon::print {
namespace {

constexpr int kMaxEdgePixels = 30000;
// Page images drawn at once stay within this many bytes (at least one
// page): at 300 dpi an A4 page image takes 35 MB.
constexpr double kImageBudget = 256.0 * 1024 * 1024;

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

// How many pages may wait unnamed for the job's end: each holds a
// descriptor, so half of what the process may open; later pages wait
// under a named staged file.
int unnamedPageBudget() {
  rlimit limit {};
  if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return 256;
  return static_cast<int>(std::min<rlim_t>(limit.rlim_cur, 1 << 20) / 2);
}

// Tag of the staged page files.
constexpr std::string_view kStagingTag = "tabulon";

// One page: its image, the painter surface on it, and once completed
// the PNG written into a staged file (see staging/) that the job's end
// puts into place.
class PngDrawing final : public PageDrawing {
 public:
  PngDrawing(ImagePool& pool, std::unique_ptr<QImage> image, const platform::PageGeometry& g, int dpi,
             std::string target, bool unnamed)
      : pool_(pool), image_(std::move(image)), dpi_(dpi), target_(std::move(target)), unnamed_(unnamed) {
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
    if (file_.open(target_, 0666, kStagingTag, unnamed_) != 0 || !writePng(file_.fd(), *image_, grey, dpi_)) {
      file_.discard();
      return Status::failure("cannot write " + target_);
    }
    pool_.give(std::move(image_));
    return Status::success();
  }

  // The written page, for the job's end.
  staging::StagedFile takeFile() { return std::move(file_); }

 private:
  ImagePool& pool_;
  std::unique_ptr<QImage> image_;
  int dpi_;
  std::string target_;
  bool unnamed_;
  staging::StagedFile file_;
  QPainter painter_;
  std::optional<render::PainterSurface> painterSurface_;
  std::optional<ColourTrackingSurface> surface_;
};

class PngOutput final : public PageOutput {
 public:
  PngOutput(std::string path, PageLayout layout, int dpi)
      : path_(std::move(path)), layout_(std::move(layout)), dpi_(std::clamp(dpi, 1, 4800)) {
    // Named page files of a killed job (where the file system has no
    // unnamed files) go before new ones are made.
    const std::size_t slash = path_.rfind('/');
    staging::removeStale(slash == std::string::npos ? std::string() : path_.substr(0, slash + 1), kStagingTag);
  }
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
    const bool unnamed = pagesStarted_++ < unnamedBudget_;
    return std::make_unique<PngDrawing>(images_, std::move(image), g, dpi_, pngPagePath(path_, pageNumber), unnamed);
  }

  Status addPage(std::unique_ptr<PageDrawing> page) override {
    auto* drawing = dynamic_cast<PngDrawing*>(page.get());
    if (!drawing) return Status::failure("not a page of " + path_);
    written_.push_back(drawing->takeFile());
    return Status::success();
  }

  int maxPagesAtOnce() const override {
    const auto& g = layout_.geometry;
    const double k = dpi_ / 100.0;
    const double bytes = std::max(1, g.paperWidth) * k * std::max(1, g.paperHeight) * k * 4.0;
    return static_cast<int>(std::clamp(kImageBudget / bytes, 1.0, 1024.0));
  }

  Status finish() override {
    for (staging::StagedFile& file : written_) {
      const std::string target = file.target();
      if (file.commit(true) != 0) {
        abort();
        return Status::failure("cannot write " + target);
      }
    }
    written_.clear();
    return Status::success();
  }

  void abort() override {
    current_.reset();
    written_.clear();  // discards every staged page
  }

 private:
  std::string path_;
  PageLayout layout_;
  int dpi_;
  ImagePool images_;
  std::unique_ptr<PageDrawing> current_;
  int pagesStarted_ = 0;
  int unnamedBudget_ = unnamedPageBudget();
  std::vector<staging::StagedFile> written_;
};

}  // namespace

std::unique_ptr<PageOutput> makePngOutput(std::string path, PageLayout layout, int dpi) {
  return std::make_unique<PngOutput>(std::move(path), std::move(layout), dpi);
}

}  // namespace tabulon::print
