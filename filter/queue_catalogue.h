// The printers as the filter sees them: only the queue it runs for, with
// the paper of the job. The form's own paper still wins, as on any
// printer; the margins are the built-in PDF printer's (1/6 inch), a
// printable area every printer has.
#pragma once

#include "platform/printer_catalogue.h"
#include "platform/system_paper.h"

namespace tabulon::filter {

class QueueCatalogue : public platform::PrinterCatalogue {
 public:
  QueueCatalogue(std::string queue, platform::SystemPaper paper);

  std::vector<std::string> printerNames() const override { return {queue_}; }
  std::string defaultPrinter() const override { return queue_; }
  std::optional<platform::PageGeometry> pageGeometry(std::string_view printer,
                                                     std::span<const std::uint8_t> deviceSettings) const override;

 private:
  std::string queue_;
  platform::SystemPaper paper_;
};

}  // namespace tabulon::filter
