// A document for print-job tests: pages that draw their own number.
#pragma once

#include <string>
#include <vector>

#include "print/print_job.h"

namespace tabulon::testing {

// Keeps the page, preview and zoom state a print job sets, and logs that state at each draw, so a
// test can check which pages were drawn, in what order and how.
class FakeDocument : public print::PrintableDocument {
 public:
  explicit FakeDocument(int pages) : pages_(pages) {}
  int pageCount() const override { return pages_; }
  int currentPage() const override { return current_; }
  // Stored without a range check, so a page outside 1 to `pages_` would be logged as given.
  void setCurrentPage(int page) override { current_ = page; }
  bool preview() const override { return preview_; }
  void setPreview(bool preview) override { preview_ = preview; }
  int zoom() const override { return zoom_; }
  void setZoom(int zoom) override { zoom_ = zoom; }
  const document::FormSetting& formSetting() const override { return setting; }
  std::string dataPath() const override { return "/data/URIAGE.TXT"; }
  void drawCurrentPage(render::Surface& surface) override {
    // Noted before drawing, with the values in force at this moment.
    drawn.push_back({current_, zoom_, preview_});
    render::FontSpec font;
    font.face = "\x82\x6c\x82\x72 \x96\xbe\x92\xa9";  // ＭＳ 明朝
    font.height = 15;
    font.width = 8;
    surface.selectFont(font);
    // "頁" then the number: Japanese text must survive into the output.
    surface.textOut(100, -100, "\x95\xc5" + std::to_string(current_));
  }

  struct Draw {
    int page, zoom;
    bool preview;
    friend bool operator==(const Draw&, const Draw&) = default;
  };
  // Public, so a test can fill it in before the job reads it through formSetting().
  document::FormSetting setting;
  std::vector<Draw> drawn;
  int pages_;
  // The state before a job: page 1, in preview, at zoom 75. Tests can compare against it
  // afterwards.
  int current_ = 1;
  bool preview_ = true;
  int zoom_ = 75;
};

}  // namespace tabulon::testing
