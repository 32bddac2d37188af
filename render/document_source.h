// Drawing the pages of a print document: the document as the renderer's
// page source, and the render caches it keeps.
#pragma once

#include "document/tabulon_doc.h"
#include "render/bitmap_cache.h"
#include "render/font_cache.h"
#include "render/page_renderer.h"
#include "render/page_source.h"

namespace tabulon::render {

// The document's font and bitmap caches; made and handed to the document
// on first use, emptied with its contents.
FontCache& documentFontCache(document::CTabulonDoc& doc);
BitmapCache& documentBitmapCache(document::CTabulonDoc& doc);

class DocumentPageSource : public PageSource {
 public:
  explicit DocumentPageSource(document::CTabulonDoc& doc) : doc_(doc) {}

  int pageCount() const override { return doc_.pageCount(); }
  std::vector<std::string> pageLines(int page) const override;
  void replacePageLines(int page, const std::vector<std::string>& lines) override;
  bool completionMark(int page) const override { return doc_.completionMark(page) != 0; }
  void setCompletionMark(int page) override { doc_.setCompletionMark(page, 1); }
  const document::FormSetting& formSetting() const override { return doc_.formSetting(); }
  std::string settingName() const override { return doc_.settingName(); }
  unsigned char escByte() const override { return doc_.escByte(); }
  unsigned char extByte() const override { return doc_.extByte(); }
  ControlCodeMatch matchControlCode(std::string_view afterEsc) const override;
  bool ntFamily() const override { return doc_.ntFamily(); }
  bool reverseRotation() const override { return doc_.reverseRotation(); }
  std::string resolveFile(std::string_view cp932Name) const override { return doc_.resolveFile(cp932Name); }
  FontCache& fontCache() override { return documentFontCache(doc_); }
  BitmapCache& bitmapCache() override { return documentBitmapCache(doc_); }
  document::ProgressReporter* progress() override { return doc_.environment().progress; }

 private:
  document::CTabulonDoc& doc_;
};

// Draws page `page` of the document at options.zoom. The document's
// current page and zoom are neither read nor changed.
void drawDocumentPage(Surface& surface, document::CTabulonDoc& doc, int page, const DrawOptions& options = {});

}  // namespace tabulon::render
