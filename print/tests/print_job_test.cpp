// The print sequence: programs, the spooler decision, page ranges and the
// document state around a job.
#include <gtest/gtest.h>

#include "print/print_job.h"
#include "print/tests/fake_document.h"
#include "render/qt/painter_surface.h"
#include "render/qt/tests/gui_application.h"

namespace tabulon::print {
namespace {

using testing::FakeDocument;

// Records the pages an output receives.
class RecordingOutput : public PageOutput {
 public:
  // The vector and the flag belong to the caller and are held by reference, because the job
  // receives the output through a unique_ptr and the test reads the results after the job; both
  // must outlive the output. Pages count from 1, so the default `failAt` of 0 matches none.
  explicit RecordingOutput(std::vector<int>& pages, bool& finished, int failAt = 0)
      : pages_(pages), finished_(finished), failAt_(failAt) {}
  render::Surface* beginPage(int page, Status& status) override {
    // The check comes before the page is recorded, so a failing page is absent from the list: with
    // `failAt` 3, pages 1 and 2 are noted and page 3 returns null with the status set.
    if (page == failAt_) {
      status = Status::failure("disk full");
      return nullptr;
    }
    pages_.push_back(page);
    // Every page gets the same small surface, still owned by this output. The tests look at page
    // numbers and not at pixels, so drawings may pile up on it.
    return &surface_;
  }
  Status endPage() override { return Status::success(); }
  // The flag is set here and nowhere else, so a test can tell a completed job from one that failed
  // or was stopped after some pages had gone through.
  Status finish() override {
    finished_ = true;
    return Status::success();
  }
  void abort() override {}

