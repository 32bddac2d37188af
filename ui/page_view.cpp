/*
 * Shows the document's current page in a scrollable viewport, with an optional grid and a
 * crosshair for picking coordinates. The view observes the document: a change there updates the
 * scroll range where the size may differ, schedules a repaint and is passed on through signals.
 * Painting draws everything afresh from the document and the scroll position. A page whose ruled
 * lines still need completing is painted blank first, completed from the event loop and then
 * drawn.
 */
#include "ui/page_view.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>
#include <cmath>

#include "document/ruled_line.h"
#include "render/document_source.h"
#include "render/qt/painter_surface.h"
#include "ui/command_ids.h"
#include "ui/command_keys.h"
#include "ui/page_grid.h"

namespace tabulon::ui {

namespace {

// Combined by XOR with what is on the screen: over white it gives red (255, 0, 0), over black it
// stays cyan.
const QColor kCrosshairColor(0, 255, 255);

}  // namespace

PageView::PageView(std::shared_ptr<document::CTabulonDoc> doc, QWidget* parent)
    : QAbstractScrollArea(parent), doc_(std::move(doc)), shownSettings_(doc_->viewSettings()) {
  // paintEvent() fills its whole area with white first, so Qt need not erase the background.
  viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
  viewport()->setMouseTracking(true);
  setFocusPolicy(Qt::StrongFocus);
  setFrameShape(QFrame::NoFrame);
  doc_->addObserver(this);
  updateScrollRange();
}

// The view holds a share of the document, which may outlive it, so it must take itself off the
// observer list.
PageView::~PageView() { doc_->removeObserver(this); }

double PageView::pixelsPerInch() const { return logicalDpiX(); }

// Units are hundredths of an inch, rounded to the nearest pixel: 827 units at 96 pixels per inch
// are 793.92, so 794.
int PageView::unitsToPixels(long long units) const {
  return static_cast<int>(std::lround(static_cast<double>(units) * pixelsPerInch() / 100.0));
}

// Rounds down where unitsToPixels() rounds to nearest: the same 827 units give 793 here.
int PageView::pagePixelOf(long long units) const {
  return static_cast<int>(std::floor(static_cast<double>(units) * (pixelsPerInch() / 100.0)));
}

QSize PageView::pageSizePixels() const {
  const document::PageSize page = doc_->pageSize();
  const long long zoom = doc_->zoom();
  // Zoom is applied before the conversion: 1000 units at 150 % are 1500, which make 1440 pixels at
  // 96 per inch.
  return {unitsToPixels(page.width * zoom / 100), unitsToPixels(page.height * zoom / 100)};
}

QPoint PageView::scrollPosition() const { return {horizontalScrollBar()->value(), verticalScrollBar()->value()}; }

void PageView::updateScrollRange() {
  // The inset counts once per direction, for the gap left of and above the page.
  const QSize content = pageSizePixels() + QSize(kPageInsetPx, kPageInsetPx);
  const QSize area = viewport()->size();
  QScrollBar* h = horizontalScrollBar();
  QScrollBar* v = verticalScrollBar();
  // A page that fits gets the range 0 to 0. With 1000 pixels of content in a 600 pixel view the
  // range is 0 to 400, a page step 600 and a single step 60.
  h->setRange(0, std::max(0, content.width() - area.width()));
  v->setRange(0, std::max(0, content.height() - area.height()));
  h->setPageStep(std::max(1, area.width()));
  v->setPageStep(std::max(1, area.height()));
  h->setSingleStep(std::max(1, area.width() / 10));
  v->setSingleStep(std::max(1, area.height() / 10));
}

void PageView::scrollToOrigin() {
  horizontalScrollBar()->setValue(0);
  verticalScrollBar()->setValue(0);
}

void PageView::scrollPage(int commandId) {
  QScrollBar* bar = nullptr;
  QAbstractSlider::SliderAction action = QAbstractSlider::SliderNoAction;
  switch (commandId) {
    case kCmdScrollPageUp: bar = verticalScrollBar(); action = QAbstractSlider::SliderPageStepSub; break;
    case kCmdScrollPageDown: bar = verticalScrollBar(); action = QAbstractSlider::SliderPageStepAdd; break;
    case kCmdScrollPageLeft: bar = horizontalScrollBar(); action = QAbstractSlider::SliderPageStepSub; break;
    case kCmdScrollPageRight: bar = horizontalScrollBar(); action = QAbstractSlider::SliderPageStepAdd; break;
    default: return;
  }
  // The crosshair stays where the pointer is; the page moves under it.
  bar->triggerAction(action);
}

void PageView::setGridInFront(bool inFront) {
  if (gridInFront_ == inFront) return;
  gridInFront_ = inFront;
  if (doc_->viewSettings().gridShown) redraw();
}

// Only schedules a paint, so several calls in a row can end in a single one.
void PageView::redraw() {
  viewport()->update();
}

void PageView::paintContents(QPainter& painter, const QRect& area) {
  painter.fillRect(area, Qt::white);
  const QPoint scroll = scrollPosition();
  render::DeviceGeometry geometry;
  geometry.dpi = pixelsPerInch();
  // At scroll position 0 the page's corner lies one inset inside the viewport; scrolling moves it
  // left and up.
  geometry.originPx = QPointF(kPageInsetPx - scroll.x(), kPageInsetPx - scroll.y());
  geometry.visiblePx = area;
  {
    // Lives in a block of its own, so the surface is gone before the crosshair uses the same
    // painter.
    render::PainterSurface surface(painter, geometry);
    const int zoom = doc_->zoom();
    const bool grid = doc_->viewSettings().gridShown;
    if (grid && !gridInFront_) drawGrid(surface, *doc_, zoom);
    render::DrawOptions options;
    options.kind = render::SurfaceKind::Screen;
    options.zoom = zoom;
    render::drawDocumentPage(surface, *doc_, doc_->currentPage(), options);
    if (grid && gridInFront_) drawGrid(surface, *doc_, zoom);
  }
  if (crosshair_) {
    // Inverted lines: drawn twice they leave the screen as it was. Each
    // line is drawn while its own coordinate lies inside the view.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    painter.setPen(QPen(kCrosshairColor, 0));
    const QRect client = viewport()->rect();
    // With the view's own top as y, this tests the x coordinate alone; the second test does the
    // same for y.
    if (client.contains(crosshairPos_.x(), client.top()))
      painter.drawLine(crosshairPos_.x(), client.top(), crosshairPos_.x(), client.bottom());
    if (client.contains(client.left(), crosshairPos_.y()))
      painter.drawLine(client.left(), crosshairPos_.y(), client.right(), crosshairPos_.y());
    painter.restore();
  }
}

bool PageView::pageNeedsCompletion() const {
  const int page = doc_->currentPage();
  // The range check comes before completionMark(), so the mark is asked for existing pages only.
  return doc_->formSetting().LineConnect != 0 && page >= 1 && page <= doc_->pageCount() &&
         doc_->completionMark(page) == 0;
}

void PageView::completeCurrentPage() {
  // Cleared before the check, so a later paint can queue the next completion even when this call
  // returns early.
  completionQueued_ = false;
  // Checked again because the current page or the form may have changed since the paint that
  // queued this call.
  if (!pageNeedsCompletion()) return;
  const int page = doc_->currentPage();
  // Marked before the work starts: a paint that arrives during the completion then draws the page
  // instead of queueing it again.
  doc_->setCompletionMark(page, 1);
  document::completeRuledLines(*doc_, page, true);  // tells this view to redraw
}

void PageView::paintEvent(QPaintEvent* event) {
  if (pageNeedsCompletion()) {
    // Ruled lines are completed outside the paint: their progress display
    // repaints the status bar at once, which must not happen while this
    // window is being painted.
    QPainter(viewport()).fillRect(event->rect(), Qt::white);
    // Several paints may come before the timer fires; the flag lets them share one call.
    if (!completionQueued_) {
      completionQueued_ = true;
      QTimer::singleShot(0, this, &PageView::completeCurrentPage);
    }
    return;
  }
  QPainter painter(viewport());
  // Tells pageRewritten() that a rewrite reported now comes from within this paint and needs no
  // further one.
  painting_ = true;
  paintContents(painter, event->rect());
  painting_ = false;
  // Closed before the signal, so receivers run with no painter active on the viewport.
  painter.end();
  emit painted();
}

void PageView::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  updateScrollRange();
}

