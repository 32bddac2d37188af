// The dialogs the form settings dialog opens from its buttons. Each is a
// function, so that tests answer them instead of a person.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "ui/file_dialogs.h"
#include "ui/printer_setup.h"
#include "ui/small_dialogs.h"

namespace tabulon::platform {
class PrinterCatalogue;
}

namespace tabulon::ui {

// A font dialog opened on a face name (UTF-8); the chosen face name.
using FontFaceDialog = std::function<std::optional<std::string>(QWidget* parent, const std::string& face)>;
std::optional<std::string> showFontFaceDialog(QWidget* parent, const std::string& face);

struct FormSettingsServices {
  OpenFileDialog openFile = showOpenFileDialog;
  FontFaceDialog chooseFontFace = showFontFaceDialog;
  PrinterSetupDialog setupPrinter = showPrinterSetupDialog;
  NameQuestion askName = ui::askName;
  ExportQuestion askExportKind = ui::askExportKind;
  // The printers the setting's printer is looked up in; null: the system's.
  const platform::PrinterCatalogue* printers = nullptr;
};

}  // namespace tabulon::ui