 private:
  std::vector<int>& pages_;
  bool& finished_;
  int failAt_;
  render::QtImageSurface surface_{10, 10, 100};
};

// What one job left behind: the program texts in the order the job handed them over, the pages the
// output accepted, and the job's own result to compare them with.
struct JobRun {
  std::vector<std::string> programs;
  std::vector<int> pages;
  bool finished = false;
  PrintResult result;
};

// Runs a job with a recording output and a recording program runner, so no real program starts.
// Both lambdas write into `r` while the job runs, and the result is stored last. Apart from the
// page selection, the request keeps its defaults.
JobRun run(FakeDocument& doc, PageSelection pages = {}, int failAt = 0) {
  JobRun r;
  PrintRequest request;
  request.pages = pages;
  auto programs = [&r](std::string_view text, const document::FormSetting&, std::string_view, bool) {
    // The text arrives as a view, so it is copied into a string that stays valid after the call.
    r.programs.emplace_back(text);
  };
  auto output = [&r, failAt](Status&) { return std::make_unique<RecordingOutput>(r.pages, r.finished, failAt); };
  r.result = runPrintJob(doc, request, output, programs);
  return r;
}

// Tells the two routes apart by their traces. With UsePrtMng 0 and a PrtCmd, the command stands
// between the before and after programs, no page reaches the output and `ranProgramInstead` is
// set; in the other rows pages 1 and 2 arrive and PrtCmd is not run.
TEST(PrintJob, SpoolerOrProgramDecision) {
  struct Case {
    int usePrtMng;
    const char* prtCmd;
    bool printed;
    std::vector<std::string> programs;
  } cases[] = {
      {0, "", true, {"before", "after"}},               // no program: the spooler prints
      {1, "prn.exe %n", true, {"before", "after"}},     // the spooler wins over PrtCmd
      {0, "prn.exe %n", false, {"before", "prn.exe %n", "after"}},
  };
  for (const auto& c : cases) {
    FakeDocument doc(2);
    doc.setting.UsePrtMng = c.usePrtMng;
    doc.setting.PrtCmd = c.prtCmd;
    doc.setting.PrtBfrCmd = "before";
    doc.setting.PrtAftCmd = "after";
    const JobRun r = run(doc);
    EXPECT_TRUE(r.result.status.ok) << r.result.status.message;
    EXPECT_EQ(r.programs, c.programs);
    EXPECT_EQ(r.pages, c.printed ? std::vector<int>({1, 2}) : std::vector<int>{});
    EXPECT_EQ(r.result.ranProgramInstead, !c.printed);
  }
}

TEST(PrintJob, EmptyProgramTextsAreNotRun) {
  FakeDocument doc(1);
  EXPECT_TRUE(run(doc).programs.empty());
}

// Each program gets its own minimise and restore pair, so a before and an after program give two
// pairs in the log. The `true` command does nothing and succeeds, which makes it harmless to run
// for real.
TEST(PrintJob, MainWindowIsMinimisedWhileProgramsRunUnlessDirect) {
  struct Case {
    bool direct;
    const char* log;
  } cases[] = {
      {false, "minimise restore minimise restore "},
      {true, ""},
  };
  for (const auto& c : cases) {
    FakeDocument doc(1);
    doc.setting.PrtBfrCmd = "true";
    doc.setting.PrtAftCmd = "true";
    std::string log;
    PrintRequest request;
    request.direct = c.direct;
    // The lambda's `log` is the context pointer set below, not the string outside; without a
    // capture it can reach the string no other way.
    request.window.minimise = [](void* log) { *static_cast<std::string*>(log) += "minimise "; };
    request.window.restore = [](void* log) { *static_cast<std::string*>(log) += "restore "; };
    request.window.context = &log;
    std::vector<int> pages;
    bool finished = false;
    // No program runner given: the programs run for real.
    const PrintResult r = runPrintJob(doc, request, [&](Status&) {
      return std::make_unique<RecordingOutput>(pages, finished);
    });
    EXPECT_TRUE(r.status.ok) << r.status.message;
    EXPECT_EQ(log, c.log) << c.direct;
  }
}

// A range is cut to the pages that exist: with five pages, -3 to 2 becomes 1 to 2, and 3 to 999
// becomes 3 to 5. A reversed range such as 4 to 2 is not swapped but counts as empty, and an empty
// range fails the job.
TEST(PrintJob, DirectPrintRanges) {
  struct Case {
    int pageCount;
    PageSelection selection;
    std::vector<int> pages;
    bool ok;
  } cases[] = {
      {5, {true, 0, 0}, {1, 2, 3, 4, 5}, true},
      {5, {false, 3, 999}, {3, 4, 5}, true},
      {5, {false, 2, 4}, {2, 3, 4}, true},
      {5, {false, 3, 99999}, {3, 4, 5}, true},
      {5, {false, 1, 2}, {1, 2}, true},
      {5, {false, 5, 5}, {5}, true},
      {5, {false, 0, 0}, {}, false},      // "p0": nothing in range
      {5, {false, -3, 2}, {1, 2}, true},
      {5, {false, 7, 9}, {}, false},      // beyond the last page
      {5, {false, 4, 2}, {}, false},
      {0, {true, 0, 0}, {}, false},       // a document without pages fails
  };
  for (const auto& c : cases) {
    FakeDocument doc(c.pageCount);
    const JobRun r = run(doc, c.selection);
    EXPECT_EQ(r.pages, c.pages) << c.selection.first << "," << c.selection.last;
    EXPECT_EQ(r.result.status.ok, c.ok) << c.selection.first << "," << c.selection.last;
    // A job with nothing to print must not finish its output, so the flag follows the expected
    // status.
    EXPECT_EQ(r.finished, c.ok);
    EXPECT_EQ(r.result.pagesPrinted, static_cast<int>(c.pages.size()));
  }
}

TEST(PrintJob, PagesAreDrawnAsPrintingAndThePreviewFlagIsRestored) {
  FakeDocument doc(3);
  const JobRun r = run(doc);
  ASSERT_TRUE(r.result.status.ok);
  // Each entry holds the preview flag as it was during drawing. The document starts with preview
  // on, so false here shows that the job turned it off before page 1, and the last check that it
  // turned it on again.
  const std::vector<FakeDocument::Draw> expected = {{1, false}, {2, false}, {3, false}};
  EXPECT_EQ(doc.drawn, expected);
  EXPECT_TRUE(doc.preview());
}

TEST(PrintJob, OutputFailureIsReportedAndStateStillRestored) {
  FakeDocument doc(4);
  doc.setting.PrtAftCmd = "after";
  // Page 3 of 4 fails in `beginPage`, after two pages have gone through. No before program is set,
  // which is why the list below holds the after program alone.
  const JobRun r = run(doc, {}, 3);
  EXPECT_FALSE(r.result.status.ok);
  EXPECT_EQ(r.result.status.message, "disk full");
  EXPECT_FALSE(r.finished);
  EXPECT_EQ(r.programs, std::vector<std::string>{"after"});  // the after-program still runs
  EXPECT_TRUE(doc.preview());
}

// The factory reports failure by a null output together with a status, and its message must reach
// the result unchanged.
TEST(PrintJob, OutputThatCannotOpenFailsTheJob) {
  FakeDocument doc(1);
  PrintRequest request;
  auto output = [](Status& status) -> std::unique_ptr<PageOutput> {
    status = Status::failure("cannot create /nope/x.pdf");
    return nullptr;
  };
  const PrintResult r = runPrintJob(doc, request, output, [](auto...) {});
  EXPECT_FALSE(r.status.ok);
  EXPECT_EQ(r.status.message, "cannot create /nope/x.pdf");
}

// Notes what a job tells it and stops the job once `stopAt` pages are sent.
class StoppingMonitor : public JobMonitor {
 public:
  explicit StoppingMonitor(int stopAt) : stopAt_(stopAt) {}
  void begin(const JobTarget&) override { ++begun; }
  bool progress(int sent, int total) override {
    // The call is noted before the answer is given, so the call that stops the job is also in the
    // list.
    calls.emplace_back(sent, total);
    // Only an exact match stops the job. The count of sent pages starts at 0, so a `stopAt` of -1
    // never matches.
    return sent != stopAt_;
  }
  void end() override { ++ended; }
  int begun = 0;
  int ended = 0;
  std::vector<std::pair<int, int>> calls;