void PageView::scrollContentsBy(int, int) {
  // Repaints the whole viewport instead of shifting its pixels, since the crosshair must stay in
  // place while the page moves.
  redraw();
  emit scrolled();
}

// --- coordinate extraction -------------------------------------------------

void PageView::startCoordinatePick() {
  crosshair_ = true;
  // Outside the view, so neither line is drawn until a pointer position is known.
  crosshairPos_ = {-1, -1};
  viewport()->setCursor(Qt::CrossCursor);
  viewport()->grabMouse(Qt::CrossCursor);
  const QPoint pointer = viewport()->mapFromGlobal(QCursor::pos());
  if (viewport()->rect().contains(pointer)) moveCrosshair(pointer);
}

// Marks just the two strips, one pixel wide, that the lines cover, using the same inside tests as
// the painting.
void PageView::updateCrosshairLines(QPoint pos) {
  const QRect client = viewport()->rect();
  if (client.contains(pos.x(), client.top())) viewport()->update(QRect(pos.x(), client.top(), 1, client.height()));
  if (client.contains(client.left(), pos.y())) viewport()->update(QRect(client.left(), pos.y(), client.width(), 1));
}

void PageView::moveCrosshair(QPoint pos) {
  // The old strips need repainting to remove the lines there, the new ones to show them.
  updateCrosshairLines(crosshairPos_);
  crosshairPos_ = pos;
  updateCrosshairLines(crosshairPos_);
}

