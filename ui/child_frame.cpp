/*
 * Hosts one document's page view, with a ruler above it and one to its left, inside an MDI sub
 * window. onCommand carries out commands, including those keyPressEvent finds for a key, and
 * changes the document, the view or the window; onUpdateCommand reports whether they are enabled
 * and checked. The rulers repaint when the view signals a paint or a scroll. The window's maximum
 * size depends on the page, the shown rulers and the scroll bars, so it is worked out again when
 * these change. Dialogs run through runDialog_, and a cancelled one changes nothing.
 */
#include "ui/child_frame.h"

#include <QBoxLayout>
#include <QDialog>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStyle>
#include <QTimer>
#include <algorithm>

#include "document/settings_scope.h"
#include "platform/qt/message_box.h"
#include "ui/command_ids.h"
#include "ui/command_keys.h"
#include "ui/coordinate_dialog.h"
#include "ui/number_slider_dialog.h"
#include "ui/page_navigation.h"
#include "ui/page_view.h"
#include "ui/ruler_bar.h"
#include "ui/zoom_steps.h"

namespace tabulon::ui {

namespace {

using document::RulerUnit;

// The largest value a registered coordinate holds in the profile.
constexpr int32_t kMaxCoordinate = 99999;

constexpr const char* kRegistrationFailedMessage = "座標を保存できませんでした。";

// Ties a command to the ruler and unit it selects; onCommand and onUpdateCommand share the table,
// so action and check mark cannot disagree.
struct RulerUnitCommand {
  int id;
  bool horizontal;
  RulerUnit unit;
};
constexpr RulerUnitCommand kRulerUnitCommands[] = {
    {kCmdHorzRulerColumns, true, RulerUnit::Characters}, {kCmdHorzRulerInches, true, RulerUnit::Inches},
    {kCmdHorzRulerMillimetres, true, RulerUnit::Millimetres}, {kCmdVertRulerLines, false, RulerUnit::Characters},
    {kCmdVertRulerInches, false, RulerUnit::Inches},      {kCmdVertRulerMillimetres, false, RulerUnit::Millimetres},
};

const RulerUnitCommand* rulerUnitCommand(int id) {
  for (const RulerUnitCommand& c : kRulerUnitCommands)
    if (c.id == id) return &c;
  return nullptr;
}

bool isScrollCommand(int id) {
  return id == kCmdScrollPageUp || id == kCmdScrollPageDown || id == kCmdScrollPageLeft || id == kCmdScrollPageRight;
}

}  // namespace

// The parameter doc is moved from, so the view is built from doc_. Both rulers take a reference to
// the view, which must therefore be initialised before them.
ChildFrame::ChildFrame(std::shared_ptr<document::CTabulonDoc> doc, QWidget* parent)
    : QWidget(parent),
      doc_(std::move(doc)),
      view_(new PageView(doc_)),
      horzRuler_(new RulerBar(Qt::Horizontal, *view_)),
      vertRuler_(new RulerBar(Qt::Vertical, *view_)),
      runDialog_([](QDialog& dialog) { return dialog.exec(); }) {
  // The vertical ruler sits beside the view, while the horizontal one spans the full width, so its
  // left end lies above the vertical ruler. updateLayout passes that overlap on as the corner
  // width.
  auto* lower = new QHBoxLayout;
  lower->setContentsMargins(0, 0, 0, 0);
  lower->setSpacing(0);
  lower->addWidget(vertRuler_);
  lower->addWidget(view_, 1);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(horzRuler_);
  layout->addLayout(lower, 1);
  setFocusProxy(view_);

  // The rulers follow every paint and scroll of the view.
  connect(view_, &PageView::painted, horzRuler_, qOverload<>(&QWidget::update));
  connect(view_, &PageView::painted, vertRuler_, qOverload<>(&QWidget::update));
  connect(view_, &PageView::scrolled, horzRuler_, qOverload<>(&QWidget::update));
  connect(view_, &PageView::scrolled, vertRuler_, qOverload<>(&QWidget::update));
  connect(view_, &PageView::pointPicked, this, &ChildFrame::registerPoint);
  // Each layout change moves the size limit, but only a reload also resizes the window to fit the
  // page.
  connect(view_, &PageView::layoutChanged, this, [this](bool reloaded) {
    updateSizeLimit();
    if (reloaded) maximise(Qt::Horizontal | Qt::Vertical);
  });
  updateLayout();
}

ChildFrame::~ChildFrame() = default;

// Null while the frame's direct parent is not an MDI sub window; callers have to test for it.
QMdiSubWindow* ChildFrame::subWindow() const { return qobject_cast<QMdiSubWindow*>(parentWidget()); }

// isVisibleTo asks whether the ruler would show along with this frame, so the answer is already
// right in the constructor, before anything is on screen.
void ChildFrame::updateLayout() {
  horzRuler_->setCornerWidth(vertRuler_->isVisibleTo(this) ? vertRuler_->sizeHint().width() : 0);
}

// Visibility has to change first, because both updates below read it.
void ChildFrame::setRulerShown(RulerBar& ruler, bool shown) {
  ruler.setVisible(shown);
  updateLayout();
  updateSizeLimit();
}

// --- sizing ------------------------------------------------------------------

QSize ChildFrame::frameSizeLimit() const {
  // Builds the window size at which the whole page is in view: page and inset, then shown rulers,
  // scroll bars and the sub window's own frame.
  const QSize page = view_->pageSizePixels() + QSize(kPageInsetPx, kPageInsetPx);
  int width = page.width();
  int height = page.height();
  if (vertRuler_->isVisibleTo(this)) width += vertRuler_->sizeHint().width();
  if (horzRuler_->isVisibleTo(this)) height += horzRuler_->sizeHint().height();
  const QSize client = view_->viewport()->size();
  const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
  // A viewport too short for the page needs a vertical scroll bar, which costs width, and the
  // reverse. With a page of 800 x 1000, a viewport of 900 x 600 and 16 pixel bars, the width
  // becomes 816 and the height stays 1000.
  if (client.height() < page.height()) width += scrollBar;
  if (client.width() < page.width()) height += scrollBar;
  QSize limit(width, height);
  // The MDI window's caption and borders around this widget.
  if (QMdiSubWindow* sub = subWindow()) limit += sub->size() - size();
  return limit;
}

void ChildFrame::updateSizeLimit() {
  QMdiSubWindow* sub = subWindow();
  // A maximised window has to fill the MDI area, which may be larger than the page, so it gets no
  // limit.
  if (sub == nullptr || sub->isMaximized()) return;
  sub->setMaximumSize(frameSizeLimit());
}

// Moves the window to the left or top edge and sizes it to the limit or the MDI area, whichever is
// smaller. A limit of 816 gives 816 in an area 1200 wide, but 700 in one 700 wide. A direction not
// asked for keeps its position and size, unless the new maximum cuts it.
void ChildFrame::maximise(Qt::Orientations directions) {
  QMdiSubWindow* sub = subWindow();
  if (sub == nullptr || sub->mdiArea() == nullptr) return;
  // Restored first, so that the geometry and frame margins read below are those of a normal
  // window.
  if (sub->isMaximized() || sub->isMinimized()) sub->showNormal();
  const QSize client = sub->mdiArea()->viewport()->size();
  const QSize limit = frameSizeLimit();
  QRect geometry = sub->geometry();
  if (directions & Qt::Horizontal) {
    geometry.moveLeft(0);
    geometry.setWidth(std::min(limit.width(), client.width()));
  }
  if (directions & Qt::Vertical) {
    geometry.moveTop(0);
    geometry.setHeight(std::min(limit.height(), client.height()));
  }
  // The new maximum goes in before the geometry, since Qt would cut the geometry to the old one.
  sub->setMaximumSize(limit);
  sub->setGeometry(geometry);
}

void ChildFrame::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Show events come again after the window was hidden; the page and grid must not be reset then.
  if (shownOnce_) return;
  shownOnce_ = true;
  // First shown: page 1, grid behind, no crosshair, and as large as the
  // page allows once the main frame has placed the window.
  view_->updateScrollRange();
  doc_->setCurrentPage(1);
  view_->setGridInFront(false);
  // Runs from the event loop after the current event is done; with this as context, the call is
  // dropped if the frame is destroyed first.
  QTimer::singleShot(0, this, [this] { maximise(Qt::Horizontal | Qt::Vertical); });
}