 private:
  int stopAt_;
};

// Progress counts pages sent, not page numbers: pages 2 to 4 give a total of 3, with one call at 0
// before the first page and one after each page. Stopping at 1 therefore leaves just page 2 in the
// output.
TEST(PrintJob, MonitorSeesEveryPageAndCanStopTheJob) {
  struct Case {
    int stopAt;  // -1: never
    std::vector<int> pages;
    bool finished, cancelled;
    std::vector<std::pair<int, int>> calls;
  } cases[] = {
      {-1, {2, 3, 4}, true, false, {{0, 3}, {1, 3}, {2, 3}, {3, 3}}},
      {1, {2}, false, true, {{0, 3}, {1, 3}}},          // stopped in the middle
      {3, {2, 3, 4}, false, true, {{0, 3}, {1, 3}, {2, 3}, {3, 3}}},  // after the last page, before it is kept
  };
  for (const auto& c : cases) {
    FakeDocument doc(5);
    StoppingMonitor monitor(c.stopAt);
    std::vector<int> pages;
    bool finished = false;
    PrintRequest request;
    request.pages = {false, 2, 4};
    request.monitor = &monitor;
    const PrintResult r = runPrintJob(
        doc, request, [&](Status&) { return std::make_unique<RecordingOutput>(pages, finished); },
        [](std::string_view, const document::FormSetting&, std::string_view, bool) {});
    EXPECT_EQ(pages, c.pages) << c.stopAt;
    EXPECT_EQ(finished, c.finished) << c.stopAt;
    EXPECT_EQ(r.cancelled, c.cancelled) << c.stopAt;
    EXPECT_EQ(r.status.ok, !c.cancelled) << c.stopAt;
    // A cancelled job reports no printed pages, even when all three had been sent before the stop.
    EXPECT_EQ(r.pagesPrinted, c.cancelled ? 0 : 3) << c.stopAt;
    EXPECT_EQ(monitor.calls, c.calls) << c.stopAt;
    // The monitor is closed exactly once, for stopped jobs as well as completed ones.
    EXPECT_EQ(monitor.ended, 1) << c.stopAt;
  }
}

// The order of events is the point here: the before program runs first, then the question, and the
// after program runs even when the answer is no. Unlike a direct print, an interactive job on a
// document without pages succeeds.
TEST(PrintJob, InteractiveJobAsksForItsPagesAfterTheBeforeProgram) {
  struct Case {
    const char* what;
    int pages;
    bool answer;
    PageSelection chosen;
    bool asked, ok, cancelled;
    std::vector<int> printed;
  } cases[] = {
      {"all pages", 3, true, {}, true, true, false, {1, 2, 3}},
      {"a range", 5, true, {false, 2, 3}, true, true, false, {2, 3}},
      {"cancelled", 3, false, {}, true, false, true, {}},
      {"no pages: nothing asked, nothing printed", 0, true, {}, false, true, false, {}},
  };
  for (const auto& c : cases) {
    FakeDocument doc(c.pages);
    doc.setting.PrtBfrCmd = "before";
    doc.setting.PrtAftCmd = "after";
    std::vector<std::string> order;
    std::vector<int> pages;
    bool finished = false;
    PrintRequest request;
    request.direct = false;
    request.pages = {false, 9, 9};  // a direct print's range plays no part
    request.askPages = [&](PageSelection& p) {
      order.emplace_back("dialog");
      // The callback must find the selection set to all pages; the range 9 to 9 in the request
      // must not leak into it.
      EXPECT_TRUE(p.all) << c.what;
      p = c.chosen;
      // Returning false cancels the job, which then has `cancelled` set and a status that is not
      // ok.
      return c.answer;
    };
    const PrintResult r = runPrintJob(
        doc, request, [&](Status&) { return std::make_unique<RecordingOutput>(pages, finished); },
        [&](std::string_view text, const document::FormSetting&, std::string_view, bool direct) {
          EXPECT_FALSE(direct) << c.what;
          order.emplace_back(text);
        });
    // Without pages the question is skipped, but both programs still run.
    const std::vector<std::string> expected =
        c.asked ? std::vector<std::string>{"before", "dialog", "after"} : std::vector<std::string>{"before", "after"};
    EXPECT_EQ(order, expected) << c.what;
    EXPECT_EQ(r.status.ok, c.ok) << c.what;
    EXPECT_EQ(r.cancelled, c.cancelled) << c.what;
    EXPECT_EQ(pages, c.printed) << c.what;
  }
}

}  // namespace
}  // namespace tabulon::print
