/*
 * Draws text, shapes and bitmaps through a QPainter, turning surface units with y upward into
 * device pixels. Short plain strings and, on vector devices, solid rectangles are collected and
 * drawn in batches; other drawing first flushes what is pending, so the order on the page is kept.
 * Text runs under a scaled and perhaps rotated transform, shapes under the painter's initial one,
 * and transformed_ records which is set. Raster devices get true AND operations, while vector
 * devices get an approximation. QtImageSurface supplies an image and painter of its own.
 */
#include "render/qt/painter_surface.h"

#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "document/default_font.h"
#include "render/qt/cp932_text.h"
#include "render/qt/shading_patterns.h"
#include "render/text_placement.h"

namespace tabulon::render {
namespace {

// Larger bitmaps are refused, while larger image surfaces are cut down to this edge.
constexpr int kMaxImageEdge = 20000;

QColor toQColor(Color c) { return QColor(c.r, c.g, c.b); }

bool isNearWhite(QRgb p) { return qRed(p) >= 250 && qGreen(p) >= 250 && qBlue(p) >= 250; }

// A copy of the bitmap as an opaque Qt image, or a null image when the
// bitmap is malformed.
QImage toQImage(const Bitmap& bitmap) {
  // The edges are bounded before the pixel count is multiplied out. Rows are packed without
  // padding, and surplus pixels are ignored.
  if (bitmap.width <= 0 || bitmap.height <= 0 || bitmap.width > kMaxImageEdge ||
      bitmap.height > kMaxImageEdge ||
      bitmap.pixels.size() < static_cast<size_t>(bitmap.width) * static_cast<size_t>(bitmap.height)) {
    return {};
  }
  QImage image(bitmap.width, bitmap.height, QImage::Format_RGB32);
  if (image.isNull()) return {};
  for (int y = 0; y < bitmap.height; ++y) {
    auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
    const uint32_t* src = bitmap.pixels.data() + static_cast<size_t>(y) * bitmap.width;
    // Format_RGB32 expects the top byte to be 0xFF, whatever the source holds there.
    for (int x = 0; x < bitmap.width; ++x) row[x] = src[x] | 0xFF000000u;
  }
  return image;
}

// Shrinks an image keeping dark pixels: each target pixel takes the
// darkest value, per channel, of the source pixels it covers (the effect
// of AND-ing them), so thin black lines and narrow bars survive.
QImage shrinkKeepingDark(const QImage& source, int width, int height) {
  // Never enlarges: a side asked to be longer than the source keeps the source's length.
  width = std::clamp(width, 1, source.width());
  height = std::clamp(height, 1, source.height());
  QImage out(width, height, QImage::Format_RGB32);
  for (int ty = 0; ty < height; ++ty) {
    // Neighbouring bands meet without gaps, so no source row is missed. Ten rows shrunk to four
    // are read as 0-1, 2-4, 5-6 and 7-9.
    const int y0 = static_cast<int>(static_cast<int64_t>(ty) * source.height() / height);
    const int y1 = std::max(y0 + 1, static_cast<int>(static_cast<int64_t>(ty + 1) * source.height() / height));
    auto* dst = reinterpret_cast<QRgb*>(out.scanLine(ty));
    for (int tx = 0; tx < width; ++tx) {
      const int x0 = static_cast<int>(static_cast<int64_t>(tx) * source.width() / width);
      const int x1 = std::max(x0 + 1, static_cast<int>(static_cast<int64_t>(tx + 1) * source.width() / width));
      int r = 255, g = 255, b = 255;
      for (int y = y0; y < y1; ++y) {
        const auto* src = reinterpret_cast<const QRgb*>(source.constScanLine(y));
        for (int x = x0; x < x1; ++x) {
          r = std::min(r, qRed(src[x]));
          g = std::min(g, qGreen(src[x]));
          b = std::min(b, qBlue(src[x]));
        }
      }
      dst[tx] = qRgb(r, g, b);
    }
  }
  return out;
}

// The image with white made transparent: AND with a black-on-white image
// on a device that has no raster operations.
QImage darkPixelsOnly(const QImage& source) {
  QImage out = source.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < out.height(); ++y) {
    auto* row = reinterpret_cast<QRgb*>(out.scanLine(y));
    for (int x = 0; x < out.width(); ++x) {
      // Zero is fully transparent, so what lies below shows through. The other pixels stay opaque
      // and cover it, where a real AND would mix.
      if (isNearWhite(row[x])) row[x] = 0;
    }
  }
  return out;
}

// Converts a radial point's direction (device pixels, y down) to Qt's arc
// angle on the ellipse of `rect`, in degrees counter-clockwise as seen.
double arcAngle(const QRectF& rect, QPointF radial) {
  const QPointF c = rect.center();
  const double dx = radial.x() - c.x();
  const double dy = c.y() - radial.y();
  const double rx = rect.width() / 2.0;
  const double ry = rect.height() / 2.0;
  // Dividing by the radii gives the angle on the circle the ellipse is stretched from. In a 200 by
  // 100 box, a point 100 right and 50 up of the centre gives 45 degrees, not 26.6. A flat box
  // takes the plain angle to avoid dividing by zero.
  double t = (rx > 0 && ry > 0) ? std::atan2(dy / ry, dx / rx) : std::atan2(dy, dx);
  return t * 180.0 / std::numbers::pi;
}

// Start angle and counter-clockwise sweep (0 < sweep <= 360) of the arc
// from one radial point to another; equal points give the whole ellipse.
struct ArcSpan {
  double start;
  double sweep;
};
ArcSpan arcSpan(const QRectF& rect, QPointF from, QPointF to) {
  const double start = arcAngle(rect, from);
  // From 90 to 0 degrees the difference is -90, which becomes a sweep of 270.
  double sweep = arcAngle(rect, to) - start;
  while (sweep <= 0) sweep += 360.0;
  return {start, sweep};
}

// Centre wins when both centre and right are set.
Qt::Alignment horizontalAlignment(unsigned format) {
  if (format & kFormatCenter) return Qt::AlignHCenter;
  if (format & kFormatRight) return Qt::AlignRight;
  return Qt::AlignLeft;
}

}  // namespace

