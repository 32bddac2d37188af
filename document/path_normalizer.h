// Paths as the document stores and opens them.
//
// Paths on disk are UTF-8. Paths written for the Windows program use "\"
// and "/" alike as separators and may start with a drive ("C:"); a drive
// maps to the folder the profile's section "Drives" names for its letter,
// else it is dropped. Each component is looked up on disk: one that does
// not exist as written is looked up again without regard to ASCII case,
// since the data was written for a file system that ignores case.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace tabulon::document {

class Profile;

inline constexpr const char* kDrivesSection = "Drives";

// The folder (UTF-8) that a drive letter (upper case) maps to; empty when
// the letter maps to nothing.
using DriveLookup = std::function<std::string(char letter)>;

// Entry "<letter>" of section "Drives" (for example C = /srv/shared).
DriveLookup profileDriveLookup(Profile& profile);

// The absolute, lexically normal form of `path` (UTF-8): relative paths
// are taken from `currentDir`, "." and ".." are resolved, separators become
// single "/", and every component is spelled as found on disk. A path that
// begins with two backslashes (a network path) is kept as it is.
std::string normalizePath(std::string_view path, std::string_view currentDir,
                          const DriveLookup& drives = {});

// The absolute form of `path` (UTF-8, or any bytes) when it names an
// existing file as written, with "\\" taken as part of a name (a file name
// holding a backslash, or a CP932 name whose second byte is 0x5C); nullopt
// when it has no backslash or names nothing as written.
std::optional<std::string> pathAsWritten(std::string_view path, std::string_view currentDir);

// A file name written in print data or a setting (CP932), as a path to
// open: converted to UTF-8, then normalised from `baseDir`.
std::string resolveDataPath(std::string_view cp932Name, std::string_view baseDir,
                            const DriveLookup& drives = {});

// The process's current directory ("/" when it cannot be read).
std::string currentDirectory();

// The folder part of a normalised path ("/" for a file in the root).
std::string parentFolder(std::string_view normalizedPath);
// The part after the last "/".
std::string_view fileNamePart(std::string_view normalizedPath);

}  // namespace tabulon::document
