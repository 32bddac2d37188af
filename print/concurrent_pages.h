// Drawing a job's pages on several threads at once: each page is drawn
// and completed (compressed, encoded) on a worker, and the pages reach the
// output in page order. A bounded number of pages is in flight, so memory
// stays that of a few pages whatever the job's length.
#pragma once

#include <memory>
#include <vector>

#include "print/job_monitor.h"
#include "print/page_output.h"
#include "print/page_range.h"
#include "print/print_job.h"

namespace tabulon::print {

struct SendResult {
  Status status;
  int pagesSent = 0;
  bool cancelled = false;  // the monitor stopped the job
};

// Draws the pages of `span` with one drawer per worker thread into
// `output`, whose newPage has given `first` for the span's first page.
// Leaves the output unfinished (and, on failure, not aborted).
SendResult sendPagesConcurrently(PageOutput& output, std::unique_ptr<PageDrawing> first,
                                 std::vector<std::unique_ptr<PageDrawer>>& drawers, const PageSpan& span,
                                 JobMonitor* monitor);

}  // namespace tabulon::print