// The painter is borrowed and must outlive this surface. Its transform at this moment becomes
// base_, under which everything is drawn. ppu_ takes surface units to device pixels: 300 dpi gives
// 3, and a dpi of zero or less gives 1.
template <class Base>
PainterSurfaceImpl<Base>::PainterSurfaceImpl(QPainter& painter, const DeviceGeometry& geometry)
    : painter_(&painter), geometry_(geometry), ppu_(geometry.dpi > 0 ? geometry.dpi / 100.0 : 1.0),
      base_(painter.transform()) {
  fontSpec_.face = std::string(document::kDefaultFontName);
  fontSpec_.height = 15;
}

// Draws what is still collected. If the painter was ended earlier, that is lost.
template <class Base>
PainterSurfaceImpl<Base>::~PainterSurfaceImpl() {
  if (painter_->isActive()) useDeviceTransform();
}

// With the origin at (50, 800) and ppu_ 3, the point (10, 20) lands at (80, 740).
template <class Base>
QPointF PainterSurfaceImpl<Base>::toDevice(double x, double y) const {
  return {geometry_.originPx.x() + x * ppu_, geometry_.originPx.y() - y * ppu_};
}

// Normalised, so the corners may come in either order.
template <class Base>
QRectF PainterSurfaceImpl<Base>::toDevice(const Rect& r) const {
  return QRectF(toDevice(r.left, r.top), toDevice(r.right, r.bottom)).normalized();
}

// Built on first use after selectFont drops it. appendToRun and useTextTransform read font_
// directly, so their callers must have called this first.
template <class Base>
const ScaledFont& PainterSurfaceImpl<Base>::font() {
  if (!font_) font_ = scaledFont(fontSpec_, ppu_);
  return *font_;
}

// Returns true when the fill is dealt with, either collected or without effect, and false when the
// caller must draw it as a path. AND with a colour other than white is collected like a copy.
template <class Base>
bool PainterSurfaceImpl<Base>::appendFill(const QRectF& device, const Brush& brush, RasterOp op) {
  if (!geometry_.vector || brush.style != Brush::Style::Solid) return false;
  // Nothing to draw; AND with white leaves the page as it is.
  if (device.isEmpty() || (op == RasterOp::And && brush.color == Color::white())) return true;
  // Text collected earlier must be drawn first, or it would end up on top of this fill. Together
  // with the flush in appendToRun, this keeps fills_ and run_ from both being filled at once.
  if (!run_.glyphs.isEmpty()) flushText();
  if (!fills_.rects.isEmpty() && !(fills_.color == brush.color)) flushFills();
  fills_.color = brush.color;
  fills_.rects.append(device);
  return true;
}

