// The drawing surface on a QPainter: one implementation for every target
// (image, PDF, printer, screen).
#pragma once

#include <QGlyphRun>
#include <QImage>
#include <QPainter>
#include <QPointF>
#include <QRectF>
#include <QTransform>

#include <memory>

#include "render/qt/scaled_font.h"
#include "render/surface.h"

namespace tabulon::render {

// Where logical units land on the painter's device.
struct DeviceGeometry {
  double dpi = 300;        // device pixels per inch
  QPointF originPx;        // device position of logical (0, 0): the printable area's top-left
  QRectF visiblePx;        // device area being drawn (for rectVisible); empty = unbounded
  bool vector = false;     // PDF or printer: resolution-independent output
};

// Implementation shared by the plain surface and the image surface.
template <class Base>
class PainterSurfaceImpl : public Base {
 public:
  PainterSurfaceImpl(QPainter& painter, const DeviceGeometry& geometry);
  // Leaves the painter with the transform it had when the surface was made.
  ~PainterSurfaceImpl() override;
  PainterSurfaceImpl(const PainterSurfaceImpl&) = delete;
  PainterSurfaceImpl& operator=(const PainterSurfaceImpl&) = delete;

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
  // Keeps the fractional edges on every device; always true.
  bool fillRectF(const RectF& r, const Brush& brush, RasterOp op = RasterOp::Copy) override;
  void stretchBitmap(const Rect& dest, const Bitmap& bitmap, RasterOp op = RasterOp::Copy) override;
  bool rectVisible(const Rect& r) const override;
  bool isVector() const override { return geometry_.vector; }
  double pixelsPerUnit() const override { return ppu_; }
  std::unique_ptr<ImageSurface> createImageSurface(int width, int height) override;

 protected:
  QPainter& painter() { return *painter_; }
  // Draws what is pending and puts the painter back to device space.
  void useDeviceTransform();

 private:
  QPointF toDevice(double x, double y) const;
  QRectF toDevice(const Rect& r) const;
  const ScaledFont& font();
  void useTextTransform(QPointF origin, int escapement);
  // Characters drawn one call at a time are collected into one glyph run
  // per font and colour, and drawn when anything else is drawn; on PDF
  // this makes one text object of a line instead of one per character.
  bool appendToRun(QPointF device, double dx, double baseline, const QString& text);
  // Draws the collected characters and rectangles.
  void flushText();
  // Solid fills in a row on a vector device are collected the same way
  // and drawn as one set of rectangles: a barcode becomes one path
  // instead of one filled path, with its colour set, per module.
  bool appendFill(const QRectF& device, const Brush& brush, RasterOp op);
  void flushFills();
  QPen qtPen() const;
  // Paints `path` (device pixels) with a brush, honouring opaque patterns
  // and the raster operation.
  void fillPath(const QPainterPath& path, const Brush& brush, RasterOp op);
  void strokeAndFill(const QPainterPath& path, bool closed);

  QPainter* painter_;
  DeviceGeometry geometry_;
  double ppu_;
  QTransform base_;           // the painter's transform when the surface was made
  bool transformed_ = false;  // a text transform is set on the painter
  const ScaledFont* fontOnPainter_ = nullptr;
  struct PendingRun {
    std::shared_ptr<const ScaledFont> font;
    Color color;
    QTransform transform;  // font frame to device, without translation
    QTransform inverse;
    QList<quint32> glyphs;
    QList<QPointF> positions;
  };
  PendingRun run_;
  struct PendingFills {
    Color color;
    QList<QRectF> rects;  // device pixels
  };
  PendingFills fills_;
  FontSpec fontSpec_;
  std::shared_ptr<const ScaledFont> font_;
  unsigned textAlign_ = kAlignLeft | kAlignTop;
  Color textColor_ = Color::black();
  Color backgroundColor_ = Color::white();
  BackgroundMode backgroundMode_ = BackgroundMode::Transparent;
  Pen pen_;
  Brush brush_;
  Point position_;
};

// A surface drawing on a painter that the caller has begun on a device.
class PainterSurface final : public PainterSurfaceImpl<Surface> {
 public:
  PainterSurface(QPainter& painter, const DeviceGeometry& geometry)
      : PainterSurfaceImpl<Surface>(painter, geometry) {}
};

namespace detail {
struct OwnedImage {
  OwnedImage(int width, int height);
  QImage image;
  QPainter painter;
};
}  // namespace detail

// An off-screen raster surface that owns its image.
class QtImageSurface final : private detail::OwnedImage, public PainterSurfaceImpl<ImageSurface> {
 public:
  // An image of width x height pixels, cleared to white, at `dpi` with the
  // logical origin at its top-left corner. Sizes are clamped to 1..20000.
  QtImageSurface(int width, int height, double dpi);
  Bitmap image() const override;
  // The pixels drawn so far (characters still collected are drawn first).
  const QImage& qimage();
};

}  // namespace tabulon::render
