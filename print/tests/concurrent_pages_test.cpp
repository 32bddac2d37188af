// Pages drawn on several threads reach the output whole and in page order;
// a page that fails stops the job with no page drawn after it kept, and
// no worker is left drawing on a page the job has dropped.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <set>
#include <thread>

#include "print/concurrent_pages.h"
#include "print/tests/fake_document.h"
#include "print/tests/test_support.h"
#include "render/tests/recording_surface.h"

namespace tabulon::print {
namespace {

// Pages that record what was drawn on them; page `failing` fails to complete.
class RecordingOutput final : public PageOutput {
 public:
  struct Drawing final : PageDrawing {
    explicit Drawing(int page, RecordingOutput& out) : page(page), out(out) {}
    render::Surface& surface() override { return recorder; }
    Status complete() override {
      // Late pages finish first now and then: the output must still get them in order.
      if (page % 3 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(2));
      ++out.completed;
      return page == out.failing ? Status::failure("page " + std::to_string(page) + " failed") : Status::success();
    }
    int page;
    RecordingOutput& out;
    render::testing::RecordingSurface recorder;
  };
  render::Surface* beginPage(int, Status&) override { return nullptr; }
  Status endPage() override { return Status::success(); }
  Status finish() override { return Status::success(); }
  void abort() override {}
  std::unique_ptr<PageDrawing> newPage(int page, Status&) override {
    return std::make_unique<Drawing>(page, *this);
  }
  Status addPage(std::unique_ptr<PageDrawing> page) override {
    auto& d = dynamic_cast<Drawing&>(*page);
    added.push_back(d.page);
    const auto drawn = d.recorder.callsOf("textOut");
    texts.push_back(drawn.empty() ? std::string() : drawn.front());
    return Status::success();
  }
  int failing = -1;
  std::atomic<int> completed{0};
  std::vector<int> added;
  std::vector<std::string> texts;
};

// Draws each page's number, and notes the threads that drew.
class Drawer final : public PageDrawer {
 public:
  explicit Drawer(std::set<std::thread::id>& threads, std::mutex& lock) : threads_(threads), lock_(lock) {}
  void drawPage(render::Surface& surface, int page) override {
    {
      std::lock_guard guard(lock_);
      threads_.insert(std::this_thread::get_id());
    }
    surface.textOut(0, 0, std::to_string(page));
  }

 private:
  std::set<std::thread::id>& threads_;
  std::mutex& lock_;
};

struct Sending {
  SendResult result;
  std::set<std::thread::id> threads;
};

Sending send(RecordingOutput& out, int workers, PageSpan span, JobMonitor* monitor = nullptr) {
  Sending run;
  std::mutex lock;
  std::vector<std::unique_ptr<PageDrawer>> drawers;
  for (int i = 0; i < workers; ++i) drawers.push_back(std::make_unique<Drawer>(run.threads, lock));
  Status status;
  run.result = sendPagesConcurrently(out, out.newPage(span.first, status), drawers, span, monitor);
  return run;
}

TEST(ConcurrentPages, EveryPageArrivesInOrderWithItsOwnDrawing) {
  RecordingOutput out;
  const Sending run = send(out, 4, {3, 40});
  ASSERT_TRUE(run.result.status.ok) << run.result.status.message;
  EXPECT_EQ(run.result.pagesSent, 38);
  ASSERT_EQ(out.added.size(), 38u);
  for (size_t i = 0; i < out.added.size(); ++i) {
    EXPECT_EQ(out.added[i], static_cast<int>(i) + 3);
    EXPECT_EQ(out.texts[i], "textOut 0 0 " + std::to_string(i + 3));
  }
  EXPECT_GT(run.threads.size(), 1u);
  EXPECT_EQ(run.threads.count(std::this_thread::get_id()), 0u);  // the job's thread only hands out pages
}

TEST(ConcurrentPages, AFailingPageEndsTheJobAndNothingAfterItIsAdded) {
  RecordingOutput out;
  out.failing = 7;
  const Sending run = send(out, 3, {1, 30});
  EXPECT_FALSE(run.result.status.ok);
  EXPECT_EQ(run.result.status.message, "page 7 failed");
  EXPECT_EQ(out.added, (std::vector<int>{1, 2, 3, 4, 5, 6}));
  // Every page that was handed to a worker was finished before returning.
  const int completed = out.completed;
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(out.completed, completed);
}

// Stops the job once `sent` pages are sent; notes every count it hears.
class StopAt final : public JobMonitor {
 public:
  explicit StopAt(int sent) : stopAt_(sent) {}
  void begin(const JobTarget&) override {}
  bool progress(int sent, int) override {
    heard.insert(sent);
    return sent < stopAt_;
  }
  void end() override {}
  std::set<int> heard;

 private:
  int stopAt_;
};

TEST(ConcurrentPages, TheMonitorHearsEveryCountAndStopsTheJob) {
  struct Case {
    int workers, pages, stopAt;
  };
  // The second job is shorter than the pages queued ahead for its workers.
  for (const Case c : {Case{2, 100, 5}, Case{4, 10, 5}}) {
    RecordingOutput out;
    StopAt monitor(c.stopAt);
    const Sending run = send(out, c.workers, {1, c.pages}, &monitor);
    EXPECT_TRUE(run.result.cancelled) << c.pages;
    EXPECT_EQ(out.added.size(), static_cast<size_t>(c.stopAt)) << c.pages;
    std::set<int> counts;
    for (int i = 0; i <= c.stopAt; ++i) counts.insert(i);
    EXPECT_EQ(monitor.heard, counts) << c.pages;
  }
}

}  // namespace
}  // namespace tabulon::print
