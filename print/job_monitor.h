// Watching a print job while its pages are sent: a progress display is
// told where the pages go and how far the job is, and may stop it.
#pragma once

#include <string>

namespace tabulon::print {

// Where a job's pages go, as the progress display names it.
struct JobTarget {
  std::string document;    // the document's name (UTF-8)
  std::string printer;     // the printer's name
  std::string port;        // the device the printer sends to; empty when printing into a file
  std::string outputFile;  // the file the job writes into; empty when printing on the printer
};

class JobMonitor {
 public:
  virtual ~JobMonitor() = default;
  // The output is open and pages are about to be sent.
  virtual void begin(const JobTarget& target) = 0;
  // Before each page and once more after the last: `sent` of `total`
  // pages are done. False stops the job; nothing of it is kept.
  virtual bool progress(int sent, int total) = 0;
  // The job has ended, however it ended (also when begin was not called).
  virtual void end() = 0;
};

}  // namespace tabulon::print
