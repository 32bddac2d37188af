// build/bin/tabulon: the program's command line.
#include <QApplication>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "app/tabulon_app.h"
#include "document/profile.h"
#include "platform/qt/cups_printer_catalogue.h"

namespace {

// Qt's notes about the session (no runtime folder when started by a
// service) are not the user's business; everything else goes to stderr.
void qtMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (type != QtFatalMsg && message.startsWith(QLatin1String("QStandardPaths:"))) return;
  std::cerr << qPrintable(qFormatLogMessage(type, context, message)) << "\n";
}

}  // namespace

int main(int argc, char** argv) {
  qInstallMessageHandler(qtMessage);
  // Without a display the program still reads, dumps and prints.
  if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY") && !std::getenv("QT_QPA_PLATFORM")) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
  }
  // Qt sees only the program name: the switches are the program's own
  // (Qt would take "-reverse", "-style" and others for itself).
  int qtArgc = 1;
  char* qtArgv[] = {argv[0], nullptr};
  QApplication qt(qtArgc, qtArgv);

  tabulon::document::Profile& profile = tabulon::document::applicationProfile();
  if (!tabulon::document::applicationProfileError().empty()) {
    std::cerr << "tabulon: the settings are kept in memory for this run: "
              << tabulon::document::applicationProfileError() << "\n";
  }
  std::vector<std::string> args(argv + 1, argv + argc);
  tabulon::app::CTabulonApp app(profile, &tabulon::platform::systemPrinterCatalogue(), std::cout, std::cerr);
  return app.run(args);
}
