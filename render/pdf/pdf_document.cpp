/*
 * Turns finished pages into PDF objects and ties them together in a page tree. addPage writes the
 * images and patterns a page needs, then its content, then the page object that refers to them,
 * while finish adds what depends on the whole document. Images and patterns are remembered across
 * pages so that repeated ones share one object. Pages appear in the order addPage is called, and
 * finish has to come after the last of them.
 */
#include "render/pdf/pdf_document.h"

#include <cmath>
#include <tuple>

#include "render/fonts/utf32.h"
#include "render/shading.h"

namespace tabulon::render::pdf {
namespace {

constexpr double kPointsPerUnit = 0.72;
// 0.72 / 3 = 0.24 points, so the 8-dot cell repeats every 1.92 points.
constexpr double kShadingDotPoints = kPointsPerUnit / 3.0;  // 1/300 inch

std::string ref(int object) { return std::to_string(object) + " 0 R"; }

}  // namespace

// Both numbers are taken before any page exists, since each page names the page tree as its parent
// long before finish writes it.
PdfDocument::PdfDocument(ByteSink& sink, std::string title) : writer_(sink), title_(std::move(title)) {
  catalogue_ = writer_.reserve();
  pageTree_ = writer_.reserve();
}

// Only the key is compared, so two different images under one key would both show the first. The
// mask is written as a complete object before the image that refers to it; 0 can mean no mask
// because object numbers start at 1.
int PdfDocument::imageObject(const ImageObject& image) {
  if (auto it = images_.find(image.key); it != images_.end()) return it->second;
  const std::string size = "/Width " + std::to_string(image.width) + " /Height " + std::to_string(image.height) +
                           " /BitsPerComponent 8";
  int mask = 0;
  if (!image.mask.empty()) {
    mask = writer_.reserve();
    writer_.stream(mask, "/Type /XObject /Subtype /Image /ColorSpace /DeviceGray " + size, image.mask, true);
  }
  const int object = writer_.reserve();
  std::string dictionary = "/Type /XObject /Subtype /Image /ColorSpace " +
                           std::string(image.gray ? "/DeviceGray " : "/DeviceRGB ") + size;
  if (mask) dictionary += " /SMask " + ref(mask);
  writer_.stream(object, dictionary, image.pixels, true);
  images_.emplace(image.key, object);
  return object;
}

int PdfDocument::patternObject(const PatternUse& use, const PageFrame& frame) {
  // The origin belongs to the key because it goes into the pattern's matrix: the same dots and
  // colour on a page with other margins need an object of their own.
  const auto key = std::make_tuple(use.density, use.color.r, use.color.g, use.color.b, originXPoints(frame),
                                   originYPoints(frame));
  if (auto it = patterns_.find(key); it != patterns_.end()) return it->second;
  // Rows from the top, as the brush shows them on the page; a 0 bit is a dot.
  std::string cell;
  cell += number(use.color.r / 255.0) + " " + number(use.color.g / 255.0) + " " + number(use.color.b / 255.0) + " rg\n";
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x)
      if (shadingDot(use.density, x, y))
        cell += std::to_string(x) + " " + std::to_string(y) + " 1 1 re\n";
  cell += "f\n";
  const int object = writer_.reserve();
  // Pattern space: one dot per unit, rows downward, anchored at the
  // printable area's corner like the painter surface's brush origin.
  const std::string matrix = "[" + number(kShadingDotPoints, 4) + " 0 0 " + number(-kShadingDotPoints, 4) + " " +
                             number(originXPoints(frame)) + " " + number(originYPoints(frame)) + "]";
  writer_.stream(object,
                 "/Type /Pattern /PatternType 1 /PaintType 1 /TilingType 1 /BBox [0 0 8 8] /XStep 8 /YStep 8 "
                 "/Resources << >> /Matrix " + matrix,
                 cell);
  patterns_.emplace(key, object);
  return object;
}

// The resources are gathered first, as looking up an image or pattern may write a whole object,
// which must not land inside another. Images and patterns are named by their position in the
// page's lists, fonts by their document number, matching the names used in the content.
bool PdfDocument::addPage(const PageContent& page) {
  std::string resources = "<< ";
  if (!page.fonts.empty()) {
    resources += "/Font << ";
    for (const int index : page.fonts) resources += "/F" + std::to_string(index) + " " + ref(fonts_.objectNumber(index, writer_)) + " ";
    resources += ">> ";
  }
  if (!page.images.empty()) {
    resources += "/XObject << ";
    for (size_t i = 0; i < page.images.size(); ++i)
      resources += "/I" + std::to_string(i) + " " + ref(imageObject(*page.images[i])) + " ";
    resources += ">> ";
  }
  if (!page.patterns.empty()) {
    resources += "/Pattern << ";
    for (size_t i = 0; i < page.patterns.size(); ++i)
      resources += "/P" + std::to_string(i) + " " + ref(patternObject(page.patterns[i], page.frame)) + " ";
    resources += ">> ";
  }
  resources += ">>";

  const int content = writer_.reserve();
  // PdfSurface::finish has already deflated the content, so it must not be compressed again.
  writer_.stream(content, "", page.content, true);
  const int object = writer_.reserve();
  writer_.object(object, "<< /Type /Page /Parent " + ref(pageTree_) + " /MediaBox [0 0 " +
                             number(paperWidthPoints(page.frame), 0) + " " + number(paperHeightPoints(page.frame), 0) +
                             "] /Resources " +
                             resources + " /Contents " + ref(content) + " >>");
  pages_.push_back(object);
  return writer_.ok();
}

// Fonts wait until here because later pages can still add glyphs to them. The page tree needs the
// number of every page, and the catalogue and information dictionary are handed to the writer for
// the trailer.
bool PdfDocument::finish() {
  fonts_.write(writer_);
  std::string kids;
  for (const int page : pages_) kids += ref(page) + " ";
  writer_.object(pageTree_, "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pages_.size()) + " >>");
  writer_.object(catalogue_, "<< /Type /Catalog /Pages " + ref(pageTree_) + " >>");
  const int info = writer_.reserve();
  writer_.object(info, "<< /Title " + textString(fonts::utf8ToUtf32(title_)) + " /Creator (Tabulon) /Producer (Tabulon) >>");
  return writer_.finish(catalogue_, info);
}

}  // namespace tabulon::render::pdf
