/*
 * Shows a document's pages with bars, keys and page commands around a scrolled page area. Buttons,
 * toolbar actions and shortcuts all arrive at onCommand(), which copies the page area's
 * PreviewPages, changes the copy and hands it to showPages(); that passes it to the area, settles
 * the scroll position and refreshes the bars. Commands the preview does not know go to the host.
 * The document's preview flag is up from construction until release(), which closing and
 * destruction share.
 */
#include "ui/print_preview.h"

#include <QAction>
#include <QKeySequence>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QVBoxLayout>
#include <memory>

#include "document/tabulon_doc.h"
#include "ui/command_ids.h"
#include "ui/number_slider_dialog.h"
#include "ui/preview_bars.h"
#include "ui/preview_page_area.h"

namespace tabulon::ui {
namespace {

// The document window's page-select dialog.
std::optional<int> askPage(QWidget* parent, int current, int count) {
  // The dialog has a parent but is owned here, so it goes with this question instead of piling up
  // under the preview.
  std::unique_ptr<NumberSliderDialog> dialog(NumberSliderDialog::pageDialog(current, count, parent));
  if (dialog->exec() != QDialog::Accepted) return std::nullopt;
  return dialog->value();
}

}  // namespace

PrintPreview::PrintPreview(document::CTabulonDoc& doc, const platform::PageGeometry& paper, int barKind,
                           CommandTarget* host, QWidget* parent)
    : QWidget(parent), doc_(doc), host_(host), pageQuestion_(askPage) {
  setObjectName(QStringLiteral("PrintPreview"));
  doc_.setPreviewFlag(1);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  // Both bars are made every time; the bar kind says which one shows.
  dialogBar_ = new PreviewDialogBar(this);
  toolBar_ = new PreviewToolBar(this);
  dialogBar_->setVisible(barKind == kBarDialog);
  toolBar_->setVisible(barKind == kBarToolBar);
  layout->addWidget(dialogBar_);
  layout->addWidget(toolBar_);
  area_ = new PreviewPageArea(doc_, paper, this);
  scroll_ = new QScrollArea(this);
  scroll_->setObjectName(QStringLiteral("PreviewScroll"));
  scroll_->setWidget(area_);
  scroll_->setWidgetResizable(true);
  scroll_->setAlignment(Qt::AlignCenter);
  scroll_->setFrameShape(QFrame::NoFrame);
  // Keeps keyboard focus on the preview itself, which takes it by click or tab (StrongFocus
  // below).
  scroll_->setFocusPolicy(Qt::NoFocus);
  layout->addWidget(scroll_, 1);
  connect(dialogBar_, &PreviewDialogBar::command, this, [this](int id) { onCommand(id); });
  connect(toolBar_, &PreviewToolBar::command, this, [this](int id) { onCommand(id); });

  const struct {
    QKeySequence key;
    int command;
  } keys[] = {{QKeySequence(Qt::Key_PageDown), kCmdPreviewNext},
              {QKeySequence(Qt::Key_PageUp), kCmdPreviewPrev},
              {QKeySequence(Qt::Key_Escape), kCmdPreviewClose}};
  for (const auto& k : keys) {
    auto* shortcut = new QShortcut(k.key, this);
    // The keys act only while the focus is in the preview or a child of it, leaving them free for
    // the rest of the window.
    shortcut->setContext(Qt::WidgetWithChildrenShortcut);
    // Copied by value into the lambda, which outlives the local key table.
    const int id = k.command;
    connect(shortcut, &QShortcut::activated, this, [this, id] { onCommand(id); });
  }
  setFocusPolicy(Qt::StrongFocus);
  // Must come last: showPages() uses the area, the scroll bars and both command bars.
  showPages(PreviewPages::of(doc_.pageCount()));
}

PrintPreview::~PrintPreview() { release(); }

// Only the first call touches doc_. After an early release the destructor's call returns at once,
// so the document may be gone by then.
void PrintPreview::release() {
  if (!open_) return;
  open_ = false;
  doc_.setPreviewFlag(0);
}

const PreviewPages& PrintPreview::pages() const { return area_->pages(); }

void PrintPreview::showPages(const PreviewPages& pages) {
  // Compared before the area takes the new state. Another page or zoom step starts at the top
  // left; a change of columns alone keeps the scroll position.
  const bool moved = pages.page != area_->pages().page || pages.zoomStep != area_->pages().zoomStep;
  area_->showPages(pages);
  if (moved) {
    scroll_->horizontalScrollBar()->setValue(0);
    scroll_->verticalScrollBar()->setValue(0);
  }
  updateBars();
}

void PrintPreview::updateBars() {
  for (QPushButton* button : dialogBar_->buttons()) {
    // The command id is the number that follows the first four characters of the button's object
    // name.
    const int id = button->objectName().mid(4).toInt();
    CommandState state;
    // One button serves both layouts: while two columns are shown, its state is that of going back
    // to one page.
    onUpdateCommand(id == kCmdPreviewTwoPages && pages().columns == 2 ? kCmdPreviewOnePage : id, state);
    button->setEnabled(state.enabled);
  }
  dialogBar_->offerTwoPages(pages().columns != 2);
  for (QAction* action : toolBar_->actions()) {
    if (action->isSeparator()) continue;
    CommandState state;
    onUpdateCommand(action->data().toInt(), state);
    action->setEnabled(state.enabled);
  }
}

void PrintPreview::closePreview() {
  // A second close before the widget is deleted emits nothing.
  if (!open_) return;
  release();
  emit closed();
}

bool PrintPreview::onCommand(int id) {
  PreviewPages p = pages();
  switch (id) {
    case kCmdPreviewNext: p.next(); break;
    case kCmdPreviewPrev: p.previous(); break;
    case kCmdPageFirst: p.first(); break;
    case kCmdPageLast: p.last(); break;
    case kCmdPreviewZoomIn: p.zoomIn(); break;
    case kCmdPreviewZoomOut: p.zoomOut(); break;
    case kCmdPreviewOnePage: p.showOne(); break;
    case kCmdPreviewTwoPages: p.showTwo(); break;
    case kCmdPageSelect: {
      // With fewer than two pages there is nothing to ask; the command still counts as handled, as
      // it does when the question is cancelled.
      if (p.pageCount < 2) return true;
      const std::optional<int> page = pageQuestion_(this, p.page, p.pageCount);
      if (!page) return true;
      p.select(*page);
      break;
    }
    case kCmdReload: {
      doc_.reload();
      doc_.setPreviewFlag(1);
      // The page count may have changed, so the old page number is dropped (page 5 may no longer
      // exist), while columns and zoom step carry over.
      PreviewPages fresh = PreviewPages::of(doc_.pageCount());
      fresh.columns = p.columns;
      fresh.zoomStep = p.zoomStep;
      p = fresh;
      break;
    }
    case kCmdPreviewClose:
      // Returns without showPages(), since whoever hears closed() may already be taking the
      // preview away.
      closePreview();
      return true;
    case kCmdPreviewPrint:
      // The print command of the document, with its dialog.
      if (host_) host_->onCommand(kCmdFilePrint);
      // The pages stay as they are; only the enabled states are asked for again after the print
      // command.
      updateBars();
      return true;
    default:
      return host_ ? host_->onCommand(id) : false;
  }
  showPages(p);
  return true;
}

bool PrintPreview::onUpdateCommand(int id, CommandState& state) {
  const PreviewPages& p = pages();
  state.checked = false;
  switch (id) {
    case kCmdPreviewNext: state.enabled = p.canGoNext(); return true;
    case kCmdPreviewPrev: state.enabled = p.canGoPrevious(); return true;
    case kCmdPageFirst: state.enabled = p.canGoPrevious(); return true;
    case kCmdPageLast: {
      // Tries the move on a copy: the command is enabled only if last() would change the page.
      PreviewPages last = p;
      last.last();
      state.enabled = last.page != p.page;
      return true;
    }
    case kCmdPageSelect: state.enabled = p.pageCount > 1; return true;
    case kCmdPreviewZoomIn: state.enabled = p.canZoomIn(); return true;
    case kCmdPreviewZoomOut: state.enabled = p.canZoomOut(); return true;
    case kCmdPreviewOnePage: state.enabled = p.canShowOne(); return true;
    case kCmdPreviewTwoPages: state.enabled = p.canShowTwo(); return true;
    case kCmdReload:
    case kCmdPreviewClose: state.enabled = true; return true;
    case kCmdPreviewPrint:
      // Starts disabled, so that a host that is null or leaves the state alone cannot enable
      // printing. A document without pages stays disabled even if the host allows it.
      state.enabled = false;
      if (host_) host_->onUpdateCommand(kCmdFilePrint, state);
      state.enabled = state.enabled && host_ != nullptr && p.pageCount > 0;
      return true;
    default:
      if (host_ && host_->onUpdateCommand(id, state)) return true;
      state.enabled = false;
      return false;
  }
}

}  // namespace tabulon::ui
