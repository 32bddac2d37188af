// Printing on a CUPS queue: the form's device settings become the job's
// options, the pages are drawn into the PDF the queue receives.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "print/page_output.h"

namespace tabulon::print {

enum class Duplex { Simplex, LongEdge, ShortEdge };

// What a DEVMODE block asks of the printer, as job settings.
struct PrinterJobSettings {
  std::string printer;  // UTF-8 queue name
  int copies = 1;
  bool collate = false;
  Duplex duplex = Duplex::Simplex;
  bool landscape = false;
  int dpi = 0;        // 0: the printer's default
  std::string media;  // PWG media name; empty: the page size of the PDF decides
  bool colour = true;

  friend bool operator==(const PrinterJobSettings&, const PrinterJobSettings&) = default;
};

// Settings from a DEVMODEA block (empty: the printer's defaults). Fields
// the block does not mark as set keep their defaults; copies are at least
// 1 and at most 9999; a positive print quality is the resolution in dpi,
// else the y resolution when that is set.
PrinterJobSettings jobSettingsFromDevMode(std::string printer, std::span<const std::uint8_t> deviceSettings);

// The CUPS options of a job with these settings, as name/value pairs.
std::vector<std::pair<std::string, std::string>> cupsOptions(const PrinterJobSettings& settings);

// Pages for a printer. With an empty `outputFile` the finished PDF is
// submitted to the queue as one job (CUPS_SERVER selects the server as
// usual); otherwise it is written to `outputFile` instead, as the job the
// printer would have received.
std::unique_ptr<PageOutput> makePrinterOutput(PrinterJobSettings settings, PageLayout layout,
                                              std::string outputFile = {});

}  // namespace tabulon::print
