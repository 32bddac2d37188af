#include "print/print_job.h"

#include <algorithm>

#include "print/concurrent_pages.h"
#include "print/worker_pool.h"

namespace tabulon::print {
namespace {

// Keeps the document's preview flag for the duration of a job and puts it
// back however the job ends.
class DocumentStateGuard {
 public:
  explicit DocumentStateGuard(PrintableDocument& document) : document_(document), preview_(document.preview()) {}
  ~DocumentStateGuard() { document_.setPreview(preview_); }
  DocumentStateGuard(const DocumentStateGuard&) = delete;
  DocumentStateGuard& operator=(const DocumentStateGuard&) = delete;

 private:
  PrintableDocument& document_;
  bool preview_;
};

// Tells the monitor that the job has ended, however it ends.
class MonitorEnd {
 public:
  explicit MonitorEnd(JobMonitor* monitor) : monitor_(monitor) {}
  ~MonitorEnd() {
    if (monitor_) monitor_->end();
  }
  MonitorEnd(const MonitorEnd&) = delete;
  MonitorEnd& operator=(const MonitorEnd&) = delete;

 private:
  JobMonitor* monitor_;
};

PrintResult cancelledJob(PageOutput& output, int pagesSent) {
  output.abort();
  PrintResult result;
  result.status = Status::failure("printing was cancelled after " + std::to_string(pagesSent) + " pages");
  result.cancelled = true;
  return result;
}

// The last word of the monitor, then the output completed.
PrintResult finishJob(PageOutput& output, JobMonitor* monitor, const PageSpan& span, PrintResult result) {
  if (monitor && !monitor->progress(result.pagesPrinted, span.count()))
    return cancelledJob(output, result.pagesPrinted);
  result.status = output.finish();
  if (!result.status.ok) result.pagesPrinted = 0;
  return result;
}

// Sends the pages on `jobs` threads when both the document and the output
// can; false (nothing sent) when either cannot.
bool sendConcurrently(PrintableDocument& document, PageOutput& output, const PageSpan& span, JobMonitor* monitor,
                      int jobs, SendResult& sent) {
  if (output.maxPagesAtOnce() > 0) jobs = std::min(jobs, output.maxPagesAtOnce());
  if (jobs < 2) return false;
  std::vector<std::unique_ptr<PageDrawer>> drawers;
  for (int i = 0; i < std::min(jobs, span.count()); ++i) {
    drawers.push_back(document.concurrentDrawer());
    if (!drawers.back()) return false;
  }
  Status status;
  std::unique_ptr<PageDrawing> first = output.newPage(span.first, status);
  if (!first) {
    if (!status.ok) sent.status = status;
    return !status.ok;
  }
  sent = sendPagesConcurrently(output, std::move(first), drawers, span, monitor);
  return true;
}

PrintResult printPages(PrintableDocument& document, const PrintRequest& request, const OutputFactory& makeOutput) {
  PrintResult result;
  const MonitorEnd monitorEnd(request.monitor);
  PageSelection pages = request.pages;
  if (!request.direct) {
    if (document.pageCount() == 0) return result;  // nothing to print, nothing to ask
    pages = PageSelection{};
    if (request.askPages && !request.askPages(pages)) {
      result.status = Status::failure("printing was cancelled in the print dialog");
      result.cancelled = true;
      return result;
    }
  }
  const std::optional<PageSpan> span = directPrintPages(document.pageCount(), pages);
  if (!span) {
    result.status = Status::failure("the document has no pages to print");
    return result;
  }
  if (span->empty()) {
    result.status = Status::failure("no page in the range " + std::to_string(pages.first) + " to " +
                                    std::to_string(pages.last) + " (the document has " +
                                    std::to_string(document.pageCount()) + " pages)");
    return result;
  }
  std::unique_ptr<PageOutput> output = makeOutput(result.status);
  if (!output) {
    if (result.status.ok) result.status = Status::failure("no output for the print job");
    return result;
  }

  DocumentStateGuard state(document);
  // A print job is never a preview: WALLPAPER is skipped, rotation follows printing.
  document.setPreview(false);
  JobMonitor* monitor = request.monitor;
  if (const int jobs = workerCount(request.jobs); jobs > 1 && span->count() > 1) {
    if (SendResult sent; sendConcurrently(document, *output, *span, monitor, jobs, sent)) {
      if (sent.cancelled) return cancelledJob(*output, sent.pagesSent);
      if (!sent.status.ok) {
        output->abort();
        result.status = sent.status;
        return result;
      }
      result.pagesPrinted = sent.pagesSent;
      return finishJob(*output, monitor, *span, result);
    }
  }
  for (int page = span->first; page <= span->last; ++page) {
    if (monitor && !monitor->progress(result.pagesPrinted, span->count()))
      return cancelledJob(*output, result.pagesPrinted);
    Status status;
    render::Surface* surface = output->beginPage(page, status);
    if (!surface) {
      output->abort();
      result.status = status.ok ? Status::failure("cannot start page " + std::to_string(page)) : status;
      return result;
    }
    document.drawPage(*surface, page);
    if (page == span->last) output->noMorePages();
    if (status = output->endPage(); !status.ok) {
      output->abort();
      result.status = status;
      return result;
    }
    ++result.pagesPrinted;
  }
  return finishJob(*output, monitor, *span, result);
}

}  // namespace

ProgramRunner defaultProgramRunner(const WindowHooks& hooks) {
  // The hooks are captured by value, so the runner may outlive the caller's object.
  return [hooks](std::string_view text, const document::FormSetting& setting, std::string_view path, bool direct) {
    runProgramText(text, setting, path, direct, hooks);
  };
}

PrintResult runPrintJob(PrintableDocument& document, const PrintRequest& request, const OutputFactory& output,
                        const ProgramRunner& runner) {
  const ProgramRunner runProgram = runner ? runner : defaultProgramRunner(request.window);
  // The setting is copied: the programs may run long, and the job must
  // see the same texts from start to end.
  const document::FormSetting setting = document.formSetting();
  const std::string path = document.dataPath();

  if (!setting.PrtBfrCmd.empty()) runProgram(setting.PrtBfrCmd, setting, path, request.direct);
  PrintResult result;
  // With UsePrtMng 0 and a non-empty PrtCmd the program prints; in the other cases the pages are
  // drawn here.
  if (setting.UsePrtMng != 0 || setting.PrtCmd.empty()) {
    result = printPages(document, request, output);
  } else {
    runProgram(setting.PrtCmd, setting, path, request.direct);
    result.ranProgramInstead = true;
  }
  // Runs even when printing the pages failed.
  if (!setting.PrtAftCmd.empty()) runProgram(setting.PrtAftCmd, setting, path, request.direct);
  return result;
}

}  // namespace tabulon::print
