// PNG pages: each page a white raster image of the paper at the chosen
// resolution, the printable area drawn from its top-left corner; grey when
// nothing was drawn in colour. Pages may be drawn and encoded on several
// threads; page images are reused from one page to the next.
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/resource.h>

#include <QImage>
#include <QPainter>

#include <atomic>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "print/colour_tracking_surface.h"
#include "print/page_output.h"
#include "print/png_file.h"
#include "print/worker_pool.h"
#include "render/qt/painter_surface.h"
#include "staging/staged_file.h"

namespace tabulon::print {
namespace {

constexpr int kMaxEdgePixels = 30000;
// Page images drawn at once stay within this many bytes (at least one
// page): at 300 dpi an A4 page image takes 35 MB.
constexpr double kImageBudget = 256.0 * 1024 * 1024;

// A page image whose memory the system may back with large pages: a
// page image of 35 MB takes some 8500 page faults in small pages, on
// every drawing thread at once when a job starts. Only whole large pages
// are asked for, so the image takes no more memory than before.
std::unique_ptr<QImage> newImage(int width, int height) {
  constexpr size_t kLargePage = size_t{2} << 20;
  const size_t bytesPerLine = static_cast<size_t>(width) * 4;
  const size_t bytes = bytesPerLine * static_cast<size_t>(height);
  void* pixels = std::aligned_alloc(kLargePage, (bytes + kLargePage - 1) / kLargePage * kLargePage);
  if (!pixels) return nullptr;
  if (const size_t whole = bytes / kLargePage * kLargePage; whole > 0) ::madvise(pixels, whole, MADV_HUGEPAGE);
  auto image = std::make_unique<QImage>(static_cast<uchar*>(pixels), width, height,
                                        static_cast<qsizetype>(bytesPerLine), QImage::Format_RGB32, std::free, pixels);
  if (image->isNull()) {
    std::free(pixels);
    return nullptr;
  }
  return image;
}

// The page images of a job: at most `limit` at once (their memory),
// reused from page to page. Taking one waits while all are out, so a
// job may have more drawing threads than page images; the threads
// without an image help compress the pages of those that have one. Once
// no page is to come, an image given back is freed there and then, on
// the drawing thread, instead of all of them at the job's end.
class ImagePool {
 public:
  explicit ImagePool(int limit) : limit_(std::max(1, limit)) {}

  // An image of that size, its pixels undefined; null when there is no
  // memory for it.
  std::unique_ptr<QImage> take(int width, int height) {
    std::unique_lock lock(mutex_);
    returned_.wait(lock, [&] { return !free_.empty() || made_ < limit_; });
    if (!free_.empty()) {
      std::unique_ptr<QImage> image = std::move(free_.back());
      free_.pop_back();
      return image;
    }
    ++made_;
    lock.unlock();
    std::unique_ptr<QImage> image = newImage(width, height);
    if (!image) unmade();
    return image;
  }
  void give(std::unique_ptr<QImage> image) {
    if (!image) return;
    {
      std::lock_guard lock(mutex_);
      if (!closed_) {
        free_.push_back(std::move(image));
        returned_.notify_one();
        return;
      }
    }
    image.reset();
    unmade();
  }
  // Frees the images kept and, from now on, those given back.
  void close() {
    std::vector<std::unique_ptr<QImage>> kept;
    std::lock_guard lock(mutex_);
    closed_ = true;
    made_ -= static_cast<int>(free_.size());
    kept.swap(free_);
    returned_.notify_all();
  }

 private:
  void unmade() {
    std::lock_guard lock(mutex_);
    --made_;
    returned_.notify_one();
  }

