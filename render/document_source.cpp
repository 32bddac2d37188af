/*
 * Lets the page renderer read and rewrite a print document through the PageSource interface,
 * creating the document's font and bitmap caches on first request so that later draws reuse them.
 */
#include "render/document_source.h"

namespace tabulon::render {

FontCache& documentFontCache(document::CTabulonDoc& doc) {
  if (auto* cache = dynamic_cast<FontCache*>(doc.fontCache())) return *cache;
  auto made = std::make_unique<FontCache>();
  FontCache& ref = *made;
  // The reference is taken before the move because `made` is null afterwards; the cache itself
  // stays where it is, now owned by the document.
  doc.setFontCache(std::move(made));
  return ref;
}

BitmapCache& documentBitmapCache(document::CTabulonDoc& doc) {
  if (auto* cache = dynamic_cast<BitmapCache*>(doc.bitmapCache())) return *cache;
  auto made = std::make_unique<BitmapCache>();
  BitmapCache& ref = *made;
  doc.setBitmapCache(std::move(made));
  return ref;
}

std::vector<std::string> DocumentPageSource::pageLines(int page) const {
  // Pages count from 1, so page 0 or a page past the end gives no lines.
  if (page < 1 || page > doc_.pageCount()) return {};
  return doc_.page(page).copyLines();
}

void DocumentPageSource::replacePageLines(int page, const std::vector<std::string>& lines) {
  doc_.rewritePage(page, lines);
}

ControlCodeMatch DocumentPageSource::matchControlCode(std::string_view afterEsc) const {
  document::ControlMatch m;
  ControlCodeMatch out;
  out.entry = doc_.controlTable().firstMatch(afterEsc, &m);
  if (out.entry < 0) return out;
  out.used = m.used;
  out.args = m.args;
  return out;
}

void drawDocumentPage(Surface& surface, document::CTabulonDoc& doc, int page, const DrawOptions& options) {
  DocumentPageSource source(doc);
  drawPage(surface, source, page, options);
}

}  // namespace tabulon::render
