#include "app/print_mode.h"

#include <ostream>

#include "app/tabulon_app.h"
#include "print/document_print.h"

namespace tabulon::app {

int runPrintMode(document::CTabulonDoc& doc, const StartupOptions& options, CTabulonApp& app) {
  print::DirectPrintOptions print;
  const document::PrintRange& range = doc.printRange();
  print.pages = {range.all, range.first, range.last};
  print.toFile = app.printToFile;
  print.outputFile = app.printOutputFile;
  print.dpi = options.dpi;
  // No window exists in print mode, so there is no printing-in-progress
  // box to show or to hide (-h).
  std::string note;
  const print::PrintResult result = print::printDocumentDirect(doc, print, app.printers(), &note);
  if (!result.status.ok) {
    app.err() << "tabulon: " << doc.path() << ": " << result.status.message << "\n";
    return kExitFailed;
  }
  if (!note.empty()) app.err() << "tabulon: " << note << "\n";
  return kExitOk;
}

}  // namespace tabulon::app
