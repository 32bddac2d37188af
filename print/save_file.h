// A file replaced only when it is complete: written beside its target
// (staging/), flushed to the disk once, then put in the target's place in
// one step. Until commit() the old file stays as it was; cancel() (or the
// destructor) removes what was written. An existing target's permission
// bits carry over to the new file.
#pragma once

#include <string>
#include <string_view>

#include "staging/staged_file.h"

namespace tabulon::print {

class SaveFile {
 public:
  explicit SaveFile(std::string path) : path_(std::move(path)) {}
  ~SaveFile() { cancel(); }
  SaveFile(const SaveFile&) = delete;
  SaveFile& operator=(const SaveFile&) = delete;

  // Starts the new file; false with error() set when it cannot.
  bool open();
  // Buffered; false once any write failed.
  bool write(std::string_view bytes);
  // Writes out, syncs and puts the file at its path; false with error() set.
  bool commit();
  void cancel();

  const std::string& path() const { return path_; }
  // The system's reason for the last failure.
  const std::string& error() const { return error_; }

 private:
  bool flush();
  bool fail(int error);

  std::string path_;
  staging::StagedFile file_;
  std::string buffer_;
  std::string error_;
  bool failed_ = false;
};

}  // namespace tabulon::print
