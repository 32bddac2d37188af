// A file written in the directory where it will live and shown under its
// final name only once it is complete, so that a failure, a kill or a full
// disk never leaves a partial file under that name nor a stray one beside
// it.
//
// Where the file system allows, the file has no name at all while it is
// written (O_TMPFILE) and is linked into place by commit(); a kill leaves
// nothing. Elsewhere it is written under a temporary name of one pattern,
// ".<target name>.<tag>-<pid>-<n>", which removeStale() recognises and
// removes once the process that made it is gone.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace staging {

class StagedFile {
 public:
  StagedFile() = default;
  ~StagedFile() { discard(); }
  StagedFile(StagedFile&& other) noexcept;
  StagedFile& operator=(StagedFile&& other) noexcept;
  StagedFile(const StagedFile&) = delete;
  StagedFile& operator=(const StagedFile&) = delete;

  // Starts a file for `target`, whose directory must exist, with the
  // permission bits `mode` (less the umask). `tag` stands for the program
  // in a temporary name. `unnamed` false asks for the named form even where
  // an unnamed file is possible. 0, or the errno value of the failure.
  int open(const std::string& target, mode_t mode, std::string_view tag, bool unnamed = true);

  bool isOpen() const { return fd_ >= 0; }
  bool isUnnamed() const { return isOpen() && named_.empty(); }
  int fd() const { return fd_; }
  const std::string& target() const { return target_; }

  // The file is open for reading and writing.
  // Writes all of `data`; false on a write error (errno tells).
  bool write(const void* data, std::size_t size);

  // Closes the file and puts it at the target name: with `replace` an
  // existing file of that name is replaced in one step; without, a taken
  // name fails with EEXIST. 0 or the errno value; on failure the file is
  // gone and the target is as it was.
  int commit(bool replace);

  // Closes and removes the file; the target stays as it was.
  void discard();

 private:
  int linkUnnamed(const std::string& name) const;
  std::string temporaryName() const;

  int fd_ = -1;
  std::string target_;
  std::string named_;  // the temporary name of the named form
  std::string tag_;
};

// The process id in `name` when it has the temporary-name pattern for `tag`
// (".<anything>.<tag>-<pid>-<n>").
std::optional<pid_t> stagedNameOwner(std::string_view name, std::string_view tag);

// Removes the files of `directory` ("" for the current one) with the
// temporary-name pattern for `tag` whose process no longer runs.
void removeStale(const std::string& directory, std::string_view tag);

}  // namespace staging
