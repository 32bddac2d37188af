#include "print/concurrent_pages.h"

#include <algorithm>
#include <chrono>
#include <deque>
#include <future>

#include "print/worker_pool.h"

namespace tabulon::print {
namespace {

// Pages queued or drawn ahead per worker when the output sets no limit.
constexpr size_t kPagesPerWorker = 4;

struct InFlight {
  std::unique_ptr<PageDrawing> drawing;
  std::future<Status> drawn;
};

bool drawnAlready(const InFlight& page) {
  return page.drawn.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

}  // namespace

SendResult sendPagesConcurrently(PageOutput& output, std::unique_ptr<PageDrawing> first,
                                 std::vector<std::unique_ptr<PageDrawer>>& drawers, const PageSpan& span,
                                 JobMonitor* monitor) {
  SendResult result;
  // Several pages per worker, so that a worker that finishes early finds
  // its next page queued instead of waiting for the oldest page to be
  // written; an output whose pages are large (page images) sets the limit.
  const size_t workers = drawers.size();
  const int limit = output.maxPagesAtOnce();
  const size_t window = std::max<size_t>(
      limit > 0 ? std::max<size_t>(static_cast<size_t>(limit), workers) : workers * kPagesPerWorker, 2);
  std::deque<InFlight> pages;
  WorkerPool pool(static_cast<int>(drawers.size()));

  // The monitor hears every count of pages sent, once each, and may stop
  // the job; before each new page it hears the count again.
  int reported = -1;
  const auto carryOn = [&](bool again) {
    if (!monitor || (!again && reported == result.pagesSent)) return true;
    reported = result.pagesSent;
    if (monitor->progress(result.pagesSent, span.count())) return true;
    result.cancelled = true;
    return false;
  };
  // Hands the oldest page to the output once it is drawn; false when the
  // job ends here.
  const auto sendOldest = [&]() -> bool {
    if (!carryOn(false)) return false;
    InFlight page = std::move(pages.front());
    pages.pop_front();
    Status status = page.drawn.get();
    if (status.ok) status = output.addPage(std::move(page.drawing));
    if (!status.ok) {
      result.status = status;
      return false;
    }
    ++result.pagesSent;
    return true;
  };
  // Whatever ends the job, no worker may still draw on a page. Each page
  // goes once drawn, in page order: a later page may wait for an earlier
  // one to be done with (an output that numbers things in page order).
  const auto drain = [&] {
    for (auto& page : pages) {
      page.drawn.wait();
      page.drawing.reset();
    }
    pages.clear();
  };

  for (int number = span.first; number <= span.last; ++number) {
    if (!carryOn(true)) {
      drain();
      return result;
    }
    std::unique_ptr<PageDrawing> drawing = std::move(first);
    if (!drawing) {
      Status status;
      drawing = output.newPage(number, status);
      if (!drawing) {
        drain();
        result.status = status.ok ? Status::failure("cannot start page " + std::to_string(number)) : status;
        return result;
      }
    }
    PageDrawing* target = drawing.get();
    std::future<Status> drawn = pool.submit<Status>([&drawers, target, number](int worker) {
      drawers[static_cast<size_t>(worker)]->drawPage(target->surface(), number);
      return target->complete();
    });
    pages.push_back({std::move(drawing), std::move(drawn)});
    if (number == span.last) output.noMorePages();
    // Pages already drawn go to the output at once; a full window waits
    // for its oldest page.
    while (!pages.empty() && (pages.size() >= window || drawnAlready(pages.front()))) {
      if (!sendOldest()) {
        drain();
        return result;
      }
    }
  }
  while (!pages.empty()) {
    if (!sendOldest()) {
      drain();
      return result;
    }
  }
  return result;
}

}  // namespace tabulon::print
