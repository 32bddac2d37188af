/*
 * Maps a path to the entries on disk one component at a time, looking each up inside the directory
 * resolved so far. A directory is scanned only when the exact name is absent, so an exact match
 * wins over one in other case.
 */
#include "path_lookup.h"

#include <dirent.h>
#include <sys/stat.h>

#include "file_name.h"

namespace revadedi {

namespace {

bool exists(const std::string& path) {
  struct stat st;
  // lstat does not follow links, so a link with a missing target still counts as existing.
  return lstat(path.c_str(), &st) == 0;
}

// Looks for `name` in `directory` without regard to case.
bool findIgnoringCase(const std::string& directory, const std::string& name, std::string& found) {
  DIR* dir = opendir(directory.empty() ? "." : directory.c_str());
  if (!dir) return false;
  bool ok = false;
  while (dirent* e = readdir(dir)) {
    // With several matches the first one readdir returns is taken, in no defined order.
    if (equalsIgnoringCase(e->d_name, name)) {
      found = e->d_name;
      ok = true;
      break;
    }
  }
  closedir(dir);
  return ok;
}

}  // namespace

std::string resolveEntry(const std::string& directory, const std::string& name) {
  if (name.empty() || exists(directory + name)) return name;
  std::string found;
  if (findIgnoringCase(directory, name, found)) return found;
  return name;
}

std::string resolveDirectory(const std::string& directory) {
  std::string out;
  size_t i = 0;
  if (!directory.empty() && directory[0] == '/') {
    out = "/";
    i = 1;
  }
  while (i < directory.size()) {
    size_t end = directory.find('/', i);
    if (end == std::string::npos) end = directory.size();
    std::string part = directory.substr(i, end - i);
    if (!part.empty()) {
      if (part == "." || part == "..") {
        out += part;
      } else {
        out += resolveEntry(out, part);
      }
      out += '/';
    }
    i = end + 1;
  }
  // An empty directory becomes "./".
  return out.empty() ? std::string("./") : out;
}

}  // namespace revadedi
