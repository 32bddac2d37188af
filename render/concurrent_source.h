// A page source for drawing pages of one document on several threads at
// once. What changes the document (ruled-line completion writing a page
// and its mark) and what reads the pages goes through one lock that all
// threads share; each thread's source has render caches of its own.
#pragma once

#include <mutex>

#include "render/bitmap_cache.h"
#include "render/font_cache.h"
#include "render/page_source.h"

namespace tabulon::render {

class ConcurrentPageSource final : public PageSource {
 public:
  // `shared` must outlive this source; `lock` guards it for every thread.
  ConcurrentPageSource(PageSource& shared, std::mutex& lock) : shared_(shared), lock_(lock) {}

  int pageCount() const override { return shared_.pageCount(); }
  std::vector<std::string> pageLines(int page) const override;
  void replacePageLines(int page, const std::vector<std::string>& lines) override;
  bool completionMark(int page) const override;
  void setCompletionMark(int page) override;
  const document::FormSetting& formSetting() const override { return shared_.formSetting(); }
  std::string settingName() const override { return shared_.settingName(); }
  unsigned char escByte() const override { return shared_.escByte(); }
  unsigned char extByte() const override { return shared_.extByte(); }
  ControlCodeMatch matchControlCode(std::string_view afterEsc) const override {
    return shared_.matchControlCode(afterEsc);
  }
  bool ntFamily() const override { return shared_.ntFamily(); }
  bool reverseRotation() const override { return shared_.reverseRotation(); }
  std::string resolveFile(std::string_view cp932Name) const override;
  FontCache& fontCache() override { return fonts_; }
  BitmapCache& bitmapCache() override { return bitmaps_; }
  // Progress goes to the user interface; drawing threads report none.
  document::ProgressReporter* progress() override { return nullptr; }

 private:
  PageSource& shared_;
  std::mutex& lock_;
  FontCache fonts_;
  BitmapCache bitmaps_;
};

}  // namespace tabulon::render
