// The drawing surface on a PDF page: the page's content stream with
// compact operators (a text object per run of characters with explicit
// glyph advances, rectangles as rectangles), fonts from render/fonts/
// sized exactly like the painter surface's, and every run of characters
// marked with the text it stands for, so that the PDF reads back as the
// data was written whatever the spacing, enlargement or rotation.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "render/fonts/scaled_face.h"
#include "render/pdf/embedded_fonts.h"
#include "render/pdf/page_content.h"
#include "render/surface.h"

namespace tabulon::render::pdf {

// Makes the off-screen image surfaces barcodes draw symbols on.
using ImageSurfaceFactory = std::function<std::unique_ptr<ImageSurface>(int width, int height)>;

class PdfSurface final : public Surface {
 public:
  PdfSurface(EmbeddedFonts& fonts, const PageFrame& frame, ImageSurfaceFactory images);
  ~PdfSurface() override;
  PdfSurface(const PdfSurface&) = delete;
  PdfSurface& operator=(const PdfSurface&) = delete;

  // Ends the page and has the document's fonts give its glyphs their
  // codes, in the order the page drew them; pages numbered in page order
  // make the same file whatever thread drew each. Quick, unlike finish().
  void numberGlyphs();
  // Ends the page (numbering its glyphs if not done): the content stream
  // compressed and its resources.
  PageContent finish();

  void selectFont(const FontSpec& font) override;
  FontSpec currentFont() const override { return fontSpec_; }
  TextMetrics textMetrics() override;
  Size measureText(std::string_view text) override;
  void setTextAlign(unsigned align) override { textAlign_ = align; }
  unsigned textAlign() const override { return textAlign_; }
  void setTextColor(Color color) override { textColor_ = color; }
  Color textColor() const override { return textColor_; }
  void setBackgroundMode(BackgroundMode mode) override { backgroundMode_ = mode; }
  BackgroundMode backgroundMode() const override { return backgroundMode_; }
  void setBackgroundColor(Color color) override { backgroundColor_ = color; }
  void textOut(int x, int y, std::string_view text) override;
  int drawText(std::string_view text, Rect& rect, unsigned format) override;
  void endTextRun() override { closeSpan(); }
  void imageText(const RectF& box, std::string_view text) override;

  void setPen(const Pen& pen) override { pen_ = pen; }
  void setBrush(const Brush& brush) override { brush_ = brush; }
  void moveTo(int x, int y) override { position_ = {x, y}; }
  void lineTo(int x, int y) override;
  void rectangle(const Rect& r) override;
  void ellipse(const Rect& r) override;
  void roundRect(const Rect& r, int cornerWidth, int cornerHeight) override;
  void arc(const Rect& r, Point start, Point end) override;
  void pie(const Rect& r, Point start, Point end) override;
  void fillRect(const Rect& r, const Brush& brush, RasterOp op = RasterOp::Copy) override;
  bool fillRectF(const RectF& r, const Brush& brush, RasterOp op = RasterOp::Copy) override;
  void stretchBitmap(const Rect& dest, const Bitmap& bitmap, RasterOp op = RasterOp::Copy) override;
  bool rectVisible(const Rect& r) const override;
  bool isVector() const override { return true; }
  double pixelsPerUnit() const override;
  std::unique_ptr<ImageSurface> createImageSurface(int width, int height) override;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  void closeSpan();

  FontSpec fontSpec_;
  unsigned textAlign_ = kAlignLeft | kAlignTop;
  Color textColor_ = Color::black();
  Color backgroundColor_ = Color::white();
  BackgroundMode backgroundMode_ = BackgroundMode::Transparent;
  Pen pen_;
  Brush brush_;
  Point position_;
};

}  // namespace tabulon::render::pdf
