// The system's printers: the CUPS destinations as Qt PrintSupport lists
// them, plus the built-in PDF printer, which is the default when CUPS has
// no default printer.
#pragma once

#include "platform/printer_catalogue.h"

namespace tabulon::platform {

class QtPrinterCatalogue : public PrinterCatalogue {
 public:
  std::vector<std::string> printerNames() const override;
  std::string defaultPrinter() const override;
  std::optional<PageGeometry> pageGeometry(std::string_view printer,
                                           std::span<const std::uint8_t> deviceSettings) const override;
};

// The catalogue of this process.
const PrinterCatalogue& systemPrinterCatalogue();

}  // namespace tabulon::platform
