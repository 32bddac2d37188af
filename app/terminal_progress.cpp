#include "app/terminal_progress.h"

#include <algorithm>

namespace tabulon::app {

bool TerminalProgress::progress(int sent, int total) {
  // The page being sent; after the last one, the last one.
  const int page = std::min(sent + 1, total);
  out_ << "\rtabulon: page " << page << " of " << total << std::flush;
  written_ = true;
  return true;
}

void TerminalProgress::end() {
  if (written_) out_ << "\n" << std::flush;
  written_ = false;
}

}  // namespace tabulon::app
