// The system's printers: the CUPS destinations plus the built-in PDF
// printer, which is the default when CUPS has no default printer.
//
// Nothing is asked until a question needs it: the list of destinations
// once, and a printer's media (sizes and margins) only for the printer
// whose page geometry is asked for. Without a reachable scheduler the
// list is just the PDF printer, found without waiting.
#pragma once

#include <map>
#include <memory>
#include <mutex>

#include "platform/printer_catalogue.h"

namespace tabulon::platform {

class CupsPrinterCatalogue : public PrinterCatalogue {
 public:
  CupsPrinterCatalogue();
  ~CupsPrinterCatalogue() override;
  CupsPrinterCatalogue(const CupsPrinterCatalogue&) = delete;
  CupsPrinterCatalogue& operator=(const CupsPrinterCatalogue&) = delete;

  std::vector<std::string> printerNames() const override;
  std::string defaultPrinter() const override;
  std::optional<PageGeometry> pageGeometry(std::string_view printer,
                                           std::span<const std::uint8_t> deviceSettings) const override;
  // The queue's device address ("device-uri"), else its own address.
  std::string printerPort(std::string_view printer) const override;

 private:
  struct State;
  State& state() const;  // the destinations, fetched on first use

  mutable std::mutex mutex_;
  mutable std::unique_ptr<State> state_;
};

// The catalogue of this process.
const PrinterCatalogue& systemPrinterCatalogue();

}  // namespace tabulon::platform