void ChildFrame::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // A new size can make a scroll bar appear or go, which changes the limit.
  updateSizeLimit();
}

// --- commands ----------------------------------------------------------------

bool ChildFrame::onCommand(int id) {
  if (std::optional<int> target = pageCommandTarget(id, doc_->currentPage())) {
    CommandState state;
    // Asks for the same state that onUpdateCommand reports, so a disabled page command moves
    // nothing, yet still counts as handled.
    onUpdateCommand(id, state);
    if (!state.enabled) return true;
    doc_->setCurrentPage(*target);
    view_->scrollToOrigin();
    view_->viewport()->update();
    return true;
  }
  if (const RulerUnitCommand* c = rulerUnitCommand(id)) {
    if (c->horizontal) doc_->setHorzRulerUnit(c->unit);
    else doc_->setVertRulerUnit(c->unit);
    return true;
  }
  if (isScrollCommand(id)) {
    view_->scrollPage(id);
    return true;
  }
  switch (id) {
    case kCmdZoomIn: doc_->setZoom(zoomInFrom(doc_->zoom())); return true;
    case kCmdZoomOut: doc_->setZoom(zoomOutFrom(doc_->zoom())); return true;
    case kCmdZoomDialog: zoomDialog(); return true;
    case kCmdPageSelect:
      // With a single page there is nothing to choose, and the command is still handled.
      if (doc_->pageCount() > 1) pageDialog();
      return true;
    case kCmdGrid: doc_->setGridShown(!doc_->viewSettings().gridShown); return true;
    case kCmdGridBehind:
      // While the grid is hidden the two placement commands do nothing, which matches their
      // disabled state in onUpdateCommand.
      if (doc_->viewSettings().gridShown) view_->setGridInFront(false);
      return true;
    case kCmdGridInFront:
      if (doc_->viewSettings().gridShown) view_->setGridInFront(true);
      return true;
    case kCmdHorzRuler: setRulerShown(*horzRuler_, !horzRuler_->isVisibleTo(this)); return true;
    case kCmdVertRuler: setRulerShown(*vertRuler_, !vertRuler_->isVisibleTo(this)); return true;
    case kCmdMaximiseHorz: maximise(Qt::Horizontal); return true;
    case kCmdMaximiseVert: maximise(Qt::Vertical); return true;
    case kCmdMaximiseBoth: maximise(Qt::Horizontal | Qt::Vertical); return true;
    case kCmdCoordinateMode: view_->startCoordinatePick(); return true;
    default: return false;
  }
}

