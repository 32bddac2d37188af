#include "ui/document_window.h"

#include <QPaintEvent>
#include <QPainter>

#include "document/tabulon_doc.h"
#include "render/document_source.h"
#include "render/qt/painter_surface.h"

namespace tabulon::ui {

DocumentWindow::DocumentWindow(document::CTabulonDoc& doc, QWidget* parent) : QWidget(parent), doc_(doc) {
  setAttribute(Qt::WA_OpaquePaintEvent);
}

bool DocumentWindow::onCommand(int) { return false; }
bool DocumentWindow::onUpdateCommand(int, CommandState&) { return false; }

QSize DocumentWindow::sizeHint() const { return {640, 480}; }

void DocumentWindow::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  painter.fillRect(event->rect(), Qt::white);
  if (doc_.pageCount() == 0) return;
  render::DeviceGeometry geometry;
  geometry.dpi = logicalDpiX();
  geometry.visiblePx = event->rect();
  render::PainterSurface surface(painter, geometry);
  render::DrawOptions options;
  options.zoom = doc_.zoom();
  render::drawDocumentPage(surface, doc_, doc_.currentPage(), options);
}

}  // namespace tabulon::ui
