// Which printer a form setting prints on, and with which device settings.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "document/form_setting.h"
#include "platform/printer_catalogue.h"

namespace tabulon::document {

struct ResolvedPrinter {
  // UTF-8 name of the printer to use, as the catalogue lists it; the
  // requested name when nothing could stand in. Empty when the setting has
  // no printer data and the system has no default printer.
  std::string name;
  // The device settings (DEVMODEA block) to use; empty without printer data.
  std::vector<std::uint8_t> deviceSettings;
  // Off when the setting's printer is not installed and the default
  // printer stands in for it (or nothing does).
  bool found = true;
  // Whether `name` is a printer of the catalogue.
  bool available = false;
};

// Resolves the printer of a setting:
// - with printer data (PDataSize > 0): the printer is PrinterName, or the
//   device name inside the data when PrinterName is empty. When the
//   catalogue has no printer of that name, the default printer stands in:
//   its name is written into the device-name field (cleared first) and the
//   driver's private part is dropped (dmDriverExtra 0, block cut to
//   dmSize). Without a default printer the data is used unchanged.
// - without printer data: the default printer with its own defaults.
ResolvedPrinter resolvePrinter(const FormSetting& setting,
                               const platform::PrinterCatalogue& catalogue);

// The same from the two fields themselves (CP932 printer name).
ResolvedPrinter resolvePrinter(std::string_view printerName,
                               const std::vector<std::uint8_t>& printerData,
                               const platform::PrinterCatalogue& catalogue);

}  // namespace tabulon::document
