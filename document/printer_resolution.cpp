#include "document/printer_resolution.h"

#include "platform/devmode.h"
#include "text/cp932.h"

namespace tabulon::document {

ResolvedPrinter resolvePrinter(std::string_view printerName, const std::vector<std::uint8_t>& printerData,
                               const platform::PrinterCatalogue& catalogue) {
  ResolvedPrinter r;
  const std::string defaultPrinter = catalogue.defaultPrinter();
  if (printerData.empty()) {
    r.name = defaultPrinter;
    r.available = !defaultPrinter.empty() && catalogue.findPrinter(defaultPrinter).has_value();
    return r;
  }

  // The full name kept beside the data, else the (at most 31-byte) device
  // name inside it.
  std::string wanted(printerName);
  if (wanted.empty()) {
    if (auto fields = platform::parseDevMode(printerData)) wanted = fields->deviceName;
  }
  const std::string wantedUtf8 = text::cp932ToUtf8Lossy(wanted);
  r.deviceSettings = printerData;
  if (auto listed = catalogue.findPrinter(wantedUtf8)) {
    r.name = *listed;
    r.available = true;
    return r;
  }

  r.found = false;
  if (defaultPrinter.empty()) {
    r.name = wantedUtf8;
    return r;
  }
  // The default printer stands in: its name goes into the record and the
  // driver's private part, meant for another driver, is dropped.
  r.name = defaultPrinter;
  r.available = catalogue.findPrinter(defaultPrinter).has_value();
  platform::setDevModeDeviceName(r.deviceSettings, text::utf8ToCp932Lossy(defaultPrinter));
  platform::dropDevModeDriverExtra(r.deviceSettings);
  return r;
}

ResolvedPrinter resolvePrinter(const FormSetting& setting, const platform::PrinterCatalogue& catalogue) {
  if (setting.PDataSize <= 0) return resolvePrinter(setting.PrinterName, {}, catalogue);
  return resolvePrinter(setting.PrinterName, setting.PRINTERDATA, catalogue);
}

}  // namespace tabulon::document
