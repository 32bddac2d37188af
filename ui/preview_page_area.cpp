/*
 * Lays out one or two sheets of paper in a widget and draws document pages on them. scaleFor()
 * picks the scale from the widget size or the zoom step, and contentSize() and paperRect() derive
 * sizes and positions from it, so layout and painting agree. paintEvent() fills the background and
 * the sheets, then leaves the page itself to paintPreviewPage(), which renderPage() also uses on
 * an image. The document is held by reference and must outlive the painting.
 */
#include "ui/preview_page_area.h"

#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

#include "document/tabulon_doc.h"
#include "render/document_source.h"
#include "render/qt/painter_surface.h"

namespace tabulon::ui {
namespace {

constexpr double kMargin = 16;  // pixels around and between the pages
const QColor kBackground(128, 128, 128);

}  // namespace

void paintPreviewPage(QPainter& painter, document::CTabulonDoc& doc, const platform::PageGeometry& paper, int page,
                      QPointF paperTopLeft, double pixelsPerUnit, const QRectF& visible) {
  const QRectF paperRect(paperTopLeft, QSizeF(paper.paperWidth * pixelsPerUnit, paper.paperHeight * pixelsPerUnit));
  painter.save();
  painter.setClipRect(paperRect);
  painter.setRenderHint(QPainter::TextAntialiasing, true);
  // Page coordinates start at the printable area, not the paper edge: a printableLeft of 25 at
  // 0.96 pixels per unit moves the origin 24 pixels right.
  const QPointF origin = paperTopLeft + QPointF(paper.printableLeft * pixelsPerUnit, paper.printableTop * pixelsPerUnit);
  {
    render::PainterSurface surface(painter,
                                   render::DeviceGeometry{pixelsPerUnit * 100, origin, visible & paperRect, false});
    render::DrawOptions options;
    options.kind = render::SurfaceKind::Preview;
    // The magnification is already in pixelsPerUnit, so the document's own zoom plays no part.
    options.zoom = 100;
    render::drawDocumentPage(surface, doc, page, options);
  }
  painter.restore();
}

PreviewPageArea::PreviewPageArea(document::CTabulonDoc& doc, const platform::PageGeometry& paper, QWidget* parent)
    : QWidget(parent), doc_(doc), paper_(paper), pages_(PreviewPages::of(doc.pageCount())) {
  setObjectName(QStringLiteral("PreviewPageArea"));
  // Qt then erases nothing beforehand, so paintEvent() has to fill the whole exposed rectangle.
  setAttribute(Qt::WA_OpaquePaintEvent);
  // scaleFor() divides by both sizes, so neither may be 0.
  paper_.paperWidth = std::max(1, paper_.paperWidth);
  paper_.paperHeight = std::max(1, paper_.paperHeight);
}

void PreviewPageArea::showPages(const PreviewPages& pages) {
  pages_ = pages;
  // Zoomed in, the page keeps its size and the scroll area scrolls it.
  const QSizeF content = contentSize(scaleFor(size()));
  setMinimumSize(pages_.zoomed() ? content.toSize() : QSize(0, 0));
  repaint();
}

QSizeF PreviewPageArea::contentSize(double scale) const {
  const int columns = pages_.shownColumns();
  return QSizeF(paper_.paperWidth * scale * columns + kMargin * (columns + 1), paper_.paperHeight * scale + 2 * kMargin);
}

double PreviewPageArea::scaleFor(QSize size) const {
  // At 96 dpi, step 1 gives 0.96 pixels per unit and step 2 gives 1.92, whatever the size.
  if (pages_.zoomed()) return logicalDpiX() / 100.0 * pages_.zoomStep;
  // The whole page (or both) fits.
  const int columns = pages_.shownColumns();
  const double byWidth = (size.width() - kMargin * (columns + 1)) / (paper_.paperWidth * columns);
  // One page of 827 x 1169 units in 1000 x 800 pixels allows 1.17 by width but 0.66 by height, so
  // height decides.
  const double byHeight = (size.height() - 2 * kMargin) / paper_.paperHeight;
  // A widget smaller than its margins gives a negative quotient; the floor keeps the scale
  // positive.
  return std::max(0.01, std::min(byWidth, byHeight));
}

QRectF PreviewPageArea::paperRect(int column) const {
  const double scale = scaleFor(size());
  const QSizeF paper(paper_.paperWidth * scale, paper_.paperHeight * scale);
  const QSizeF content = contentSize(scale);
  // Centred in the area when it is larger than the pages.
  const double left = std::max(0.0, (width() - content.width()) / 2);
  const double top = std::max(0.0, (height() - content.height()) / 2);
  return QRectF(QPointF(left + kMargin + column * (paper.width() + kMargin), top + kMargin), paper);
}

QSize PreviewPageArea::sizeHint() const { return contentSize(logicalDpiX() / 100.0).toSize(); }

void PreviewPageArea::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  painter.fillRect(event->rect(), kBackground);
  const double scale = scaleFor(size());
  for (int column = 0; column < pages_.shownColumns(); ++column) {
    const int page = pages_.page + column;
    // With no pages, page is 0 and only the background is painted.
    if (page < 1 || page > pages_.pageCount) break;
    const QRectF paper = paperRect(column);
    if (!paper.intersects(event->rect())) continue;
    painter.fillRect(paper.translated(3, 3), Qt::black);  // shadow
    painter.fillRect(paper, Qt::white);
    paintPreviewPage(painter, doc_, paper_, page, paper.topLeft(), scale, QRectF(event->rect()));
  }
}

QImage PreviewPageArea::renderPage(document::CTabulonDoc& doc, const platform::PageGeometry& paper, int page,
                                   double pixelsPerUnit) {
  QImage image(static_cast<int>(std::lround(paper.paperWidth * pixelsPerUnit)),
               static_cast<int>(std::lround(paper.paperHeight * pixelsPerUnit)), QImage::Format_RGB32);
  // A new QImage has undefined contents, and paintPreviewPage() does not fill the paper.
  image.fill(Qt::white);
  QPainter painter(&image);
  paintPreviewPage(painter, doc, paper, page, QPointF(0, 0), pixelsPerUnit, QRectF(image.rect()));
  return image;
}

}  // namespace tabulon::ui
