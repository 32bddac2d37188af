// The document window: the horizontal ruler at the top, the vertical
// ruler at the left and the scrolling page view, all showing one shared
// document. It carries out the view, page, zoom, ruler, grid, maximise and
// coordinate commands routed to it by the main frame, which hosts it in a
// QMdiSubWindow.
#pragma once

#include <QWidget>
#include <functional>
#include <memory>

#include "document/tabulon_doc.h"
#include "ui/command_target.h"
#include "ui/coordinate_pick.h"

class QDialog;
class QMdiSubWindow;

namespace tabulon::ui {

class PageView;
class RulerBar;

class ChildFrame : public QWidget, public CommandTarget {
  Q_OBJECT
 public:
  explicit ChildFrame(std::shared_ptr<document::CTabulonDoc> doc, QWidget* parent = nullptr);
  ~ChildFrame() override;

  document::CTabulonDoc& document() const { return *doc_; }
  const std::shared_ptr<document::CTabulonDoc>& sharedDocument() const { return doc_; }
  PageView& view() const { return *view_; }
  RulerBar& horizontalRuler() const { return *horzRuler_; }
  RulerBar& verticalRuler() const { return *vertRuler_; }

  // The view, page, zoom, ruler, grid, scroll, maximise and coordinate
  // commands; the rest (reload 32823 included) are not handled here.
  bool onCommand(int id) override;
  bool onUpdateCommand(int id, CommandState& state) override;

  // The largest size the MDI window may take: the page at the current
  // zoom with the visible rulers, the scroll bars it needs and the
  // window's own frame.
  QSize frameSizeLimit() const;
  // The maximise commands (horizontally, vertically, both).
  void maximise(Qt::Orientations directions);

  // How dialogs are run (QDialog::exec by default); tests fill them in.
  using DialogRunner = std::function<int(QDialog&)>;
  void setDialogRunner(DialogRunner runner) { runDialog_ = std::move(runner); }

  // Opens "座標登録" for a picked point; OK stores it in the document and
  // in the profile (FormLines and RegPos of the document's setting).
  void registerPoint(const PickedPoint& point);

 protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  QMdiSubWindow* subWindow() const;
  void updateLayout();
  void updateSizeLimit();
  void zoomDialog();
  void pageDialog();
  void setRulerShown(RulerBar& ruler, bool shown);

  std::shared_ptr<document::CTabulonDoc> doc_;
  PageView* view_;
  RulerBar* horzRuler_;
  RulerBar* vertRuler_;
  DialogRunner runDialog_;
  bool shownOnce_ = false;
};

}  // namespace tabulon::ui
