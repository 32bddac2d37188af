/*
 * Turns a host path into one that names what is on this disk. A path that exists as written is
 * returned at once; any other is walked from the left, each component being tested against the
 * part already resolved, so a corrected directory name is used to look up the names below it. A
 * directory is read only where the exact spelling is absent. Nothing is created or changed on
 * disk, and no state is kept between calls.
 */
#include "plugins/bind/host_path.h"

#include <dirent.h>
#include <sys/stat.h>

#include <optional>

namespace brimble {
namespace {

char lowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool equalsIgnoringAsciiCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (lowerAscii(a[i]) != lowerAscii(b[i])) return false;
  }
  return true;
}

bool exists(const std::string& path) {
  struct stat st {};
  // lstat does not follow a final symbolic link, so a dangling link still counts as existing and
  // keeps its spelling.
  return ::lstat(path.c_str(), &st) == 0;
}

// The smallest entry of `directory` equal to `name` ignoring ASCII case.
std::optional<std::string> scanFor(const std::string& directory, std::string_view name) {
  DIR* dir = ::opendir(directory.c_str());
  if (dir == nullptr) return std::nullopt;
  std::optional<std::string> best;
  while (const dirent* e = ::readdir(dir)) {
    const std::string_view candidate = e->d_name;
    // readdir promises no order, so the byte-wise smallest match is kept to give a repeatable
    // result: "B.txt" wins over "b.TXT". The name is copied because a later readdir may overwrite
    // the entry.
    if (equalsIgnoringAsciiCase(candidate, name) && (!best || candidate < *best)) best = std::string(candidate);
  }
  ::closedir(dir);
  return best;
}

}  // namespace

std::string_view withoutDrivePrefix(std::string_view hostPath) {
  if (hostPath.size() >= 2 && hostPath[1] == ':' &&
      ((hostPath[0] >= 'A' && hostPath[0] <= 'Z') || (hostPath[0] >= 'a' && hostPath[0] <= 'z'))) {
    hostPath.remove_prefix(2);
  }
  return hostPath;
}

std::string matchDiskCase(const std::string& path) {
  if (path.empty() || exists(path)) return path;
  std::string resolved;
  std::size_t pos = 0;
  if (path[0] == '/') {
    resolved = "/";
    pos = 1;
  }
  bool searching = true;
  // With a trailing slash pos ends up equal to the size. For "/out/" the second round starts at 5,
  // finds an empty component, adds nothing and leaves pos at 6, which ends the loop.
  while (pos <= path.size()) {
    std::size_t slash = path.find('/', pos);
    if (slash == std::string::npos) slash = path.size();
    const std::string component = path.substr(pos, slash - pos);
    std::string next = component;
    if (searching && !component.empty() && component != "." && component != "..") {
      if (!exists(resolved + component)) {
        // An empty prefix means a relative path, whose first component is looked up in the current
        // directory; the "." is not added to the result.
        if (auto found = scanFor(resolved.empty() ? "." : resolved, component)) {
          next = *found;
        } else {
          searching = false;  // nothing below a missing component can exist
        }
      }
    }
    resolved += next;
    if (slash < path.size()) resolved += '/';
    pos = slash + 1;
  }
  return resolved;
}

}  // namespace brimble
