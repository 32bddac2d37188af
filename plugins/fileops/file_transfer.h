// Copying, moving and deleting one file on disk without ever leaving a
// partial or missing file behind: data goes to a temporary file in the
// target's directory, which is then renamed onto the target name.
#pragma once

#include <string>
#include <string_view>

namespace filwright {

enum class TransferStatus {
  Done,
  TargetExists,      // not replacing and the target is there
  NoTargetDirectory, // the target's directory is missing
  Failed,            // anything else (source unreadable, disk full, ...)
};

// Copies the data, permission bits (less the umask) and modification time.
// With `replace` an existing target is replaced in one step; otherwise an
// existing target gives TargetExists. Failure leaves an existing target as
// it was. A source whose size or modification time changed during the copy
// fails it.
TransferStatus copyFile(const std::string& source, const std::string& target, bool replace);

// Renames a file; across file systems it is copied and the source removed
// once the copy is complete. Without `replace` an existing target gives
// TargetExists. Failure leaves the source in place.
TransferStatus moveFile(const std::string& source, const std::string& target, bool replace);

// Data is staged in an unnamed file where the file system allows (see
// staging/), else under ".<name>.fwtmp-<pid>-<n>" beside the target.
inline constexpr std::string_view kStagingTag = "fwtmp";

// True for a name of a staged file (of this or another process).
bool isStagedName(std::string_view name);

// Removes the staged files in `directory` whose process is gone.
void removeStaleStagedFiles(const std::string& directory);

// Deletes one file. A directory or a read-only file is not deleted.
bool deleteFile(const std::string& path);

// True for a file the host's file system would call read-only: no write
// permission for anyone.
bool isReadOnly(const std::string& path);

bool isDirectory(const std::string& path);

}  // namespace filwright
