// PDF pages through the PDF surface (render/pdf/): text stays text, in
// embedded font subsets, and reads back as the data was written.
#include <optional>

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

// A page drawn on a worker: its surface, then its finished content.
class PdfDrawing final : public PageDrawing {
 public:
  PdfDrawing(render::pdf::EmbeddedFonts& fonts, const render::pdf::PageFrame& frame)
      : surface_(fonts, frame, imageSurface) {}
  render::Surface& surface() override { return surface_; }
  Status complete() override {
    content_ = surface_.finish();
    return Status::success();
  }
  const render::pdf::PageContent& content() const { return content_; }

 private:
  render::pdf::PdfSurface surface_;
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
    const render::pdf::PageContent page = surface_->finish();
    surface_.reset();
    if (!document_->addPage(page)) return failure();
    return Status::success();
  }

  std::unique_ptr<PageDrawing> newPage(int, Status& status) override {
    if (!document_ && !start(status)) return nullptr;
    return std::make_unique<PdfDrawing>(document_->fonts(), frameOf(layout_.geometry));
  }

  Status addPage(std::unique_ptr<PageDrawing> page) override {
    const auto* drawing = dynamic_cast<const PdfDrawing*>(page.get());
    if (!drawing || !document_) return Status::failure("not a page of " + path_);
    if (!document_->addPage(drawing->content())) return failure();
    return Status::success();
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
  std::optional<render::pdf::PdfSurface> surface_;
};

}  // namespace

std::unique_ptr<PageOutput> makePdfOutput(std::string path, PageLayout layout) {
  return std::make_unique<PdfOutput>(std::move(path), std::move(layout));
}

}  // namespace tabulon::print