// The rectangles are in device pixels, so a transform left over from text is undone first. That is
// done here and not through useDeviceTransform, which would come back here by way of flushText.
template <class Base>
void PainterSurfaceImpl<Base>::flushFills() {
  if (fills_.rects.isEmpty()) return;
  if (transformed_) {
    painter_->setTransform(base_);
    transformed_ = false;
  }
  painter_->setPen(Qt::NoPen);
  painter_->setBrush(toQColor(fills_.color));
  painter_->drawRects(fills_.rects.constData(), static_cast<int>(fills_.rects.size()));
  painter_->setBrush(Qt::NoBrush);
  fills_.rects.clear();
}

// Flushes both batches, fills first. The font, colour and transform of the run are kept, so more
// characters can join without setting them up again.
template <class Base>
void PainterSurfaceImpl<Base>::flushText() {
  flushFills();
  if (run_.glyphs.isEmpty()) return;
  QGlyphRun glyphs;
  glyphs.setRawFont(run_.font->raw);
  glyphs.setGlyphIndexes(run_.glyphs);
  glyphs.setPositions(run_.positions);
  // The left factor applies first: font frame to device pixels, then base_.
  painter_->setTransform(run_.transform * base_);
  transformed_ = true;
  painter_->setPen(toQColor(run_.color));
  painter_->drawGlyphRun(QPointF(0, 0), glyphs);
  run_.glyphs.clear();
  run_.positions.clear();
}

// Collects a short string into the current run, or returns false for textOut to draw it in full.
// The reasons for refusing are tested before anything is flushed or changed, so a refusal leaves
// the batches as they were.
template <class Base>
bool PainterSurfaceImpl<Base>::appendToRun(QPointF device, double dx, double baseline, const QString& text) {
  const ScaledFont& f = *font_;
  // Synthetic bold and slant, and decorations, need the full text path.
  if (backgroundMode_ != BackgroundMode::Transparent || fontSpec_.weight >= 600 || fontSpec_.italic ||
      fontSpec_.underline || fontSpec_.strikeOut || !f.raw.isValid())
    return false;
  quint32 glyphs[8];
  const qsizetype count = text.size();
  if (count > 8) return false;
  for (qsizetype i = 0; i < count; ++i) {
    // Glyphs are looked up by single UTF-16 units, which a surrogate pair does not fit.
    if (text[i].isSurrogate()) return false;
    glyphs[i] = f.glyph(text[i].unicode());
    if (glyphs[i] == 0) return false;  // another face must supply it
  }
  flushFills();
  // A run has one font and one colour, and its length is bounded: at 8192 glyphs the next string
  // starts another.
  if (run_.font != font_ || !(run_.color == textColor_) || run_.glyphs.size() >= 8192) {
    flushText();
    run_.font = font_;
    run_.color = textColor_;
    QTransform t;
    // Escapement is in tenths of a degree counter-clockwise, while QTransform turns clockwise with
    // y down: 900 becomes rotate(-90).
    if (fontSpec_.escapement % 3600 != 0) t.rotate(-fontSpec_.escapement / 10.0);
    t.scale(f.sx, f.sy);
    run_.transform = t;
    run_.inverse = t.inverted();
  }
  // The run's transform has no translation, so strings at different points can share it; the point
  // is mapped back into the font's frame instead. With a scale of 0.5 and no rotation, device
  // (100, 40) becomes (200, 80), and a baseline of 12 puts the glyph at (200, 92), drawn at (100,
  // 46).
  QPointF at = run_.inverse.map(device) + QPointF(dx, baseline);
  for (qsizetype i = 0; i < count; ++i) {
    run_.glyphs.append(glyphs[i]);
    run_.positions.append(at);
    at.rx() += f.metrics.horizontalAdvance(text[i]);
  }
  return true;
}

