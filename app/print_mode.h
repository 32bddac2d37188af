// Print mode (-p): prints the pages in the document's print range and ends.
#pragma once

#include "app/startup_options.h"

namespace tabulon::document {
class CTabulonDoc;
}

namespace tabulon::app {

class CTabulonApp;

// Prints the document as the start-up options ask (page range already set
// in the document's print range). Returns the exit status.
int runPrintMode(document::CTabulonDoc& doc, const StartupOptions& options, CTabulonApp& app);

}  // namespace tabulon::app