// Fills in state and returns true for a command of this frame; for any other id it returns false
// and leaves state alone. A command added to onCommand needs an entry here too, or keyPressEvent
// will pass over it.
bool ChildFrame::onUpdateCommand(int id, CommandState& state) {
  const document::ViewSettings& settings = doc_->viewSettings();
  if (isPageMoveCommand(id) || id == kCmdPageSelect) {
    state = pageCommandState(id, doc_->currentPage(), doc_->pageCount());
    return true;
  }
  if (const RulerUnitCommand* c = rulerUnitCommand(id)) {
    state = {true, (c->horizontal ? settings.horzRulerUnit : settings.vertRulerUnit) == c->unit};
    return true;
  }
  if (isScrollCommand(id)) {
    state = {};
    return true;
  }
  switch (id) {
    case kCmdZoomIn:
    case kCmdZoomOut:
    case kCmdZoomDialog:
    case kCmdMaximiseHorz:
    case kCmdMaximiseVert:
    case kCmdMaximiseBoth:
    case kCmdCoordinateMode:
      state = {};
      return true;
    case kCmdGrid: state = {true, settings.gridShown}; return true;
    // With the grid shown, exactly one of the two placement commands is checked; with it hidden,
    // neither is.
    case kCmdGridBehind: state = {settings.gridShown, settings.gridShown && !view_->gridInFront()}; return true;
    case kCmdGridInFront: state = {settings.gridShown, settings.gridShown && view_->gridInFront()}; return true;
    case kCmdHorzRuler: state = {true, horzRuler_->isVisibleTo(this)}; return true;
    case kCmdVertRuler: state = {true, vertRuler_->isVisibleTo(this)}; return true;
    default: return false;
  }
}