// Leaves nothing pending and base_ set, as drawing in device pixels needs. The flush comes first
// because drawing a run sets the text transform again.
template <class Base>
void PainterSurfaceImpl<Base>::useDeviceTransform() {
  flushText();
  if (transformed_) {
    painter_->setTransform(base_);
    transformed_ = false;
  }
}

// Points are scaled first, then rotated, then moved to origin. Callers flush before this, since
// pending batches have transforms of their own.
template <class Base>
void PainterSurfaceImpl<Base>::useTextTransform(QPointF origin, int escapement) {
  QTransform t;
  t.translate(origin.x(), origin.y());
  if (escapement % 3600 != 0) t.rotate(-escapement / 10.0);
  t.scale(font_->sx, font_->sy);
  painter_->setTransform(t * base_);
  transformed_ = true;
}

// Pending text needs no flush here, as the run holds its own font.
template <class Base>
void PainterSurfaceImpl<Base>::selectFont(const FontSpec& fontRequest) {
  if (fontRequest == fontSpec_ && font_) return;
  fontSpec_ = fontRequest;
  font_.reset();
}

template <class Base>
TextMetrics PainterSurfaceImpl<Base>::textMetrics() {
  const ScaledFont& f = font();
  TextMetrics m;
  m.height = static_cast<int>(std::lround(f.cellHeight() / ppu_));
  m.ascent = static_cast<int>(std::lround(f.ascent / ppu_));
  // Taken from the rounded values so that ascent and descent add up to height. With 12.6 and 2.8
  // in a cell of 15.4 the result is 13 + 2 = 15; rounding 2.8 by itself would give 16 in all.
  m.descent = m.height - m.ascent;
  m.averageWidth = static_cast<int>(std::lround(f.averageWidth / ppu_));
  m.maxWidth = static_cast<int>(std::lround(f.maxWidth / ppu_));
  return m;
}

template <class Base>
Size PainterSurfaceImpl<Base>::measureText(std::string_view text) {
  const ScaledFont& f = font();
  const QString s = decodeCp932(text);
  return {static_cast<int>(std::lround(f.advance(s) / ppu_)),
          static_cast<int>(std::lround(f.cellHeight() / ppu_))};
}

template <class Base>
void PainterSurfaceImpl<Base>::textOut(int x, int y, std::string_view text) {
  if (text.empty()) return;
  const ScaledFont& f = font();
  const QString s = decodeCp932(text);
  const QFontMetricsF& m = f.metrics;

  // Position in the font's own (unscaled) frame relative to the point.
  const double advance = s.size() == 1 ? m.horizontalAdvance(s.front()) : m.horizontalAdvance(s);
  // dx and baseline are unscaled font units; the run's or the text transform's scale turns them
  // into pixels.
  const auto [dx, baseline] = textPlacement(textAlign_, advance, m.ascent(), m.descent());

  if (appendToRun(toDevice(x, y), dx, baseline, s)) return;
  // The painter is used directly from here on, so earlier batches have to be on the page already.
  flushText();
  useTextTransform(toDevice(x, y), fontSpec_.escapement);
  // Filled under the text transform, so the background turns with rotated text.
  if (backgroundMode_ == BackgroundMode::Opaque) {
    painter_->fillRect(QRectF(dx, baseline - m.ascent(), advance, m.ascent() + m.descent()),
                       toQColor(backgroundColor_));
  }
  // Sets the font only when it differs from the one last set here.
  if (fontOnPainter_ != font_.get()) {
    painter_->setFont(f.font);
    fontOnPainter_ = font_.get();
  }
  painter_->setPen(toQColor(textColor_));
  painter_->drawText(QPointF(dx, baseline), s);
}

