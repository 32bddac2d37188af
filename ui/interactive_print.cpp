/*
 * Runs a print job with a dialog in the middle. printInteractive packs the window hooks, the
 * progress monitor and a callback into the options and hands them to printDocumentDirect, which
 * calls back for the printer. The callback preloads a QPrinter from the proposed choice, shows the
 * dialog and, if accepted, has readChoice write the answer back into that choice.
 */
#include "ui/interactive_print.h"

#include <QPrintDialog>
#include <QPrinter>
#include <QWidget>
#include <optional>

#include "document/tabulon_doc.h"
#include "platform/qt/message_box.h"
#include "platform/qt/qt_devmode.h"
#include "print/document_print.h"
#include "print/printer_job.h"
#include "print/qprinter_setup.h"
#include "text/cp932.h"
#include "ui/print_progress_box.h"

namespace tabulon::ui {
namespace {

// The hooks take void*, so the pointer stored in the options has to be a QWidget* for this cast to
// be right.
void minimise(void* window) { static_cast<QWidget*>(window)->showMinimized(); }

void restore(void* window) {
  auto* w = static_cast<QWidget*>(window);
  // Back to the state it had (maximised or full screen stay so).
  w->setWindowState(w->windowState() & ~Qt::WindowMinimized);
  w->show();
}

// The dialog's choice as the job takes it.
void readChoice(const QPrinter& printer, const document::CTabulonDoc& doc, print::PrintChoice& choice) {
  // The output file is replaced only when the dialog chose PDF with a file name; otherwise the
  // earlier value stays.
  if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty()) {
    choice.outputFile = printer.outputFileName().toStdString();
  }
  const QString name = printer.printerName();
  // The name has to be settled before the device settings are built, since they are made for
  // choice.printer. An empty name keeps the printer proposed.
  if (!name.isEmpty()) choice.printer = name.toStdString();
  // The paper, orientation, copies and the rest as the dialog left them;
  // what the dialog does not know of the form's settings stays.
  choice.deviceSettings =
      platform::devModeFromPrinter(printer, text::utf8ToCp932Lossy(choice.printer), choice.deviceSettings);
  choice.copies = std::max(1, printer.copyCount());
  switch (printer.printRange()) {
    case QPrinter::PageRange:
      // Pages 3 to 5 in the dialog become {false, 3, 5}; the current page, say 7, becomes {false,
      // 7, 7}. Other answers fall back to the default page choice.
      choice.pages = {false, printer.fromPage(), printer.toPage()};
      break;
    case QPrinter::CurrentPage:
      choice.pages = {false, doc.currentPage(), doc.currentPage()};
      break;
    default:
      choice.pages = {};
      break;
  }
}

}  // namespace

PrintOutcome printInteractive(QWidget* window, document::CTabulonDoc& doc, const platform::PrinterCatalogue* printers,
                              const PrintSettings& settings, const PrintDialogRunner& runDialog) {
  print::DirectPrintOptions options;
  options.toFile = settings.toFile;
  options.outputFile = settings.outputFile;
  if (window) {
    options.window = {minimise, restore, window};
    window->raise();
    window->activateWindow();
  }
  // Declared out here because options.monitor points into it: the box has to live until
  // printDocumentDirect has returned.
  std::optional<PrintProgressBox> box;
  if (settings.showProgress) {
    box.emplace(window);
    options.monitor = &*box;
  }
  options.askPrinter = [&](print::PrintChoice& choice) {
    QPrinter printer(QPrinter::HighResolution);
    const document::ResolvedPrinter resolved{choice.printer, choice.deviceSettings};
    // The layout is computed for the proposed printer and settings, so that the dialog opens with
    // the document's own page geometry.
    const print::PageLayout layout = print::documentPageLayout(doc, resolved, printers);
    print::setUpQPrinter(printer, print::jobSettingsFromDevMode(choice.printer, choice.deviceSettings),
                         layout.geometry);
    printer.setPrintRange(QPrinter::AllPages);
    printer.setFromTo(1, doc.pageCount());
    QPrintDialog dialog(&printer, window);
    dialog.setMinMax(1, doc.pageCount());
    dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintPageRange |
                      QAbstractPrintDialog::PrintCollateCopies | QAbstractPrintDialog::PrintShowPageSize |
                      QAbstractPrintDialog::PrintCurrentPage);
    const int answer = runDialog ? runDialog(dialog) : dialog.exec();
    // False tells the job that the user declined; choice is left untouched.
    if (answer != QDialog::Accepted) return false;
    readChoice(printer, doc, choice);
    return true;
  };
  const print::PrintResult result = print::printDocumentDirect(doc, options, printers);
  // Tested before the status, so that a cancelled job brings up no error message.
  if (result.cancelled) return PrintOutcome::Cancelled;
  if (!result.status.ok) {
    platform::showMessage(std::string(kPrintCannotStartMessage) + "\n" + result.status.message,
                          platform::MessageKind::Error, window);
    return PrintOutcome::Failed;
  }
  return PrintOutcome::Printed;
}

}  // namespace tabulon::ui
