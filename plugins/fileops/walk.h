// The walk over the files a source path selects: one directory's matching
// files in name order, then, with /S, each subdirectory the same way with
// the destination one level deeper.
#pragma once

#include <sys/types.h>

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include "plugins/fileops/host_fs.h"
#include "plugins/fileops/path_split.h"
#include "plugins/fileops/switches.h"

namespace filwright {

// A directory being walked and the destination directory that goes with it.
struct Place {
  std::string sourceDirectory;        // CP932, ends in a separator or `:`
  std::string sourceDirectoryNative;  // on disk
  std::string targetDirectory;        // CP932; empty for operations without a destination
  std::string targetDirectoryNative;
  bool targetDirectoryUsable = true;  // false when the destination has no form on disk
};

// One file to process.
struct FileJob {
  const Place* place = nullptr;
  std::string sourceName;    // CP932
  std::string sourcePath;    // CP932: source directory + name
  std::string sourceNative;  // on disk
  std::string targetPath;    // CP932: target directory + derived name
  std::optional<std::string> targetNative;  // nullopt when the derived name has no form on disk
  bool targetExists = false;                // when the job was made
};

class Walk {
 public:
  using Action = std::function<void(const FileJob&)>;

  // `source` and `destination` are the host's paths as given; `destination`
  // is empty for operations without one. Without `followDirectoryLinks`, /S
  // does not go down through a symbolic link, so that nothing outside the
  // tree is reached.
  Walk(std::string_view source, std::string_view destination, const Switches& switches,
       bool followDirectoryLinks = true);

  // Runs `action` for every selected file that is not excluded; excluded
  // files are logged.
  void run(const Action& action);

  // The job for a file named `hostName` / `nativeName` in `place`.
  FileJob jobFor(const Place& place, std::string_view hostName, std::string_view nativeName,
                 bool keepCaretExtension = false);

  // Tells the walk that a name now exists in a native directory.
  void created(const std::string& nativeDirectory, const std::string& nativeName) {
    lookup_.remember(nativeDirectory, nativeName);
  }

 private:
  void walkDirectory(const std::string& sourceDirectory, const std::string& targetDirectory, const Action& action,
                     std::set<std::pair<dev_t, ino_t>>& ancestors);

  const Switches& switches_;
  bool hasDestination_;
  bool followDirectoryLinks_;
  std::string sourceDirectory_;
  std::string sourcePattern_;
  std::string targetDirectory_;
  TargetPattern targetPattern_;
  CaseInsensitiveLookup lookup_;
};

}  // namespace filwright