// Returns the text height in surface units. With kFormatCalcRect it only resizes rect and draws
// nothing. The escapement of the font is not applied.
template <class Base>
int PainterSurfaceImpl<Base>::drawText(std::string_view text, Rect& rect, unsigned format) {
  const ScaledFont& f = font();
  QString s = decodeCp932(text);
  const QRectF box = toDevice(rect);

  int flags = static_cast<int>(horizontalAlignment(format));
  // Vertical alignment counts for single lines only; other text starts at the top.
  if (format & kFormatSingleLine) {
    flags |= Qt::TextSingleLine;
    if (format & kFormatVCenter) {
      flags |= Qt::AlignVCenter;
    } else if (format & kFormatBottom) {
      flags |= Qt::AlignBottom;
    } else {
      flags |= Qt::AlignTop;
    }
  } else {
    flags |= Qt::AlignTop;
  }
  if (format & kFormatWordBreak) flags |= Qt::TextWordWrap;
  if (format & kFormatExpandTabs) flags |= Qt::TextExpandTabs;
  if (format & kFormatNoClip) flags |= Qt::TextDontClip;
  if (!(format & kFormatNoPrefix)) flags |= Qt::TextShowMnemonic;

  // Lay out in the font's unscaled frame, then scale into device pixels.
  const QRectF local(0, 0, box.width() / f.sx, box.height() / f.sy);
  const QRectF bounds = f.metrics.boundingRect(local, flags, s);
  const double heightPx = bounds.height() * f.sy;

  if (format & kFormatCalcRect) {
    const int width = static_cast<int>(std::lround(bounds.width() * f.sx / ppu_));
    const int height = static_cast<int>(std::lround(heightPx / ppu_));
    // The rectangle grows away from its top in the direction it already had: top 100, bottom 0 and
    // a height of 30 give bottom 70. Equal edges count as y upward.
    const bool upward = rect.top >= rect.bottom;
    rect.right = rect.left + width;
    rect.bottom = upward ? rect.top - height : rect.top + height;
    return height;
  }

  flushText();
  useTextTransform(box.topLeft(), 0);
  if (backgroundMode_ == BackgroundMode::Opaque) {
    // The background stays within the rectangle even if kFormatNoClip lets the text run out of it.
    painter_->fillRect(bounds.intersected(local), toQColor(backgroundColor_));
  }
  if (fontOnPainter_ != font_.get()) {
    painter_->setFont(f.font);
    fontOnPainter_ = font_.get();
  }
  painter_->setPen(toQColor(textColor_));
  painter_->drawText(local, flags, s);
  return static_cast<int>(std::lround(heightPx / ppu_));
}

template <class Base>
QPen PainterSurfaceImpl<Base>::qtPen() const {
  if (pen_.style == Pen::Style::Null) return QPen(Qt::NoPen);
  QPen pen(toQColor(pen_.color));
  pen.setWidthF(pen_.width > 0 ? pen_.width * ppu_ : 0.0);  // 0: one device pixel
  pen.setCapStyle(Qt::RoundCap);
  pen.setJoinStyle(Qt::RoundJoin);
  return pen;
}

template <class Base>
void PainterSurfaceImpl<Base>::lineTo(int x, int y) {
  const QPointF from = toDevice(position_.x, position_.y);
  const QPointF to = toDevice(x, y);
  // The position moves even with a null pen, which draws nothing.
  position_ = {x, y};
  if (pen_.style == Pen::Style::Null) return;
  useDeviceTransform();
  painter_->setPen(qtPen());
  painter_->drawLine(from, to);
}

// Fills a path in device pixels. Each change of composition mode is undone after its fill, because
// other drawing relies on plain painting.
template <class Base>
void PainterSurfaceImpl<Base>::fillPath(const QPainterPath& path, const Brush& brush, RasterOp op) {
  if (brush.style == Brush::Style::Null) return;
  useDeviceTransform();
  const bool raster = !geometry_.vector;
  if (brush.style == Brush::Style::Solid) {
    if (op == RasterOp::And) {
      if (!raster) {
        // Without raster operations AND is approximated: white changes nothing and is skipped, and
        // other colours simply cover.
        if (brush.color == Color::white()) return;
      } else {
        painter_->setCompositionMode(QPainter::RasterOp_SourceAndDestination);
      }
    }
    painter_->fillPath(path, toQColor(brush.color));
    painter_->setCompositionMode(QPainter::CompositionMode_SourceOver);
    return;
  }

  const QBitmap dots = shadingDots(brush.pattern);
  // Without dots nothing is drawn, not even the background.
  if (dots.isNull()) return;
  // The background of an opaque pattern; AND with white leaves the
  // destination as it is.
  if (op == RasterOp::Copy) {
    painter_->fillPath(path, toQColor(brush.background));
  } else if (!(brush.background == Color::white())) {
    if (raster) painter_->setCompositionMode(QPainter::RasterOp_SourceAndDestination);
    painter_->fillPath(path, toQColor(brush.background));
    painter_->setCompositionMode(QPainter::CompositionMode_SourceOver);
  }
  // Painting with a bitmap brush colours only its set dots, so the background laid down above
  // shows between them.
  QBrush pattern(toQColor(brush.color), dots);
  const double cell = shadingCellPixels(ppu_);
  pattern.setTransform(QTransform::fromScale(cell, cell));
  // The pattern is anchored to the page origin rather than to the shape, so the dots of adjoining
  // fills line up.
  painter_->setBrushOrigin(geometry_.originPx);
  painter_->fillPath(path, pattern);
}

