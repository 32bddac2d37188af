// Which program carries out a command line: this one, which has no Qt,
// or the window program (tabulon-window), which draws with Qt. Only the
// windows, the printing-in-progress box and PNG pages need Qt.
#pragma once

#include <functional>
#include <string>

#include "app/startup_options.h"

namespace tabulon::app {

struct DisplaySituation {
  std::string qtPlatform;                // $QT_QPA_PLATFORM
  bool displaySet = false;               // $DISPLAY or $WAYLAND_DISPLAY is set
  std::function<bool()> displayAnswers;  // asked only when it matters
};

// True when the window program must carry out `options`; `pngOutput`
// says whether print mode would write PNG pages.
bool needsWindowProgram(const StartupOptions& options, bool pngOutput, const DisplaySituation& display);

// The window program beside the running one: in the folder of
// /proc/self/exe, or without /proc of `argv0` when that names a folder;
// empty when neither tells.
std::string windowProgramPath(const char* argv0);

}  // namespace tabulon::app
