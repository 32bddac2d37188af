// build/bin/tabulon-window: the program with its windows (Qt). The
// command line's program (main.cpp) becomes this one for what needs Qt:
// the windows, the printing-in-progress box on a display and PNG pages.
// Started by itself it carries out any command line.

#include <unistd.h>

#include <QApplication>
#include <QGuiApplication>
#include <QLocale>
#include <QTranslator>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "app/help_text.h"
#include "app/startup_options.h"
#include "app/tabulon_app.h"
#include "app/translation.h"
#include "app/window_mode.h"
#include "document/profile.h"
#include "platform/display_probe.h"
#include "platform/thread_placement.h"
#include "platform/cups_printer_catalogue.h"
#include "print/document_print.h"
#include "print/page_output.h"
#include "render/fonts/fontconfig_setup.h"
#include "render/raster/image_files.h"
#include "ui/print_progress_box.h"

namespace {

// Qt's notes about the session (no runtime folder when started by a
// service) are not the user's business; everything else goes to stderr.
void qtMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (type != QtFatalMsg && message.startsWith(QLatin1String("QStandardPaths:"))) return;
  std::cerr << qPrintable(qFormatLogMessage(type, context, message)) << "\n";
}

}  // namespace

int main(int argc, char** argv) {
  // fontconfig reads its whole configuration the first time a font is
  // asked for; doing that beside Qt's start-up and the document's reading
  // takes it off the path to the first page. Every font lookup waits for it.
  // The set-up thread and later ones would otherwise start on this core and
  // hold the main thread off it for up to a time slice.
  tabulon::platform::createThreadsOffCreatorsCore();
  tabulon::render::fonts::startFontconfigSetUp();
  qInstallMessageHandler(qtMessage);
  std::vector<std::string> args(argv + 1, argv + argc);
  // Dumping never shows a window, and printing shows only its progress
  // box, so neither needs the display: a DISPLAY that points at nothing
  // must not stop a print. Printing uses the display only when it answers
  // and the box is wanted (no -h). Without a display the other modes
  // still read, dump and print too.
  const tabulon::app::StartupOptions peek = tabulon::app::parseCommandLine(args);
  const bool printing = peek.runMode == tabulon::app::RunMode::Print;
  const bool windowless =
      peek.help || peek.version || peek.dumpPages || (printing && (!peek.showPrintProgress || !tabulon::platform::displayAnswers()));
  const auto isSet = [](const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
  };
  const bool noDisplay = !isSet("DISPLAY") && !isSet("WAYLAND_DISPLAY");
  if (windowless || (!isSet("QT_QPA_PLATFORM") && noDisplay)) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
  }
  // Qt sees only the program name: the switches are the program's own
  // (Qt would take "-reverse", "-style" and others for itself).
  int qtArgc = 1;
  char* qtArgv[] = {argv[0], nullptr};
  QApplication qt(qtArgc, qtArgv);
  // PNG and JPEG beside BMP, decoded as the command line's program decodes them.
  tabulon::render::raster::installImageDecoder();
  tabulon::print::setPngOutputMaker(tabulon::print::makePngOutput);
  // The program's own messages in the user's language (Japanese under a
  // Japanese locale); the catalogues are built into the program.
  QTranslator translator;
  if (translator.load(QLocale(), QStringLiteral("tabulon"), QStringLiteral("_"), QStringLiteral(":/i18n")))
    QCoreApplication::installTranslator(&translator);
  tabulon::app::setTranslator([](const char* context, const char* source) {
    return QCoreApplication::translate(context, source).toStdString();
  });
  // Help and version touch neither the settings nor the printers.
  if (peek.help || peek.version) {
    std::cout << (peek.help ? tabulon::app::helpText() : tabulon::app::versionText());
    std::cout.flush();
    return std::cout ? tabulon::app::kExitOk : tabulon::app::kExitFailed;
  }

  tabulon::document::Profile& profile = tabulon::document::applicationProfile();
  if (!tabulon::document::applicationProfileError().empty()) {
    std::cerr << "tabulon: " << tabulon::app::translate("tabulon", "the settings are kept in memory for this run:") << " "
              << tabulon::document::applicationProfileError() << "\n";
  }
  tabulon::app::CTabulonApp app(profile, &tabulon::platform::systemPrinterCatalogue(), std::cout, std::cerr);
  app.errIsTerminal = ::isatty(STDERR_FILENO) == 1;
  if (QGuiApplication::platformName() != QLatin1String("offscreen") &&
      QGuiApplication::platformName() != QLatin1String("minimal")) {
    app.makePrintProgressBox = [] { return std::make_unique<tabulon::ui::PrintProgressBox>(); };
    // Windows only on a real display: on Qt's offscreen platform nobody
    // could ever close them.
    app.setWindowModeRunner(tabulon::app::runWindowMode);
  }
  return app.run(args);
}
