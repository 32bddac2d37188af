// The frame's print commands: print with the dialog (57607), run mode's
// preview in the frame (57609), browse mode full screen (57610), and the
// run-mode bar kind (32837 to 32839).
#pragma once

#include <QObject>
#include <QPointer>
#include <cstdint>
#include <vector>

class QMdiSubWindow;

#include "platform/printer_catalogue.h"
#include "ui/command_target.h"
#include "ui/interactive_print.h"
#include "ui/print_preview.h"

class QToolBar;

namespace tabulon::ui {

class MainFrame;

class PrintCommands : public QObject, public CommandTarget {
  Q_OBJECT

 public:
  // `barKind` is the application's run-mode bar kind: the commands set it
  // and the preview reads it when it opens. Registers itself with the frame.
  PrintCommands(MainFrame& frame, std::int32_t& barKind, PrintSettings settings,
                const platform::PrinterCatalogue* printers);
  ~PrintCommands() override;

  bool onCommand(int id) override;
  bool onUpdateCommand(int id, CommandState& state) override;

  // The preview shown in the frame, or null.
  PrintPreview* preview() const { return preview_; }
  // How the last print command ended.
  PrintOutcome lastOutcome() const { return lastOutcome_; }
  // Answers the print dialog instead of the user (tests).
  void setDialogRunner(PrintDialogRunner runner) { runDialog_ = std::move(runner); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void openPreview(bool browse);
  void closePreview();
  void print();
  // The document the commands act on: the previewed one while a preview
  // covers the frame (the document area is out of the frame then).
  document::CTabulonDoc* document() const;

  MainFrame& frame_;
  std::int32_t& barKind_;
  PrintSettings settings_;
  const platform::PrinterCatalogue* printers_;
  PrintDialogRunner runDialog_;
  QPointer<PrintPreview> preview_;
  document::CTabulonDoc* previewed_ = nullptr;
  QWidget* frameCentre_ = nullptr;         // the document area while the preview covers it
  std::vector<QWidget*> hiddenForPreview_;  // bars hidden while the preview is shown
  QPointer<QMdiSubWindow> previewedWindow_;  // the document window to go back to
  bool browse_ = false;
  PrintOutcome lastOutcome_ = PrintOutcome::Printed;
};

}  // namespace tabulon::ui
