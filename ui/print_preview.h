// The print preview of run mode and browse mode: the document's pages as
// the printer prints them, its dialog bar and toolbar (shown by the
// run-mode bar kind), page and zoom commands and keys.
#pragma once

#include <QWidget>
#include <functional>
#include <optional>

#include "platform/printer_catalogue.h"
#include "ui/command_target.h"
#include "ui/preview_pages.h"

class QScrollArea;

namespace tabulon::document {
class CTabulonDoc;
}

namespace tabulon::ui {

class PreviewDialogBar;
class PreviewPageArea;
class PreviewToolBar;

// Run-mode bar kinds: which bar the preview shows.
enum RunModeBarKind : int { kBarDialog = 0, kBarToolBar = 1, kBarNone = 2 };

class PrintPreview : public QWidget, public CommandTarget {
  Q_OBJECT

 public:
  // Marks the document as previewed until the preview closes. `paper` is
  // the printer's page; `host` carries out what the preview does not
  // (print, about, help) and may be null.
  PrintPreview(document::CTabulonDoc& doc, const platform::PageGeometry& paper, int barKind,
               CommandTarget* host = nullptr, QWidget* parent = nullptr);
  ~PrintPreview() override;

  bool onCommand(int id) override;
  bool onUpdateCommand(int id, CommandState& state) override;

  // Clears the document's preview flag now, once; whoever takes the
  // preview away calls it while the document surely exists (a deferred
  // deletion may come after the document is gone).
  void release();

  const PreviewPages& pages() const;
  PreviewDialogBar* dialogBar() const { return dialogBar_; }
  PreviewToolBar* toolBar() const { return toolBar_; }
  PreviewPageArea* pageArea() const { return area_; }

  // Asks for a page number; the page-select command uses it (nullopt:
  // cancelled).
  using PageQuestion = std::function<std::optional<int>(QWidget* parent, int current, int count)>;
  void setPageQuestion(PageQuestion question) { pageQuestion_ = std::move(question); }

 signals:
  // The preview was closed (its close command or Escape); the document's
  // preview flag is cleared already.
  void closed();

 private:
  void showPages(const PreviewPages& pages);
  void updateBars();
  void closePreview();

  document::CTabulonDoc& doc_;
  CommandTarget* host_;
  PreviewDialogBar* dialogBar_;
  PreviewToolBar* toolBar_;
  QScrollArea* scroll_;
  PreviewPageArea* area_;
  PageQuestion pageQuestion_;
  bool open_ = true;
};

}  // namespace tabulon::ui
