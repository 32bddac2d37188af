// The page area of a print preview: the pages on their paper, drawn by
// the page renderer as the printer prints them, one or two side by side,
// whole or zoomed in.
#pragma once

#include <QImage>
#include <QWidget>

#include "platform/printer_catalogue.h"
#include "ui/preview_pages.h"

namespace tabulon::document {
class CTabulonDoc;
}

namespace tabulon::ui {

class PreviewPageArea : public QWidget {
  Q_OBJECT

 public:
  // `paper` is the printer's page: paper size and printable area.
  PreviewPageArea(document::CTabulonDoc& doc, const platform::PageGeometry& paper, QWidget* parent = nullptr);

  // Shows these pages; repaints at once.
  void showPages(const PreviewPages& pages);
  const PreviewPages& pages() const { return pages_; }

  // Device pixels per 1/100 inch of the page at the current zoom, for a
  // widget of the given size.
  double scaleFor(QSize size) const;
  // The paper of the n-th page shown (0 or 1), in widget pixels.
  QRectF paperRect(int column) const;

  // One page as this area paints it, on white paper of `pixelsPerUnit`
  // pixels per 1/100 inch (tests compare it with the printed page).
  static QImage renderPage(document::CTabulonDoc& doc, const platform::PageGeometry& paper, int page,
                           double pixelsPerUnit);

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QSizeF contentSize(double scale) const;

  document::CTabulonDoc& doc_;
  platform::PageGeometry paper_;
  PreviewPages pages_;
};

// Draws page `page` of the document as a preview page on `painter`, whose
// paper's top-left corner is at `paperTopLeft` with `pixelsPerUnit`
// pixels per 1/100 inch.
void paintPreviewPage(QPainter& painter, document::CTabulonDoc& doc, const platform::PageGeometry& paper, int page,
                      QPointF paperTopLeft, double pixelsPerUnit, const QRectF& visible);

}  // namespace tabulon::ui
