// Where printed pages go: a PDF file, PNG files, or a printer queue.
#pragma once

#include <memory>
#include <string>

#include "platform/printer_catalogue.h"
#include "render/surface.h"

namespace tabulon::print {

// The outcome of an output step; errors are values, with a message for
// the user.
struct Status {
  bool ok = true;
  std::string message;
  static Status success() { return {}; }
  static Status failure(std::string message) { return {false, std::move(message)}; }
};

// One page drawn away from the output's thread: drawn on its surface and
// completed on any one thread, then handed back to the output.
class PageDrawing {
 public:
  virtual ~PageDrawing() = default;
  virtual render::Surface& surface() = 0;
  // After drawing, on the drawing thread: makes the page ready for the
  // output (compression, encoding).
  virtual Status complete() = 0;
};

// A job's pages, in order. Nothing reaches its destination before
// finish() succeeds: files appear whole (written under a temporary name
// and renamed), a printer job is submitted as one.
class PageOutput {
 public:
  virtual ~PageOutput() = default;
  // Starts page `pageNumber` (the document's 1-based number) and returns
  // the surface to draw it on, valid until endPage(); null on failure,
  // with the reason in `status`.
  virtual render::Surface* beginPage(int pageNumber, Status& status) = 0;
  virtual Status endPage() = 0;
  // Pages drawn on other threads: a drawing of page `pageNumber` made on
  // the job's thread, drawn and completed elsewhere, then added in page
  // order. Null (the default) when the output draws pages only through
  // beginPage and endPage.
  virtual std::unique_ptr<PageDrawing> newPage(int pageNumber, Status& status) {
    (void)pageNumber;
    (void)status;
    return nullptr;
  }
  virtual Status addPage(std::unique_ptr<PageDrawing> page) {
    (void)page;
    return Status::failure("this output draws its pages in order");
  }
  // How many pages may be drawn at once at most (their memory); 0 for no
  // limit of the output's own.
  virtual int maxPagesAtOnce() const { return 0; }
  // Told once the job's last page has been made by newPage, or drawn on
  // beginPage's surface (before its endPage): what the output keeps for
  // later pages may go as each page is done with it.
  virtual void noMorePages() {}
  // Completes the job: keeps the files or submits the job.
  virtual Status finish() = 0;
  // Drops everything written so far.
  virtual void abort() = 0;
};

// The page as the output lays it out: paper size, printable area (whose
// top-left corner is the drawing origin) and, for raster output, the
// resolution.
struct PageLayout {
  platform::PageGeometry geometry;
  std::string title;  // document name, for PDF metadata and printer jobs
};

// A PDF file at `path`.
std::unique_ptr<PageOutput> makePdfOutput(std::string path, PageLayout layout);

// One PNG file per page, named pngPagePath(path, page), at `dpi` dots per
// inch.
std::unique_ptr<PageOutput> makePngOutput(std::string path, PageLayout layout, int dpi);

// <stem>-<page>.png, where stem is `path` without its ".png" ending (any case).
std::string pngPagePath(const std::string& path, int page);

}  // namespace tabulon::print
