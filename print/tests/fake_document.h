// A document for print-job tests: pages that draw their own number.
#pragma once

#include <string>
#include <vector>

#include "print/print_job.h"

namespace tabulon::testing {

class FakeDocument : public print::PrintableDocument {
 public:
  explicit FakeDocument(int pages) : pages_(pages) {}
  int pageCount() const override { return pages_; }
  bool preview() const override { return preview_; }
  void setPreview(bool preview) override { preview_ = preview; }
  const document::FormSetting& formSetting() const override { return setting; }
  std::string dataPath() const override { return "/data/URIAGE.TXT"; }
  void drawPage(render::Surface& surface, int page) override {
    drawn.push_back({page, preview_});
    render::FontSpec font;
    font.face = "\x82\x6c\x82\x72 \x96\xbe\x92\xa9";  // ＭＳ 明朝
    font.height = 15;
    font.width = 8;
    surface.selectFont(font);
    // "頁" then the number: Japanese text must survive into the output.
    surface.textOut(100, -100, "\x95\xc5" + std::to_string(page));
  }

  struct Draw {
    int page;
    bool preview;
    friend bool operator==(const Draw&, const Draw&) = default;
  };
  document::FormSetting setting;
  std::vector<Draw> drawn;
  int pages_;
  bool preview_ = true;
};

}  // namespace tabulon::testing
