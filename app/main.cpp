// build/bin/tabulon: the program's command line. What needs no window
// runs here, without Qt: help, version, a command line that cannot be
// used, --dump-pages, and print mode into a PDF, a printer queue or the
// printer's job in a file when no progress box is shown. Everything else
// (the windows, the progress box, PNG pages) is done by the window program
// beside it, which this process becomes: same process, arguments and
// environment.
#include <malloc.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "app/help_text.h"
#include "app/message_catalogue.h"
#include "app/process_end.h"
#include "app/program_choice.h"
#include "app/startup_options.h"
#include "app/tabulon_app.h"
#include "app/translation.h"
#include "document/path_normalizer.h"
#include "document/profile.h"
#include "platform/cups_printer_catalogue.h"
#include "platform/display_probe.h"
#include "platform/thread_placement.h"
#include "print/document_print.h"
#include "render/fonts/fontconfig_setup.h"
#include "render/pdf/font_subset.h"
#include "render/raster/image_files.h"

namespace {

std::string environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::string(value) : std::string();
}

[[noreturn]] void becomeWindowProgram(char** argv) {
  const std::string program = tabulon::app::windowProgramPath(argv[0]);
  if (!program.empty()) ::execv(program.c_str(), argv);
  const int error = errno;
  std::cerr << "tabulon: the window program " << (program.empty() ? std::string("tabulon-window") : program)
            << " cannot be started (" << std::strerror(error) << "); windows, the printing box and PNG pages need it\n";
  std::exit(tabulon::app::kExitNotAvailable);
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  const tabulon::app::StartupOptions peek = tabulon::app::parseCommandLine(args);
  const bool printing = peek.runMode == tabulon::app::RunMode::Print;
  // fontconfig reads its whole configuration the first time a font is
  // asked for; doing that beside the settings import and the document's
  // reading takes it off the path to the first page. Every font lookup
  // waits for it. Only printing draws (should the window program take
  // over, the set-up ends with this process image).
  if (printing && !peek.help && !peek.version && !peek.dumpPages && peek.problems.empty()) {
    // A print allocates and frees a few large buffers (font files, their
    // subsets, compressed streams); kept in the heap rather than mapped and
    // unmapped each time they cost some hundreds of page faults fewer.
    ::mallopt(M_MMAP_THRESHOLD, 64 << 20);
    ::mallopt(M_TRIM_THRESHOLD, 128 << 20);
    ::mallopt(M_TOP_PAD, 16 << 20);
    // The set-up thread and the job's threads would otherwise start on
    // this core and hold the main thread off it for up to a time slice.
    tabulon::platform::createThreadsOffCreatorsCore();
    // Once the usual faces are open that thread readies them for the
    // font programs made at the end of the job.
    tabulon::render::fonts::startFontconfigSetUp(tabulon::render::fonts::FontconfigUsers::OnlyThroughThis,
                                                 tabulon::render::pdf::warmSubsetting);
    tabulon::render::fonts::finishFontconfigAtExit();
  }
  const bool pngOutput =
      printing && peek.outputFlag && !peek.outputFile.empty() &&
      tabulon::print::outputKindFor(
          true, tabulon::document::normalizePath(peek.outputFile, tabulon::document::currentDirectory())) ==
          tabulon::print::OutputKind::Png;
  tabulon::app::DisplaySituation display;
  display.qtPlatform = environment("QT_QPA_PLATFORM");
  display.displaySet = !environment("DISPLAY").empty() || !environment("WAYLAND_DISPLAY").empty();
  int answers = -1;  // whether the display answers; -1 not asked yet
  const auto displayAnswers = [&answers] {
    if (answers < 0) answers = tabulon::platform::displayAnswers() ? 1 : 0;
    return answers == 1;
  };
  display.displayAnswers = displayAnswers;
  if (tabulon::app::needsWindowProgram(peek, pngOutput, display)) becomeWindowProgram(argv);

  // The same locale and environment as the window program runs with: its
  // toolkit takes the user's locale, and a program that a form starts
  // sees the windowless platform.
  std::setlocale(LC_ALL, "");
  const bool windowless =
      peek.help || peek.version || peek.dumpPages || (printing && (!peek.showPrintProgress || !displayAnswers()));
  if (windowless || (display.qtPlatform.empty() && !display.displaySet)) ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
  tabulon::app::installMessageCatalogue();
  if (peek.help || peek.version) {
    std::cout << (peek.help ? tabulon::app::helpText() : tabulon::app::versionText());
    std::cout.flush();
    return std::cout ? tabulon::app::kExitOk : tabulon::app::kExitFailed;
  }
  tabulon::render::raster::installImageDecoder();  // PNG and JPEG beside BMP

  tabulon::document::Profile& profile = tabulon::document::applicationProfile();
  if (!tabulon::document::applicationProfileError().empty()) {
    std::cerr << "tabulon: " << tabulon::app::translate("tabulon", "the settings are kept in memory for this run:")
              << " " << tabulon::document::applicationProfileError() << "\n";
  }
  tabulon::app::CTabulonApp app(profile, &tabulon::platform::systemPrinterCatalogue(), std::cout, std::cerr);
  app.errIsTerminal = ::isatty(STDERR_FILENO) == 1;
  const int status = app.run(args);
  return printing ? tabulon::app::endProcessAfterPrint(status) : status;
}
