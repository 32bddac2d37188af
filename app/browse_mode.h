// Browse mode (-v): the document's pages full screen in the print
// preview; closing the preview ends the program.
#pragma once

#include <memory>

#include "document/tabulon_doc.h"

namespace tabulon::app {

class CTabulonApp;

// Shows the preview and runs until it is closed; returns the exit status.
int runBrowseMode(std::unique_ptr<document::CTabulonDoc> doc, CTabulonApp& app);

}  // namespace tabulon::app
