#include "app/program_choice.h"

#include <unistd.h>

#include <climits>

namespace tabulon::app {

bool needsWindowProgram(const StartupOptions& options, bool pngOutput, const DisplaySituation& display) {
  if (options.help || options.version || !options.problems.empty() || options.dumpPages) return false;
  const bool printing = options.runMode == RunMode::Print;
  if (printing && pngOutput) return true;
  // On Qt's offscreen or minimal platform, or with no display at all, the
  // window program would show no window and no box either.
  const bool noWindows = display.qtPlatform == "offscreen" || display.qtPlatform == "minimal" ||
                         (display.qtPlatform.empty() && !display.displaySet);
  if (noWindows) return false;
  if (!printing) return true;
  // Printing shows its box only when wanted and the display answers.
  return options.showPrintProgress && display.displayAnswers && display.displayAnswers();
}

std::string windowProgramPath(const char* argv0) {
  char self[PATH_MAX];
  const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
  std::string path = n > 0 ? std::string(self, static_cast<std::size_t>(n)) : std::string(argv0 ? argv0 : "");
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return {};
  path.resize(slash + 1);
  return path + "tabulon-window";
}

}  // namespace tabulon::app