void PageView::endCrosshair() {
  // Must come before the position is reset, or the old lines would stay on the screen.
  updateCrosshairLines(crosshairPos_);
  crosshair_ = false;
  crosshairPos_ = {-1, -1};
  viewport()->releaseMouse();
  viewport()->unsetCursor();
}

PickedPoint PageView::pointAt(QPoint pos) const {
  const document::FormSetting& form = doc_->formSetting();
  PickContext c;
  // The page is drawn at one resolution for both directions.
  c.ppiX = pixelsPerInch();
  c.ppiY = pixelsPerInch();
  c.zoom = doc_->zoom();
  c.leftMargin = form.LeftMargin;
  c.upMargin = form.UpMargin;
  c.widthIndex = form.columnWidthIndex();
  c.xUnit = doc_->viewSettings().horzRulerUnit;
  c.yUnit = doc_->viewSettings().vertRulerUnit;
  const QPoint scroll = scrollPosition();
  // Adding the scroll position turns a viewport position into one within the scrolled content,
  // inset included: x 120 with the bar at 300 becomes 420.
  return pickPoint({pos.x() + scroll.x(), pos.y() + scroll.y()}, c);
}

void PageView::mouseMoveEvent(QMouseEvent* event) {
  if (!crosshair_) return QAbstractScrollArea::mouseMoveEvent(event);
  // The pointer is grabbed, so it is reported beside the view too; the
  // line whose coordinate still lies inside stays.
  moveCrosshair(event->position().toPoint());
}

void PageView::mousePressEvent(QMouseEvent* event) {
  if (!crosshair_) return QAbstractScrollArea::mousePressEvent(event);
  const QPoint pos = event->position().toPoint();
  if (event->button() == Qt::RightButton) {
    // The right button cancels: the crosshair goes and no point is reported.
    endCrosshair();
  } else if (event->button() == Qt::LeftButton && viewport()->rect().contains(pos)) {
    // Ended before the signal, so the mouse is no longer grabbed when a receiver reacts, for
    // example with a dialog.
    endCrosshair();
    emit pointPicked(pointAt(pos));
  }
  // Left clicks outside the view keep the crosshair.
}

void PageView::keyPressEvent(QKeyEvent* event) {
  // The window's commands take their keys; the scroll area does not see them.
  if (!commandsForKey(*event).empty()) return event->ignore();
  QAbstractScrollArea::keyPressEvent(event);
}

// --- what the document tells -------------------------------------------------

void PageView::documentLoaded(document::CTabulonDoc&) {
  // The new content may have another page size, so the range is set before the repaint. The signal
  // carries true here and false after a mere zoom change.
  updateScrollRange();
  redraw();
  emit layoutChanged(true);
}

void PageView::documentReloaded(document::CTabulonDoc&) {
  updateScrollRange();
  redraw();
  emit layoutChanged(true);
}

void PageView::pageRewritten(document::CTabulonDoc&, int page) {
  // A page completed while this view paints it is drawn complete already.
  if (page == doc_->currentPage() && !painting_) redraw();
}

// The page size belongs to the whole document, so the scroll range stays valid.
void PageView::currentPageChanged(document::CTabulonDoc&, int) { redraw(); }

void PageView::zoomChanged(document::CTabulonDoc&, int) {
  updateScrollRange();
  redraw();
  emit layoutChanged(false);
}

void PageView::viewSettingsChanged(document::CTabulonDoc&) {
  // The grid follows the ruler units; without it only the rulers change.
  const document::ViewSettings& now = doc_->viewSettings();
  // Skipped only when the grid was hidden before and still is; hiding it needs a repaint as well,
  // to remove its lines.
  if (now.gridShown != shownSettings_.gridShown || now.gridShown) redraw();
  shownSettings_ = now;
  emit scrolled();
}

void PageView::coordinatesChanged(document::CTabulonDoc&) { redraw(); }

}  // namespace tabulon::ui
