#include "ui/print_commands.h"

#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>

#include "document/tabulon_doc.h"
#include "print/document_print.h"
#include "ui/command_ids.h"
#include "ui/main_frame.h"
#include "ui/print_preview.h"

namespace tabulon::ui {

PrintCommands::PrintCommands(MainFrame& frame, std::int32_t& barKind, PrintSettings settings,
                             const platform::PrinterCatalogue* printers)
    : frame_(frame), barKind_(barKind), settings_(std::move(settings)), printers_(printers) {
  frame_.addCommandTarget(this);
  frame_.installEventFilter(this);
}

PrintCommands::~PrintCommands() {
  frame_.removeCommandTarget(this);
  frame_.removeEventFilter(this);
  frame_.setExclusiveTarget(nullptr);
  // A preview still open goes now, while its document still exists.
  delete preview_.data();
}

document::CTabulonDoc* PrintCommands::document() const {
  return preview_ ? previewed_ : frame_.activeDocument();
}

bool PrintCommands::onUpdateCommand(int id, CommandState& state) {
  const document::CTabulonDoc* doc = document();
  switch (id) {
    case kCmdFilePrint:
    case kCmdFilePrintPreview:
    case kCmdBrowseMode:
      state.enabled = doc != nullptr;
      return true;
    case kCmdRunBarDialog:
    case kCmdRunBarToolbar:
    case kCmdRunBarNone:
      state.enabled = true;
      state.checked = barKind_ == id - kCmdRunBarDialog;
      return true;
    case kCmdAppAbout:
    case kCmdHelp:
      // Asked by the preview's toolbar: the frame's own commands.
      return frame_.onUpdateCommand(id, state);
    default:
      return false;
  }
}

bool PrintCommands::onCommand(int id) {
  switch (id) {
    case kCmdFilePrint: print(); return true;
    case kCmdFilePrintPreview: openPreview(false); return true;
    case kCmdBrowseMode: openPreview(true); return true;
    case kCmdRunBarDialog:
    case kCmdRunBarToolbar:
    case kCmdRunBarNone:
      barKind_ = id - kCmdRunBarDialog;
      return true;
    case kCmdAppAbout:
    case kCmdHelp:
      return frame_.onCommand(id);
    default:
      return false;
  }
}

void PrintCommands::print() {
  document::CTabulonDoc* doc = document();
  if (!doc) return;
  lastOutcome_ = printInteractive(&frame_, *doc, printers_, settings_, runDialog_);
}

void PrintCommands::openPreview(bool browse) {
  document::CTabulonDoc* doc = frame_.activeDocument();
  if (!doc || preview_) return;
  browse_ = browse;
  previewed_ = doc;
  const document::ResolvedPrinter printer = print::jobPrinter(*doc, printers_);
  const platform::PageGeometry paper = print::documentPageLayout(*doc, printer, printers_).geometry;
  auto* preview = new PrintPreview(*doc, paper, barKind_, this);
  preview_ = preview;
  // The preview takes the frame's place: its bars and menus go, the
  // document area waits behind it.
  hiddenForPreview_.clear();
  for (QToolBar* bar : frame_.findChildren<QToolBar*>(Qt::FindDirectChildrenOnly)) {
    if (!bar->isHidden()) hiddenForPreview_.push_back(bar);
  }
  if (!frame_.menuBar()->isHidden()) hiddenForPreview_.push_back(frame_.menuBar());
  if (browse && !frame_.statusBar()->isHidden()) hiddenForPreview_.push_back(frame_.statusBar());
  for (QWidget* w : hiddenForPreview_) w->hide();
  previewedWindow_ = frame_.mdiArea()->activeSubWindow();
  if (!previewedWindow_) previewedWindow_ = frame_.mdiArea()->currentSubWindow();
  frameCentre_ = frame_.takeCentralWidget();
  frame_.setCentralWidget(preview);
  preview->show();
  connect(preview, &PrintPreview::closed, this, &PrintCommands::closePreview);
  frame_.setExclusiveTarget(preview);
  if (browse) frame_.showFullScreen();
  preview->setFocus();
}

void PrintCommands::closePreview() {
  if (!preview_) return;
  frame_.setExclusiveTarget(nullptr);
  PrintPreview* preview = preview_;
  preview_ = nullptr;
  previewed_ = nullptr;
  // The preview may still be inside its own command: it is deleted later,
  // but lets go of its document now.
  preview->release();
  frame_.takeCentralWidget();
  preview->hide();
  preview->deleteLater();
  if (frameCentre_) {
    frame_.setCentralWidget(frameCentre_);
    frameCentre_->show();
  }
  frameCentre_ = nullptr;
  for (QWidget* w : hiddenForPreview_) w->show();
  hiddenForPreview_.clear();
  // Back to the document window, active and with the keyboard: the
  // document area lost its active window while it was out of the frame.
  if (previewedWindow_ && !browse_) {
    frame_.mdiArea()->setActiveSubWindow(previewedWindow_);
    if (QWidget* view = previewedWindow_->widget()) view->setFocus();
  }
  previewedWindow_ = nullptr;
  frame_.updateCommands();
  // Closing a browse-mode preview closes the frame and ends the program.
  if (browse_) frame_.close();
}

bool PrintCommands::eventFilter(QObject* watched, QEvent* event) {
  // The frame is closing (its close box, the exit command) with a preview
  // open: the preview goes first and the bars come back, so the frame does
  // not save them hidden and no preview outlives the documents.
  if (watched == &frame_ && event->type() == QEvent::Close && preview_) {
    browse_ = false;  // the frame is closing already
    closePreview();
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace tabulon::ui