// A key may stand for several commands. The first one this frame knows takes the key even when it
// is disabled, so later ones are not tried; if none is known, the base class gets the event.
void ChildFrame::keyPressEvent(QKeyEvent* event) {
  for (const int id : commandsForKey(*event)) {
    CommandState state;
    if (!onUpdateCommand(id, state)) continue;
    if (state.enabled) onCommand(id);
    return event->accept();
  }
  QWidget::keyPressEvent(event);
}

void ChildFrame::zoomDialog() {
  std::unique_ptr<NumberSliderDialog> dialog(NumberSliderDialog::zoomDialog(doc_->zoom(), this));
  if (runDialog_(*dialog) != QDialog::Accepted) return;
  // A zoom outside 25 to 400 % is ignored by the document.
  if (const std::optional<int> zoom = dialog->value()) doc_->setZoom(*zoom);
}

void ChildFrame::pageDialog() {
  std::unique_ptr<NumberSliderDialog> dialog(
      NumberSliderDialog::pageDialog(doc_->currentPage(), doc_->pageCount(), this));
  if (runDialog_(*dialog) != QDialog::Accepted) return;
  // An empty value or the page already shown leaves the document untouched.
  if (const std::optional<int> page = dialog->value(); page && *page != doc_->currentPage())
    doc_->setCurrentPage(*page);
}

// Lets the user put a picked point into a slot, then stores it in the document and in the profile.
// If the profile write fails, a message appears and the document still holds the new coordinate.
void ChildFrame::registerPoint(const PickedPoint& point) {
  CoordinateDialog dialog(doc_->registeredCoordinates(), point, doc_->formSetting().columnWidthIndex(), this);
  if (runDialog_(dialog) != QDialog::Accepted) return;
  const int slot = dialog.selectedSlot();
  std::optional<document::RegisteredCoordinate> value = dialog.coordinate();
  if (slot < 0 || !value) return;
  // The profile holds 0 to 99999; the document's list keeps what the
  // profile keeps (a negative x would read as an empty slot).
  value->x = std::clamp(value->x, 0, kMaxCoordinate);
  // For example, 120000 is kept as 99999 and -5 as 0.
  value->y = std::clamp(value->y, 0, kMaxCoordinate);
  // Must come before the write below, which takes the whole list back from the document.
  doc_->setRegisteredCoordinate(slot, *value);

  const document::DocumentEnvironment& env = doc_->environment();
  const std::string section = document::settingSection(env.scope->base, doc_->settingName());
  if (!document::writeRegisteredCoordinates(*env.profile, section, doc_->formSetting().FormLines,
                                            doc_->registeredCoordinates()))
    platform::showMessage(kRegistrationFailedMessage, platform::MessageKind::Error, this);
}

}  // namespace tabulon::ui
