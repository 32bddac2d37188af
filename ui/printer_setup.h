// The printer set-up of a form setting: the desktop's print dialog opened
// on the setting's printer, and what its answer does to the setting.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "document/form_setting.h"
#include "platform/qt/qt_devmode.h"

class QWidget;

namespace tabulon::platform {
class PrinterCatalogue;
}

namespace tabulon::ui {

// What the dialog opens on: the setting's printer as resolved for
// printing (the default printer standing in for one that is gone).
struct PrinterSetupRequest {
  std::string printer;                 // UTF-8; empty when no printer is known
  std::vector<std::uint8_t> deviceSettings;  // DEVMODEA block; empty: the printer's defaults
};
PrinterSetupRequest printerSetupRequest(const document::FormSetting& setting,
                                        const platform::PrinterCatalogue& catalogue);

// Shows the dialog; the choice, or nothing when cancelled.
using PrinterSetupDialog =
    std::function<std::optional<platform::PrinterChoice>(QWidget* parent, const PrinterSetupRequest& request)>;
std::optional<platform::PrinterChoice> showPrinterSetupDialog(QWidget* parent, const PrinterSetupRequest& request);

// The setting after the dialog's OK: its printer data becomes the block of
// the choice (PDataSize its length), PrinterName the chosen printer.
void applyPrinterChoice(document::FormSetting& setting, const platform::PrinterChoice& choice,
                        const PrinterSetupRequest& request);

}  // namespace tabulon::ui