  const int limit_;
  std::mutex mutex_;
  std::condition_variable returned_;
  std::vector<std::unique_ptr<QImage>> free_;
  int made_ = 0;  // images that exist
  bool closed_ = false;
};

// How many page images fit the budget at once.
int imagesAtOnce(const platform::PageGeometry& g, int dpi) {
  const double k = dpi / 100.0;
  const double bytes = std::max(1, g.paperWidth) * k * std::max(1, g.paperHeight) * k * 4.0;
  return static_cast<int>(std::clamp(kImageBudget / bytes, 1.0, 1024.0));
}

// How many pages may wait unnamed for the job's end: each holds a
// descriptor, so half of what the process may open; later pages wait
// under a named staged file.
int unnamedPageBudget() {
  rlimit limit {};
  if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return 256;
  return static_cast<int>(std::min<rlim_t>(limit.rlim_cur, 1 << 20) / 2);
}

// Threads that put the pages in place at the job's end, and the pages
// that make a thread worth starting.
constexpr size_t kCommitThreads = 4;
constexpr size_t kPagesPerCommitThread = 4;

// Tag of the staged page files.
constexpr std::string_view kStagingTag = "tabulon";

// One page: its image, the painter surface on it, and once completed
// the PNG written into a staged file (see staging/) that the job's end
// puts into place.
class PngDrawing final : public PageDrawing {
 public:
  PngDrawing(ImagePool& pool, std::unique_ptr<QImage> image, const platform::PageGeometry& g, int dpi,
             std::string target, bool unnamed)
      : pool_(pool), image_(std::move(image)), geometry_(g), dpi_(dpi), target_(std::move(target)), unnamed_(unnamed) {}
  ~PngDrawing() override {
    surface_.reset();
    painterSurface_.reset();
    if (painter_.isActive()) painter_.end();
    pool_.give(std::move(image_));
  }

  // The blank page, made ready on the thread that draws it (clearing a
  // page image is a good part of a page's work).
  render::Surface& surface() override {
    if (!surface_) {
      image_->fill(Qt::white);
      painter_.begin(image_.get());
      painter_.setRenderHint(QPainter::TextAntialiasing, true);
      const double k = dpi_ / 100.0;
      const auto& g = geometry_;
      const QRectF printable(g.printableLeft * k, g.printableTop * k, g.printableWidth * k, g.printableHeight * k);
      painterSurface_.emplace(painter_,
                              render::DeviceGeometry{static_cast<double>(dpi_), printable.topLeft(), printable, false});
      surface_.emplace(*painterSurface_);
    }
    return *surface_;
  }

  Status complete() override {
    surface();  // a page drawn on without a call still is a blank page
    const bool grey = !surface_->usedColour();
    surface_.reset();
    painterSurface_.reset();
    painter_.end();
    // Idle drawing threads of the job take bands of the page to compress.
    PngHelper helper;
    if (WorkerPool* pool = WorkerPool::current(); pool && pool->size() > 1)
      helper = [pool](std::function<void()> work) { pool->post([work = std::move(work)](int) { work(); }); };
    const bool written =
        file_.open(target_, 0666, kStagingTag, unnamed_) == 0 && writePng(file_.fd(), *image_, grey, dpi_, helper);
    // Whatever happened, the image is free for the next page.
    pool_.give(std::move(image_));
    if (!written) {
      file_.discard();
      return Status::failure("cannot write " + target_);
    }
    // Starts writing the page to disk here, so that putting it in place
    // at the job's end (over an older file of the name, which makes the
    // file system write it out first) is quick.
    ::sync_file_range(file_.fd(), 0, 0, SYNC_FILE_RANGE_WRITE);
    return Status::success();
  }

  // The written page, for the job's end.
  staging::StagedFile takeFile() { return std::move(file_); }

 private:
  ImagePool& pool_;
  std::unique_ptr<QImage> image_;
  platform::PageGeometry geometry_;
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

  void noMorePages() override { images_.close(); }

  Status finish() override {
    // Putting a page over an older file frees the older file's blocks,
    // which takes a while for each page: several threads share the pages.
    const size_t threads =
        std::min(kCommitThreads, (written_.size() + kPagesPerCommitThread - 1) / kPagesPerCommitThread);
    std::atomic<size_t> next{0};
    std::atomic<bool> stop{false};
    std::mutex lock;
    std::string failed;  // the first page that could not be put in place
    const auto commitPages = [&] {
      for (size_t i = next++; i < written_.size() && !stop; i = next++) {
        staging::StagedFile& file = written_[i];
        const std::string target = file.target();
        if (file.commit(true) != 0) {
          std::lock_guard guard(lock);
          if (!stop.exchange(true)) failed = target;
          return;
        }
      }
    };
    {
      std::vector<std::jthread> helpers;
      for (size_t t = 1; t < threads; ++t) helpers.emplace_back(commitPages);
      commitPages();
    }
    if (stop) {
      abort();
      return Status::failure("cannot write " + failed);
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
  ImagePool images_{imagesAtOnce(layout_.geometry, dpi_)};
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
