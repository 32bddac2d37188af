#include "app/print_mode.h"

#include <ostream>

#include "app/tabulon_app.h"

namespace tabulon::app {

int runPrintMode(document::CTabulonDoc& /*doc*/, const StartupOptions& /*options*/, CTabulonApp& app) {
  app.err() << "tabulon: printing is not available yet in this build\n";
  return kExitNotAvailable;
}

}  // namespace tabulon::app
