// Print progress on a terminal: without a display, a long print from the
// command line shows the page it is at on one line that it rewrites.
#pragma once

#include <ostream>

#include "print/job_monitor.h"

namespace tabulon::app {

class TerminalProgress : public print::JobMonitor {
 public:
  explicit TerminalProgress(std::ostream& out) : out_(out) {}
  void begin(const print::JobTarget&) override {}
  bool progress(int sent, int total) override;
  void end() override;

 private:
  std::ostream& out_;
  bool written_ = false;
};

}  // namespace tabulon::app
