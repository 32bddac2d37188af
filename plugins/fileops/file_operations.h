// What Filwright does with one selected file: copy, move, delete, count as
// existing, or add up its size, with the messages, questions, log lines and
// counts that go with each outcome.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "plugins/bind/host_ui.h"
#include "plugins/fileops/switches.h"
#include "plugins/fileops/walk.h"

namespace filwright {

// Where the texts of one operation go: failures to the log and, unless
// /IE, to an error box; successes to the log; announcements, unless /NM, to
// an information box.
class Reporter {
 public:
  Reporter(const Switches& switches, std::string_view caption) : switches_(switches), caption_(caption) {}
  void failure(const std::string& text) const;
  void failure(const std::string& text, std::string_view caption) const;
  void success(const std::string& text) const;
  void announce(const std::string& text) const;

 private:
  const Switches& switches_;
  std::string_view caption_;
};

// Ends the process as the host expects after a file that cannot be opened.
[[noreturn]] void endProcessAfterOpenFailure();

class FileOperations {
 public:
  FileOperations(const Switches& switches, Walk& walk, brimble::ProgressWindow* progress)
      : switches_(switches), walk_(walk), progress_(progress) {}

  void copy(const FileJob& job);
  void move(const FileJob& job);
  void remove(const FileJob& job);
  void exist(const FileJob& job);
  void size(const FileJob& job);
  // A part of a multi-part record-manager file: it must open, else the
  // process ends as for a size that cannot be taken.
  void existPart(const FileJob& job);

  int32_t count() const { return count_; }
  double bytes() const { return bytes_; }

 private:
  struct TransferTexts;
  void transfer(const FileJob& job, const TransferTexts& texts);
  void transferOntoExisting(const FileJob& job, const TransferTexts& texts, const Reporter& report);
  void transferIntoNewDirectory(const FileJob& job, const TransferTexts& texts, const Reporter& report);

  const Switches& switches_;
  Walk& walk_;
  brimble::ProgressWindow* progress_;
  int32_t count_ = 0;
  double bytes_ = 0;
};

}  // namespace filwright