// The fill comes first so that the outline lies on top. Open paths are stroked only.
template <class Base>
void PainterSurfaceImpl<Base>::strokeAndFill(const QPainterPath& path, bool closed) {
  if (closed) fillPath(path, brush_, RasterOp::Copy);
  if (pen_.style == Pen::Style::Null) return;
  useDeviceTransform();
  painter_->strokePath(path, qtPen());
}

template <class Base>
void PainterSurfaceImpl<Base>::rectangle(const Rect& r) {
  QPainterPath path;
  path.addRect(toDevice(r));
  strokeAndFill(path, true);
}

template <class Base>
void PainterSurfaceImpl<Base>::ellipse(const Rect& r) {
  QPainterPath path;
  path.addEllipse(toDevice(r));
  strokeAndFill(path, true);
}

template <class Base>
void PainterSurfaceImpl<Base>::roundRect(const Rect& r, int cornerWidth, int cornerHeight) {
  const QRectF box = toDevice(r);
  // The corner size is a full width, so it is halved, and it is capped at half the box: 20 units
  // at ppu_ 3 make a radius of 30 pixels, but 20 in a box 40 pixels wide.
  const double rx = std::min(std::abs(cornerWidth) * ppu_ / 2.0, box.width() / 2.0);
  const double ry = std::min(std::abs(cornerHeight) * ppu_ / 2.0, box.height() / 2.0);
  QPainterPath path;
  path.addRoundedRect(box, rx, ry);
  strokeAndFill(path, true);
}

// start and end only give directions from the centre and need not lie on the ellipse. The arc runs
// counter-clockwise between them.
template <class Base>
void PainterSurfaceImpl<Base>::arc(const Rect& r, Point start, Point end) {
  const QRectF box = toDevice(r);
  const ArcSpan span = arcSpan(box, toDevice(start.x, start.y), toDevice(end.x, end.y));
  QPainterPath path;
  path.arcMoveTo(box, span.start);
  path.arcTo(box, span.start, span.sweep);
  strokeAndFill(path, false);
}

template <class Base>
void PainterSurfaceImpl<Base>::pie(const Rect& r, Point start, Point end) {
  const QRectF box = toDevice(r);
  const ArcSpan span = arcSpan(box, toDevice(start.x, start.y), toDevice(end.x, end.y));
  QPainterPath path;
  path.moveTo(box.center());
  // arcTo joins the centre to the start of the arc with a line; closing the path adds the other
  // side.
  path.arcTo(box, span.start, span.sweep);
  path.closeSubpath();
  strokeAndFill(path, true);
}

template <class Base>
void PainterSurfaceImpl<Base>::fillRect(const Rect& r, const Brush& brush, RasterOp op) {
  if (appendFill(toDevice(r), brush, op)) return;
  QPainterPath path;
  path.addRect(toDevice(r));
  fillPath(path, brush, op);
}

// True means the surface accepts fractional rectangles, not that something was drawn.
template <class Base>
bool PainterSurfaceImpl<Base>::fillRectF(const RectF& r, const Brush& brush, RasterOp op) {
  const QRectF device = QRectF(toDevice(r.left, r.top), toDevice(r.right, r.bottom)).normalized();
  if (appendFill(device, brush, op)) return true;
  QPainterPath path;
  path.addRect(device);
  fillPath(path, brush, op);
  return true;
}

