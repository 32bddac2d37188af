// A print job: the programs before and after printing, the pages in
// range drawn by the page renderer into an output, and the document's
// preview flag restored afterwards.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "document/form_setting.h"
#include "print/job_monitor.h"
#include "print/page_output.h"
#include "print/page_range.h"
#include "print/program_text.h"
#include "render/surface.h"

namespace tabulon::print {

// Draws pages on one of the threads that draw a job's pages at once.
class PageDrawer {
 public:
  virtual ~PageDrawer() = default;
  virtual void drawPage(render::Surface& surface, int page) = 0;
};

// What a job needs of the open document.
class PrintableDocument {
 public:
  virtual ~PrintableDocument() = default;
  virtual int pageCount() const = 0;
  virtual bool preview() const = 0;
  virtual void setPreview(bool preview) = 0;
  virtual const document::FormSetting& formSetting() const = 0;
  // Full path of the print data file, UTF-8.
  virtual std::string dataPath() const = 0;
  // Draws page `page` (from 1) on a printer surface at 100 %; the
  // document's current page and zoom stay as they are.
  virtual void drawPage(render::Surface& surface, int page) = 0;
  // A drawer for one of several threads drawing pages at once, made on
  // the job's thread; null when pages are drawn on the job's thread only.
  virtual std::unique_ptr<PageDrawer> concurrentDrawer() { return nullptr; }
};

struct PrintRequest {
  bool direct = true;  // no print dialog: the command line's direct print
  PageSelection pages;
  WindowHooks window;
  // Told how far the pages are and may stop the job; null for none.
  JobMonitor* monitor = nullptr;
  // Interactive print (direct off): the print dialog, asked once the
  // before-program has run, with all pages preset; it may narrow them.
  // False ends the job (cancelled). Not asked for a document without pages.
  std::function<bool(PageSelection& pages)> askPages;
  // Threads that draw pages at once (0: as many as the machine has). The
  // pages still reach the output in order; a job of one page, a document
  // without a concurrent drawer and an output that draws only in order
  // use the job's thread.
  int jobs = 1;
};

struct PrintResult {
  Status status;
  int pagesPrinted = 0;
  bool ranProgramInstead = false;  // PrtCmd printed instead of the spooler
  bool cancelled = false;          // the dialog or the monitor stopped the job; nothing was kept
};

// Runs a program text; replaceable for tests.
using ProgramRunner = std::function<void(std::string_view cp932Text, const document::FormSetting& setting,
                                         std::string_view dataPath, bool direct)>;
ProgramRunner defaultProgramRunner(const WindowHooks& hooks = {});

// Opens the output of a job once it is known that pages are printed.
using OutputFactory = std::function<std::unique_ptr<PageOutput>(Status& status)>;

// The print sequence: PrtBfrCmd; then, if UsePrtMng is on or PrtCmd is
// empty, the pages of the direct-print range drawn into the output (with
// the preview flag cleared), else PrtCmd instead; then PrtAftCmd. The
// preview flag is the same afterwards; the document's current page and
// zoom are never touched. Fails for a document without pages, an empty
// range and when the output fails; a program that cannot be started or
// fails is not an error. A job the monitor stops is dropped like a failed
// one (no file, no queued job) and marked cancelled. Without `runProgram`
// the programs run for real, with the request's window hooks.
PrintResult runPrintJob(PrintableDocument& document, const PrintRequest& request, const OutputFactory& output,
                        const ProgramRunner& runProgram = {});

}  // namespace tabulon::print
