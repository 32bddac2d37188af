/*
 * Works out the printer and paper for the document, then runs a full-screen preview on its own
 * event loop until it is closed.
 */
#include "app/browse_mode.h"

#include <QApplication>

#include "app/tabulon_app.h"
#include "print/document_print.h"
#include "ui/print_preview.h"

namespace tabulon::app {

int runBrowseMode(std::unique_ptr<document::CTabulonDoc> doc, CTabulonApp& app) {
  const document::ResolvedPrinter printer = print::jobPrinter(*doc, app.printers());
  const platform::PageGeometry paper = print::documentPageLayout(*doc, printer, app.printers()).geometry;
  ui::PrintPreview preview(*doc, paper, app.runModeBarKind);
  preview.setWindowTitle(QStringLiteral("Tabulon - %1").arg(QString::fromStdString(doc->title())));
  // The queued call reaches quit() through the event loop, once the code emitting closed has
  // returned.
  QObject::connect(&preview, &ui::PrintPreview::closed, qApp, &QCoreApplication::quit, Qt::QueuedConnection);
  preview.showFullScreen();
  preview.activateWindow();
  preview.setFocus();
  QApplication::exec();
  return kExitOk;
}

}  // namespace tabulon::app
