/*
 * Turns the parsed command line into application state and then into one action: a page dump, a
 * print or a window mode. run reads the saved bar kind, parses the arguments, calls carryOut
 * unless the parser reported problems, and in both cases ends with exitInstance, which saves the
 * bar kind. carryOut fills the fields and the shared settings scope before it opens a document,
 * because documentEnvironment passes on what they hold at that moment. Output and import paths are
 * made absolute before a document is opened, since opening one changes the current directory.
 */
#include "app/tabulon_app.h"

#include <fstream>

#include "app/dump_pages.h"
#include "app/print_mode.h"
#include "app/translation.h"
#include "document/path_normalizer.h"
#include "document/profile.h"
#include "document/settings_file.h"
#include "document/settings_scope.h"
#include "text/cp932.h"

namespace tabulon::app {

namespace {

// Names for profile sections are CP932; the command line is UTF-8.
std::string profileName(const std::string& utf8) { return text::utf8ToCp932Lossy(utf8); }

// The first line of a document message names what failed; the program
// says both lines.
void reportDocumentError(std::ostream& err, const std::string& message) {
  err << "tabulon: " << message << "\n";
}

}  // namespace

std::string fileNamePartOf(std::string_view path) {
  const size_t cut = path.find_last_of("/\\");
  std::string_view name = cut == std::string_view::npos ? path : path.substr(cut + 1);
  // A drive is cut off here only when no separator did it already: "C:shop.ini" gives "shop.ini".
  if (cut == std::string_view::npos && name.size() >= 2 && name[1] == ':') name.remove_prefix(2);
  return std::string(name);
}

CTabulonApp::CTabulonApp(document::Profile& profile, const platform::PrinterCatalogue* printers,
                         std::ostream& out, std::ostream& err)
    : profile_(profile), printers_(printers), out_(out), err_(err) {}

// The profile, the scope and the rotation flag go in by address, so they must outlive whatever
// uses the environment. The "-" flag and the input limit are taken as they stand now, so carryOut
// has to set them first.
document::DocumentEnvironment CTabulonApp::documentEnvironment() {
  document::DocumentEnvironment env;
  env.profile = &profile_;
  env.printers = printers_;
  env.scope = &document::settingsScope();
  env.reverseRotation = &mainFrameReverseRotation;
  env.dashIsStandardInput = dashIsStandardInput;
  env.maxStreamInput = maxInput;
  return env;
}

std::unique_ptr<document::CTabulonDoc> CTabulonApp::openDocument(const std::string& path) {
  auto doc = std::make_unique<document::CTabulonDoc>(documentEnvironment());
  if (!doc->open(path)) {
    reportDocumentError(err_, doc->error());
    return nullptr;
  }
  for (const std::string& notice : doc->notices()) err_ << "tabulon: " << notice << "\n";
  return doc;
}

void CTabulonApp::exitInstance() {
  // A profile that can only be read was said to be so when it was opened.
  if (profile_.readOnly()) return;
  // A failed write is only reported; run still returns the status it already had.
  if (!profile_.writeInt(kSettingsSection, kPreviewToolBarEntry, runModeBarKind)) {
    err_ << "tabulon: " << translate("tabulon", "the settings could not be saved:") << " " << profile_.lastError()
         << "\n";
  }
}

int CTabulonApp::run(const std::vector<std::string>& args) {
  runModeBarKind = profile_.readInt(kSettingsSection, kPreviewToolBarEntry, 1);
  const StartupOptions options = parseCommandLine(args);
  int status = kExitOk;
  if (!options.problems.empty()) {
    for (const std::string& p : options.problems) err_ << "tabulon: " << p << "\n";
    // One bad long option stops everything: carryOut is skipped, so no switch takes effect and no
    // file is opened.
    status = kExitUsage;
  } else {
    status = carryOut(options);
  }
  exitInstance();
  return status;
}

void CTabulonApp::importSettings(const StartupOptions& options) {
  document::SettingsScope& scope = document::settingsScope();
  // Without a base switch the import file's name becomes the base, "/home/u/FORMS.ini" giving
  // "FORMS.ini". It stays in the scope, so a document opened later in this run looks there too.
  if (!options.baseFlag) scope.base = profileName(fileNamePartOf(options.importFile));
  const document::ImportResult result = document::importSettingsFile(profile_, scope.base, options.importFile);
  if (!result.ok) {
    err_ << "tabulon: " << options.importFile << ": " << result.error << "\n";
    return;
  }
  for (const std::string& warning : result.warnings) err_ << "tabulon: " << warning << "\n";
}

int CTabulonApp::carryOut(const StartupOptions& options) {
  document::SettingsScope& scope = document::settingsScope();
  // 0 is a valid bar kind, so "not given" is -1 and the test is >= 0.
  if (options.barKind >= 0) runModeBarKind = options.barKind;
  if (options.topmost) topmost = true;
  if (options.baseFlag) scope.base = profileName(options.baseName);
  if (options.reverseRotation) mainFrameReverseRotation = true;
  if (options.formFlag) scope.forcedName = profileName(options.formName);
  if (options.outputFlag) {
    printToFile = true;
    // Reading a document makes its folder the current directory, so the
    // output file is fixed against the directory the program started in.
    printOutputFile = options.outputFile.empty()
                          ? std::string()
                          : document::normalizePath(options.outputFile, document::currentDirectory());
  }
  showPrintProgress = options.showPrintProgress;
  verbose = options.verbose;
  if (options.maxInput > 0) maxInput = options.maxInput;
  // Standard input is read once: only the modes that read the data once take "-".
  dashIsStandardInput = options.dumpPages || options.runMode == RunMode::Print;
  // The base switch has to be applied by now, because importSettings stores under scope.base. A
  // failed import is reported but does not stop the run.
  if (options.importFlag) {
    importedFile = document::normalizePath(options.importFile, document::currentDirectory());
    importSettings(options);
  }

  if (options.dumpPages) {
    auto doc = openDocument(options.dumpFile);
    if (!doc) return kExitFailed;
    writePagesJson(out_, *doc);
    out_.flush();
    // The state of the stream after the flush shows whether the JSON was really written, for
    // example to a full disk.
    return out_ ? kExitOk : kExitFailed;
  }

  switch (options.runMode) {
    case RunMode::Print: {
      auto doc = openDocument(options.fileName);
      if (!doc) return kExitFailed;
      doc->printRange() = {options.firstPage, options.lastPage, options.printAll};
      commandLineInfo = &options;
      const int status = runPrintMode(*doc, options, *this);
      // The pointer refers to a local of run, so it is cleared as soon as print mode returns.
      commandLineInfo = nullptr;
      return status;
    }
    case RunMode::Nothing:
    case RunMode::Open:
    case RunMode::Browse:
    case RunMode::List:
      if (windowModeRunner_) return windowModeRunner_(options, *this);
      // Without a display only what the switches set is done.
      if (options.runMode == RunMode::Nothing &&
          (options.importFlag || options.barKind >= 0 || options.baseFlag || options.formFlag)) {
        return kExitOk;
      }
      if (options.runMode == RunMode::Open || options.runMode == RunMode::Browse) {
        // The document is opened only to be checked and is dropped at once: an unreadable file
        // gives kExitFailed, a readable one goes on to the display message.
        if (!openDocument(options.fileName)) return kExitFailed;
      }
      err_ << "tabulon: " << translate("tabulon", "the windows need a display (DISPLAY is not set)") << "\n";
      return kExitNotAvailable;
  }
  return kExitOk;
}

}  // namespace tabulon::app
