// The scrolling page view of a document window: one page of the document
// at the document's zoom, drawn by the page renderer on a QPainter surface
// exactly as printing draws it, with the measuring grid behind or in front
// and the crosshair of coordinate extraction.
#pragma once

#include <QAbstractScrollArea>
#include <memory>

#include "document/document_observer.h"
#include "document/tabulon_doc.h"
#include "ui/coordinate_pick.h"

class QPainter;

namespace tabulon::ui {

class PageView : public QAbstractScrollArea, public document::DocumentObserver {
  Q_OBJECT
 public:
  explicit PageView(std::shared_ptr<document::CTabulonDoc> doc, QWidget* parent = nullptr);
  ~PageView() override;

  document::CTabulonDoc& document() const { return *doc_; }

  // Screen pixels per inch: 1/100 inch of the page at 100 % is this / 100
  // pixels.
  double pixelsPerInch() const;
  // Pixels of `units` hundredths of an inch at the screen's resolution.
  int unitsToPixels(long long units) const;
  // The pixel, counted from the page origin, in which the page shows what
  // lies `units` from its origin (as the drawing surface maps it).
  int pagePixelOf(long long units) const;
  // The page (its printable area) at the current zoom, in pixels.
  QSize pageSizePixels() const;
  QPoint scrollPosition() const;
  // Scrolls to the top-left corner of the page.
  void scrollToOrigin();
  // One page up, down, left or right (the arrow-key commands).
  void scrollPage(int commandId);
  // Sets the scroll range from the page size and zoom.
  void updateScrollRange();

  bool gridInFront() const { return gridInFront_; }
  void setGridInFront(bool inFront);

  // Coordinate extraction: the crosshair follows the pointer until a left
  // click inside the view picks the point or a right click gives up.
  void startCoordinatePick();
  bool crosshairActive() const { return crosshair_; }
  // The pointer's last position in viewport pixels while the crosshair
  // follows it; (-1, -1) when none is drawn.
  QPoint crosshairPosition() const { return crosshairPos_; }
  // What a click at viewport position `pos` picks in the ruler units.
  PickedPoint pointAt(QPoint pos) const;

  // Paints what the view shows in `area` (viewport pixels): the page,
  // the grid and the crosshair. The paint handler and the benchmarks use it.
  void paintContents(QPainter& painter, const QRect& area);

 signals:
  // After every paint and scroll, so the rulers follow.
  void painted();
  void scrolled();
  // A left click in crosshair mode picked this point.
  void pointPicked(tabulon::ui::PickedPoint point);
  // The document was read again or its zoom changed: the frame sets its
  // size limit again (and maximises after a reload).
  void layoutChanged(bool reloaded);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

  void documentLoaded(document::CTabulonDoc&) override;
  void documentReloaded(document::CTabulonDoc&) override;
  void pageRewritten(document::CTabulonDoc&, int page) override;
  void currentPageChanged(document::CTabulonDoc&, int page) override;
  void zoomChanged(document::CTabulonDoc&, int zoom) override;
  void viewSettingsChanged(document::CTabulonDoc&) override;
  void coordinatesChanged(document::CTabulonDoc&) override;

 private:
  void moveCrosshair(QPoint pos);
  void endCrosshair();
  void updateCrosshairLines(QPoint pos);
  void redraw();
  bool pageNeedsCompletion() const;
  void completeCurrentPage();

  std::shared_ptr<document::CTabulonDoc> doc_;
  document::ViewSettings shownSettings_;  // as last drawn
  bool painting_ = false;
  bool completionQueued_ = false;
  bool gridInFront_ = false;
  bool crosshair_ = false;
  QPoint crosshairPos_{-1, -1};
};

}  // namespace tabulon::ui
