// The print command: the print sequence with the desktop's print dialog
// on the system's printers, preselected with the form's printer, its
// paper and copies and all pages, and the printing-in-progress box.
#pragma once

#include <functional>
#include <string>

#include "platform/printer_catalogue.h"

class QPrintDialog;
class QWidget;

namespace tabulon::document {
class CTabulonDoc;
}

namespace tabulon::ui {

inline constexpr const char* kPrintCannotStartMessage = "印刷を開始できませんでした。";

// What start-up says about printing (the -e and -h switches).
struct PrintSettings {
  bool toFile = false;
  std::string outputFile;  // UTF-8, absolute
  bool showProgress = true;
};

enum class PrintOutcome {
  Printed,    // printed, or nothing to print (no pages, or the form's print program printed)
  Cancelled,  // the dialog or the progress box's button ended the job
  Failed,     // the job could not start or failed; the user was told
};

// Shows the dialog modally and returns its result; tests answer it
// themselves. Empty: the dialog's own exec().
using PrintDialogRunner = std::function<int(QPrintDialog& dialog)>;

// Prints the document with the dialog. `window` is the main window: it is
// brought to the front, minimised while the form's external programs run
// and restored afterwards, and parents the dialog, the box and messages.
PrintOutcome printInteractive(QWidget* window, document::CTabulonDoc& doc, const platform::PrinterCatalogue* printers,
                              const PrintSettings& settings, const PrintDialogRunner& runDialog = {});

}  // namespace tabulon::ui
