// PDF pages through QPdfWriter. Text stays text (embedded font subsets
// with their Unicode mapping), so the PDF can be searched and copied.
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

#include <optional>

#include "print/page_output.h"
#include "render/qt/painter_surface.h"

namespace tabulon::print {
namespace {

constexpr int kPdfResolution = 1200;

// Writes all pages through one painter on one QPdfWriter. A non-null writer_ means the file has
// been started; the first beginPage() does that, so constructing the output touches no file.
class PdfOutput final : public PageOutput {
 public:
  PdfOutput(std::string path, PageLayout layout) : path_(std::move(path)), layout_(std::move(layout)) {}
  ~PdfOutput() override { abort(); }

  render::Surface* beginPage(int, Status& status) override {
    if (!writer_ && !start(status)) return nullptr;
    // The painter's start already opened the first page; asking for a new one there would leave a
    // blank page in front.
    if (pages_ > 0 && !writer_->newPage()) {
      status = Status::failure("cannot start a new PDF page in " + path_);
      return nullptr;
    }
    painter_.resetTransform();
    const auto& g = layout_.geometry;
    // The geometry is in hundredths of an inch, so the factor is 12: a left edge of 25 lands at
    // dot 300.
    const double k = kPdfResolution / 100.0;
    const QRectF printable(g.printableLeft * k, g.printableTop * k, g.printableWidth * k, g.printableHeight * k);
    surface_.emplace(painter_, render::DeviceGeometry{kPdfResolution, printable.topLeft(), printable, true});
    ++pages_;
    return &*surface_;
  }

  Status endPage() override {
    surface_.reset();
    return Status::success();
  }

  Status finish() override {
    // A job without pages still gets its file.
    if (!writer_) {
      Status status;
      if (!start(status)) return status;
    }
    surface_.reset();
    // The order matters: ending the painter completes the PDF, the writer must let go of the file,
    // and only then may commit() rename the temporary file to path_.
    painter_.end();
    writer_.reset();
    if (!file_->commit()) {
      const std::string message = "cannot write " + path_ + ": " + file_->errorString().toStdString();
      file_.reset();
      return Status::failure(message);
    }
    file_.reset();
    return Status::success();
  }

  // Can be called at any stage, also by the destructor: after finish() all pointers are null and
  // nothing is left to cancel.
  void abort() override {
    surface_.reset();
    if (painter_.isActive()) painter_.end();
    writer_.reset();
    if (file_) file_->cancelWriting();
    file_.reset();
  }

 private:
  bool start(Status& status) {
    file_ = std::make_unique<QSaveFile>(QString::fromStdString(path_));
    if (!file_->open(QIODevice::WriteOnly)) {
      status = Status::failure("cannot create " + path_ + ": " + file_->errorString().toStdString());
      file_.reset();
      return false;
    }
    writer_ = std::make_unique<QPdfWriter>(file_.get());
    const auto& g = layout_.geometry;
    // A size of 827 becomes 8.27 inches; zero or negative sizes become 0.01. ExactMatch keeps Qt
    // from snapping to a nearby standard size, and the zero margins keep the origin at the paper's
    // corner, as the printable offset is added in beginPage().
    const QSizeF paper(std::max(1, g.paperWidth) / 100.0, std::max(1, g.paperHeight) / 100.0);
    writer_->setPageLayout(QPageLayout(QPageSize(paper, QPageSize::Inch, QString(), QPageSize::ExactMatch),
                                       QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
    writer_->setResolution(kPdfResolution);
    writer_->setTitle(QString::fromStdString(layout_.title));
    writer_->setCreator(QStringLiteral("Tabulon"));
    if (!painter_.begin(writer_.get())) {
      status = Status::failure("cannot start the PDF " + path_);
      abort();
      return false;
    }
    return true;
  }

  std::string path_;
  PageLayout layout_;
  // Declared in order of dependence, so that destruction runs from the surface back to the file.
  std::unique_ptr<QSaveFile> file_;
  std::unique_ptr<QPdfWriter> writer_;
  QPainter painter_;
  std::optional<render::PainterSurface> surface_;
  int pages_ = 0;
};

}  // namespace

std::unique_ptr<PageOutput> makePdfOutput(std::string path, PageLayout layout) {
  return std::make_unique<PdfOutput>(std::move(path), std::move(layout));
}

}  // namespace tabulon::print
