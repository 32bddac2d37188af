// The form's device settings on a QPrinter, for the parts that print
// through Qt's own print flow (print dialog, print preview).
#pragma once

#include <QPrinter>

#include "platform/printer_catalogue.h"
#include "print/printer_job.h"

namespace tabulon::print {

// Sets printer name (unless it is the built-in PDF printer), paper size and
// orientation from the page geometry, copies and collation, duplex,
// resolution (when the settings name one) and colour mode.
void setUpQPrinter(QPrinter& printer, const PrinterJobSettings& settings, const platform::PageGeometry& geometry);

}  // namespace tabulon::print
