// The host's paths on this file system. A host path is CP932 with `\` or
// `/` separators and may begin with a drive prefix such as "C:", which is
// dropped. On disk paths are UTF-8. A component not found as written is
// looked up again without regard to ASCII case, as the host's file system
// ignores case.
#pragma once

#include <sys/stat.h>

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace filwright {

// The path on disk, or nullopt when the text is not valid CP932.
std::optional<std::string> toNativePath(std::string_view hostPath);

// A file name on disk as the host sees it, or nullopt when it has no CP932 form.
std::optional<std::string> toHostName(std::string_view nativeName);

// One entry of a directory listing.
struct DirEntry {
  std::string hostName;    // CP932
  std::string nativeName;  // as on disk
  bool isDirectory = false;
  bool isRegularFile = false;
  bool isLink = false;  // a symbolic link (isDirectory and isRegularFile tell what it leads to)
};

// Every entry of a native directory except "." and "..", following
// symbolic links, sorted by name without regard to case. Names that have no
// CP932 form, and entries whose link leads nowhere, are left out.
std::vector<DirEntry> listDirectory(const std::string& nativeDirectory);

// Finds names inside directories without regard to ASCII case. Each
// directory is read once and remembered; names made by the caller are
// added with remember().
class CaseInsensitiveLookup {
 public:
  // `directory` + `name` as it exists on disk: as written when that exists,
  // else the first entry whose name equals it ignoring case; nullopt when
  // neither exists.
  std::optional<std::string> find(const std::string& directory, const std::string& name);
  void remember(const std::string& directory, const std::string& name);
  void forget(const std::string& directory, const std::string& name);

 private:
  std::map<std::string, std::string>& index(const std::string& directory);
  std::map<std::string, std::map<std::string, std::string>> directories_;
};

// Joins a native directory and a name with one `/`.
std::string joinPath(const std::string& directory, const std::string& name);

}  // namespace filwright