// Malformed bitmaps and empty targets return before anything is flushed. Swapped corners do not
// mirror the image, as toDevice normalises them.
template <class Base>
void PainterSurfaceImpl<Base>::stretchBitmap(const Rect& dest, const Bitmap& bitmap, RasterOp op) {
  QImage image = toQImage(bitmap);
  if (image.isNull()) return;
  const QRectF target = toDevice(dest);
  if (target.width() <= 0 || target.height() <= 0) return;
  useDeviceTransform();
  // Bitmaps are drawn without smoothing, like a device stretching with
  // black-on-white: on raster devices a shrunk bitmap keeps its dark pixels.
  painter_->setRenderHint(QPainter::SmoothPixmapTransform, false);
  if (!geometry_.vector) {
    // Measured through the painter's transform, which may scale further, to get the real size in
    // pixels. useDeviceTransform has to run before this, or a text transform would be measured.
    const QRectF onDevice = painter_->transform().mapRect(target);
    const int w = static_cast<int>(std::ceil(onDevice.width()));
    const int h = static_cast<int>(std::ceil(onDevice.height()));
    // One shorter side is enough; the clamp in shrinkKeepingDark leaves the other at its source
    // length.
    if (w < image.width() || h < image.height()) image = shrinkKeepingDark(image, w, h);
    if (op == RasterOp::And) painter_->setCompositionMode(QPainter::RasterOp_SourceAndDestination);
  } else if (op == RasterOp::And) {
    image = darkPixelsOnly(image);
  }
  painter_->drawImage(target, image);
  painter_->setCompositionMode(QPainter::CompositionMode_SourceOver);
}

template <class Base>
bool PainterSurfaceImpl<Base>::rectVisible(const Rect& r) const {
  const QRectF& area = geometry_.visiblePx;
  // An empty area means no limit. Otherwise touching edges count as visible, and pen width is not
  // considered.
  if (area.isEmpty()) return true;
  const QRectF box = toDevice(r);
  return box.left() <= area.right() && box.right() >= area.left() && box.top() <= area.bottom() &&
         box.bottom() >= area.top();
}

template <class Base>
std::unique_ptr<ImageSurface> PainterSurfaceImpl<Base>::createImageSurface(int width, int height) {
  // At 100 dpi one surface unit is one pixel.
  return std::make_unique<QtImageSurface>(width, height, 100.0);
}

// The member templates are defined in this file, so a further base class needs a line here to
// link.
template class PainterSurfaceImpl<Surface>;
template class PainterSurfaceImpl<ImageSurface>;

namespace detail {
// Sizes below 1 become 1, as a painter cannot begin on an empty image. The fill is needed because
// a new QImage holds undefined pixels.
OwnedImage::OwnedImage(int width, int height)
    : image(std::clamp(width, 1, kMaxImageEdge), std::clamp(height, 1, kMaxImageEdge), QImage::Format_RGB32) {
  image.fill(Qt::white);
  painter.begin(&image);
}
}  // namespace detail

// OwnedImage must be constructed first: its painter's transform is read and its clamped size used.
// With the origin at the top left and y upward, visible points have y of zero or less: at 100 dpi
// (10, -20) is pixel (10, 20).
QtImageSurface::QtImageSurface(int width, int height, double dpi)
    : OwnedImage(width, height),
      PainterSurfaceImpl<ImageSurface>(
          OwnedImage::painter,
          DeviceGeometry{dpi, QPointF(0, 0), QRectF(0, 0, OwnedImage::image.width(), OwnedImage::image.height()),
                         false}) {}

// Flushes so that the image is complete. Later drawing may stay collected until the next flush.
const QImage& QtImageSurface::qimage() {
  useDeviceTransform();
  return OwnedImage::image;
}

// Returns a packed copy with the top byte of each pixel set to 0xFF, independent of later drawing.
Bitmap QtImageSurface::image() const {
  // Collected characters belong to the image.
  const_cast<QtImageSurface*>(this)->useDeviceTransform();
  const QImage& source = OwnedImage::image;
  Bitmap bitmap;
  bitmap.width = source.width();
  bitmap.height = source.height();
  bitmap.pixels.resize(static_cast<size_t>(bitmap.width) * bitmap.height);
  for (int y = 0; y < bitmap.height; ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(source.constScanLine(y));
    for (int x = 0; x < bitmap.width; ++x) {
      bitmap.pixels[static_cast<size_t>(y) * bitmap.width + x] = row[x] | 0xFF000000u;
    }
  }
  return bitmap;
}

}  // namespace tabulon::render
