#include "app/print_mode.h"

#include <ostream>

#include "app/tabulon_app.h"
#include "app/terminal_progress.h"
#include "document/profile.h"
#include "print/document_print.h"

namespace tabulon::app {

int runPrintMode(document::CTabulonDoc& doc, const StartupOptions& options, CTabulonApp& app) {
  print::DirectPrintOptions print;
  const document::PrintRange& range = doc.printRange();
  print.pages = {range.all, range.first, range.last};
  print.toFile = app.printToFile;
  print.outputFile = app.printOutputFile;
  print.dpi = options.dpi;
  print.jobs = options.jobs;
  // The profile (with its journal files) and an imported settings file are
  // read by this run as well.
  const std::string& profile = app.profile().path();
  print.otherInputs = {profile, profile + "-wal", profile + "-shm", profile + "-journal"};
  if (!app.importedFile.empty()) print.otherInputs.push_back(app.importedFile);
  // The printing-in-progress box with a display, the same progress on one
  // terminal line without one; -h shows neither.
  std::unique_ptr<print::JobMonitor> monitor;
  if (app.showPrintProgress) {
    if (app.makePrintProgressBox) {
      monitor = app.makePrintProgressBox();
    } else if (app.errIsTerminal) {
      monitor = std::make_unique<TerminalProgress>(app.err());
    }
  }
  print.monitor = monitor.get();
  if (app.verbose) print.describe = [&app](const std::string& line) { app.err() << "tabulon: " << line << "\n"; };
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
