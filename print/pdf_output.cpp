// PDF pages through the PDF surface (render/pdf/): text stays text, in
// embedded font subsets, and reads back as the data was written.
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <set>

#include "print/page_output.h"
#include "print/save_file.h"
#include "render/pdf/pdf_document.h"
#include "render/pdf/pdf_surface.h"
#include "render/raster/text_image.h"

namespace tabulon::print {
namespace {

// The file's bytes go into the save file, which keeps the old file until
// it is committed.
class SaveFileSink final : public render::pdf::ByteSink {
 public:
  explicit SaveFileSink(SaveFile& file) : file_(file) {}
  bool write(std::string_view bytes) override { return file_.write(bytes); }

 private:
  SaveFile& file_;
};

render::pdf::PageFrame frameOf(const platform::PageGeometry& g) {
  return {std::max(1, g.paperWidth), std::max(1, g.paperHeight), g.printableLeft, g.printableTop,
          g.printableWidth,          g.printableHeight};
}

// What the surface rasterises itself (a barcode's text line), without Qt.
std::unique_ptr<render::ImageSurface> imageSurface(int width, int height) {
  return render::raster::makeTextImage(width, height, 100.0);
}

// Gives the page's glyphs their codes. After the job's last page every
// page has its codes: the fonts are made while this one is compressed.
void numberGlyphs(render::pdf::PdfSurface& surface, render::pdf::EmbeddedFonts& fonts, bool last) {
  surface.numberGlyphs();
  if (last) fonts.prepareAhead();
}

// Pages drawn at once have their glyphs numbered in page order, so that
// the file is the same whichever worker finishes first: each page waits
// until every page made before it has been numbered or dropped. The page
// made first never waits, so pages started in order always get through.
class PageTurns {
 public:
  // The next page's turn (pages are made in page order).
  int take() {
    std::lock_guard lock(mutex_);
    return issued_++;
  }
  void waitFor(int turn) {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return next_ == turn; });
  }
  // The turns taken so far include the job's last page's.
  void markLast() {
    std::lock_guard lock(mutex_);
    last_ = issued_ - 1;
  }
  bool isLast(int turn) {
    std::lock_guard lock(mutex_);
    return turn == last_;
  }
  // The turn is over, used or not.
  void pass(int turn) {
    {
      std::lock_guard lock(mutex_);
      over_.insert(turn);
      while (over_.erase(next_) > 0) ++next_;
    }
    changed_.notify_all();
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  int issued_ = 0;
  int next_ = 0;
  int last_ = -1;  // the last page's turn, once known
  std::set<int> over_;  // turns passed before their predecessors'
};

// A page drawn on a worker: its surface, then its finished content.
class PdfDrawing final : public PageDrawing {
 public:
  PdfDrawing(render::pdf::EmbeddedFonts& fonts, const render::pdf::PageFrame& frame,
             std::shared_ptr<PageTurns> turns)
      : fonts_(fonts), surface_(fonts, frame, imageSurface), turns_(std::move(turns)), turn_(turns_->take()) {}
  // A page dropped before completing lets the later ones through.
  ~PdfDrawing() override { passTurn(); }
  PdfDrawing(const PdfDrawing&) = delete;
  PdfDrawing& operator=(const PdfDrawing&) = delete;
  render::Surface& surface() override { return surface_; }
  Status complete() override {
    {
      turns_->waitFor(turn_);
      const Turn passed{*this};
      numberGlyphs(surface_, fonts_, turns_->isLast(turn_));
    }
    content_ = surface_.finish();
    return Status::success();
  }
  const render::pdf::PageContent& content() const { return content_; }

 private:
  struct Turn {
    PdfDrawing& page;
    ~Turn() { page.passTurn(); }
  };
  void passTurn() {
    if (passed_) return;
    passed_ = true;
    turns_->pass(turn_);
  }

  render::pdf::EmbeddedFonts& fonts_;
  render::pdf::PdfSurface surface_;
  std::shared_ptr<PageTurns> turns_;
  int turn_;
  bool passed_ = false;
  render::pdf::PageContent content_;
};

class PdfOutput final : public PageOutput {
 public:
  PdfOutput(std::string path, PageLayout layout) : path_(std::move(path)), layout_(std::move(layout)) {}
  ~PdfOutput() override { abort(); }

  render::Surface* beginPage(int, Status& status) override {
    if (!document_ && !start(status)) return nullptr;
    surface_.emplace(document_->fonts(), frameOf(layout_.geometry), imageSurface);
    return &*surface_;
  }

  Status endPage() override {
    if (!surface_) return Status::success();
    numberGlyphs(*surface_, document_->fonts(), lastPage_);
    const render::pdf::PageContent page = surface_->finish();
    surface_.reset();
    if (!document_->addPage(page)) return failure();
    return Status::success();
  }

  std::unique_ptr<PageDrawing> newPage(int, Status& status) override {
    if (!document_ && !start(status)) return nullptr;
    return std::make_unique<PdfDrawing>(document_->fonts(), frameOf(layout_.geometry), turns_);
  }

  Status addPage(std::unique_ptr<PageDrawing> page) override {
    const auto* drawing = dynamic_cast<const PdfDrawing*>(page.get());
    if (!drawing || !document_) return Status::failure("not a page of " + path_);
    if (!document_->addPage(drawing->content())) return failure();
    return Status::success();
  }

  void noMorePages() override {
    lastPage_ = true;
    if (turns_) turns_->markLast();
  }

  Status finish() override {
    if (!document_) {
      Status status;
      if (!start(status)) return status;
    }
    if (surface_) {
      if (Status s = endPage(); !s.ok) return s;
    }
    if (!document_->finish()) return failure();
    document_.reset();
    sink_.reset();
    if (!file_->commit()) {
      const std::string message = "cannot write " + path_ + ": " + file_->error();
      file_.reset();
      return Status::failure(message);
    }
    file_.reset();
    return Status::success();
  }

  void abort() override {
    surface_.reset();
    document_.reset();
    sink_.reset();
    if (file_) file_->cancel();
    file_.reset();
  }

 private:
  bool start(Status& status) {
    file_ = std::make_unique<SaveFile>(path_);
    if (!file_->open()) {
      status = Status::failure("cannot create " + path_ + ": " + file_->error());
      file_.reset();
      return false;
    }
    sink_ = std::make_unique<SaveFileSink>(*file_);
    document_ = std::make_unique<render::pdf::PdfDocument>(*sink_, layout_.title);
    turns_ = std::make_shared<PageTurns>();
    return true;
  }

  Status failure() {
    const std::string message = "cannot write " + path_ + ": " + file_->error();
    abort();
    return Status::failure(message);
  }

  std::string path_;
  PageLayout layout_;
  std::unique_ptr<SaveFile> file_;
  std::unique_ptr<SaveFileSink> sink_;
  std::unique_ptr<render::pdf::PdfDocument> document_;
  std::shared_ptr<PageTurns> turns_;  // of the pages drawn on workers
  std::optional<render::pdf::PdfSurface> surface_;
  bool lastPage_ = false;  // the page drawn on surface_, or the last made, is the job's last
};

}  // namespace

std::unique_ptr<PageOutput> makePdfOutput(std::string path, PageLayout layout) {
  return std::make_unique<PdfOutput>(std::move(path), std::move(layout));
}

}  // namespace tabulon::print
