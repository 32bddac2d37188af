// The run modes that show the main window: no file (the empty window),
// open, browse, and the file list.
#pragma once

#include "app/startup_options.h"

namespace tabulon::app {

class CTabulonApp;

// Creates the main frame, carries out the run mode and runs the window
// until it is closed. At the end the window that was active when the
// program started is activated again. Returns the exit status.
int runWindowMode(const StartupOptions& options, CTabulonApp& app);

}  // namespace tabulon::app
