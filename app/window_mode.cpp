#include "app/window_mode.h"

#include <QApplication>

#include "app/tabulon_app.h"
#include "document/settings_scope.h"
#include "platform/qt/active_window.h"
#include "ui/command_ids.h"
#include "ui/file_list_dialog.h"
#include "ui/form_settings_dialog.h"
#include "ui/main_frame.h"
#include "ui/print_commands.h"
#include "ui/system_settings_dialog.h"

namespace tabulon::app {

namespace {

// Browse mode shows the document's pages in the full-screen preview; the
// frame is shown by it, straight at full screen (not first at its normal
// size, which costs a map and a paint more before the first page). The
// start-up options are reachable from the application while the command
// is carried out.
void startBrowsing(ui::MainFrame& frame, const StartupOptions& options, CTabulonApp& app) {
  app.commandLineInfo = &options;
  frame.sendCommand(ui::kCmdBrowseMode);
  app.commandLineInfo = nullptr;
}

int runFrame(const StartupOptions& options, CTabulonApp& app, ui::MainFrame& frame) {
  frame.restoreBarLayout();
  if (app.topmost) frame.setTopmost(true);
  switch (options.runMode) {
    case RunMode::Nothing:
    case RunMode::Print:
      break;
    case RunMode::Open:
      if (frame.openDocument(options.fileName) == nullptr) return kExitFailed;
      break;
    case RunMode::Browse:
      if (frame.openDocument(options.fileName) == nullptr) return kExitFailed;
      frame.setBrowseMode(true);
      startBrowsing(frame, options, app);
      break;
    case RunMode::List: {
      const std::optional<std::string> path =
          ui::chooseFromFileList(app.profile(), document::settingsScope().base, nullptr);
      if (!path) return kExitOk;
      if (frame.openDocument(*path) == nullptr) return kExitFailed;
      startBrowsing(frame, options, app);
      break;
    }
  }
  frame.show();
  return QApplication::exec() == 0 ? kExitOk : kExitFailed;
}

}  // namespace

int runWindowMode(const StartupOptions& options, CTabulonApp& app) {
#ifdef TABULON_VERSION
  QCoreApplication::setApplicationVersion(QStringLiteral(TABULON_VERSION));
#endif
  const platform::WindowHandle starter = platform::activeWindow();
  int status = kExitOk;
  {
    ui::MainFrame frame(app.profile(), app.documentEnvironment());
    const ui::PrintSettings printing{app.printToFile, app.printOutputFile, app.showPrintProgress};
    ui::PrintCommands printCommands(frame, app.runModeBarKind, printing, app.printers());
    frame.setFormSettingsDialog([&app](QWidget* parent, document::CTabulonDoc* doc) {
      ui::FormSettingsServices services;
      services.printers = app.printers();
      ui::FormSettingsDialog dialog(app.profile(), document::settingsScope().base, doc, parent, std::move(services));
      return dialog.exec() == QDialog::Accepted;
    });
    frame.setSystemSettingsDialog([&app](QWidget* parent, document::CTabulonDoc*) {
      ui::SystemSettingsDialog dialog(app.profile(), parent);
      return dialog.exec() == QDialog::Accepted;
    });
    status = runFrame(options, app, frame);
    // A print from the window that could not be made was shown to the
    // user; the program that started this one learns it from the status.
    if (status == kExitOk && printCommands.lastOutcome() == ui::PrintOutcome::Failed) status = kExitFailed;
  }
  platform::activateWindow(starter);
  return status;
}

}  // namespace tabulon::app
