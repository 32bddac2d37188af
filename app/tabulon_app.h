// The application object: reads the command line, carries out the
// start-up options, opens documents and writes what it keeps at exit.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "app/startup_options.h"
#include "document/tabulon_doc.h"
#include "print/job_monitor.h"

namespace tabulon::document {
class Profile;
}
namespace tabulon::platform {
class PrinterCatalogue;
}

namespace tabulon::app {

inline constexpr const char* kSettingsSection = "Settings";
inline constexpr const char* kPreviewToolBarEntry = "PreviewToolBar";

// Exit statuses of the program.
enum ExitStatus : int {
  kExitOk = 0,
  kExitFailed = 1,          // a file could not be opened, or the job failed
  kExitUsage = 2,           // the command line could not be used
  kExitNotAvailable = 3,    // the run mode needs windows and there is no display
};

class CTabulonApp {
 public:
  // `printers` may be null: only the built-in PDF printer is known.
  CTabulonApp(document::Profile& profile, const platform::PrinterCatalogue* printers,
              std::ostream& out, std::ostream& err);

  // Start, carry out the options and exit; returns the exit status.
  int run(const std::vector<std::string>& args);

  // Opens a print data file as a document; nullptr (and a message on the
  // error stream) when it cannot be opened.
  std::unique_ptr<document::CTabulonDoc> openDocument(const std::string& path);
  document::DocumentEnvironment documentEnvironment();

  // Writes the run-mode bar kind to "Settings" / "PreviewToolBar".
  void exitInstance();

  // Carries out the run modes that show windows (nothing, open, browse,
  // list) once the options are applied; returns the exit status. The
  // program sets it when it has a display; without one those modes say so.
  using WindowModeRunner = std::function<int(const StartupOptions& options, CTabulonApp& app)>;
  void setWindowModeRunner(WindowModeRunner runner) { windowModeRunner_ = std::move(runner); }

  // Fields of the application object.
  int32_t previewToolBarResource = 30000;
  int32_t runModeBarKind = 1;  // 0 dialog bar, 1 toolbar, 2 nothing
  bool printToFile = false;
  std::string printOutputFile;  // UTF-8, absolute
  std::string importedFile;     // UTF-8, absolute: the settings file of the import switch
  bool showPrintProgress = true;
  bool topmost = false;
  bool mainFrameReverseRotation = false;
  bool verbose = false;             // --verbose
  uint64_t maxInput = uint64_t{2} << 30;  // --max-input
  bool dashIsStandardInput = false;  // "-" reads standard input (print and dump modes)
  // Makes the printing-in-progress box; empty without a display (print
  // progress then goes to a terminal on the error stream, if there is one).
  std::function<std::unique_ptr<print::JobMonitor>()> makePrintProgressBox;
  // Whether the error stream is a terminal.
  bool errIsTerminal = false;
  // The start-up options while print mode runs; null otherwise.
  const StartupOptions* commandLineInfo = nullptr;

  document::Profile& profile() { return profile_; }
  const platform::PrinterCatalogue* printers() const { return printers_; }
  std::ostream& err() { return err_; }

 private:
  // Carries out the options; returns the exit status.
  int carryOut(const StartupOptions& options);
  void importSettings(const StartupOptions& options);

  document::Profile& profile_;
  const platform::PrinterCatalogue* printers_;
  std::ostream& out_;
  std::ostream& err_;
  WindowModeRunner windowModeRunner_;
};

// The file-name part of a path written with "/" or "\" and maybe a drive
// ("C:\data\shop.ini" gives "shop.ini").
std::string fileNamePartOf(std::string_view path);

}  // namespace tabulon::app
