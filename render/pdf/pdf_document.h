// A PDF file written page by page: each page's content and resources as
// they come (in page order), the fonts, patterns and page tree at the end.
#pragma once

#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "render/pdf/embedded_fonts.h"
#include "render/pdf/page_content.h"
#include "render/pdf/pdf_objects.h"

namespace tabulon::render::pdf {

class PdfDocument {
 public:
  // `title` is UTF-8, for the document information.
  PdfDocument(ByteSink& sink, std::string title);

  // The fonts every page of this document draws with.
  EmbeddedFonts& fonts() { return fonts_; }
  // Appends a page. False once a write failed.
  bool addPage(const PageContent& page);
  int pageCount() const { return static_cast<int>(pages_.size()); }
  // Writes what remains; false when any write failed.
  bool finish();

 private:
  int imageObject(const ImageObject& image);
  int patternObject(const PatternUse& use, const PageFrame& frame);

  ObjectWriter writer_;
  std::string title_;
  EmbeddedFonts fonts_;
  int catalogue_ = 0;
  int pageTree_ = 0;
  std::vector<int> pages_;
  std::map<uint64_t, int> images_;
  std::map<std::tuple<int, uint8_t, uint8_t, uint8_t, double, double>, int> patterns_;
};

}  // namespace tabulon::render::pdf
