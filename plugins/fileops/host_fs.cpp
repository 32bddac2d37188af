/*
 * Translates between the host's paths and names on disk, lists directories in the host's order,
 * and finds names whose case differs from what was asked for. The lookup keeps an index per
 * directory for the life of the object, so code that creates or deletes files has to report it
 * through remember() and forget() to keep the index in step.
 */
#include "plugins/fileops/host_fs.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>

#include "plugins/bind/host_path.h"
#include "text/cp932.h"

namespace filwright {
namespace {

// Works on bytes: in UTF-8 the bytes of a multi-byte character are all 0x80 or above, so they pass
// through unchanged.
std::string foldAscii(std::string s) {
  for (char& c : s) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return s;
}

// Used for sorting, where the direction of folding matters: '_' lies between 'Z' and 'a', so "aab"
// comes before "a_b" here but would come after it in lower case.
std::string upperAscii(std::string s) {
  for (char& c : s) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return s;
}

// Uses lstat, so a symbolic link that leads nowhere still counts as existing.
bool exists(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0;
}

}  // namespace

std::optional<std::string> toNativePath(std::string_view hostPath) {
  // Separators are replaced while the text is still CP932, where byte 0x5C can also be the second
  // half of a two-byte character; a plain byte replacement would damage such names.
  auto native = tabulon::text::cp932ToUtf8(tabulon::text::cp932ReplaceChar(brimble::withoutDrivePrefix(hostPath), '\\', '/'));
  if (!native) return std::nullopt;
  // A NUL inside the text would cut the path short.
  if (native->find('\0') != std::string::npos) return std::nullopt;
  return brimble::matchDiskCase(*native);
}

std::optional<std::string> toHostName(std::string_view nativeName) { return tabulon::text::utf8ToCp932(nativeName); }

std::vector<DirEntry> listDirectory(const std::string& nativeDirectory) {
  std::vector<DirEntry> entries;
  const std::string base = nativeDirectory.empty() ? "." : nativeDirectory;
  DIR* dir = opendir(base.c_str());
  // A directory that cannot be opened gives the same empty list as one with no entries.
  if (dir == nullptr) return entries;
  while (const dirent* e = readdir(dir)) {
    const std::string name = e->d_name;
    if (name == "." || name == "..") continue;
    auto hostName = toHostName(name);
    if (!hostName) continue;
    DirEntry entry;
    if (e->d_type == DT_REG || e->d_type == DT_DIR) {
      // The listing says what it is; no need to ask again.
      entry.isDirectory = e->d_type == DT_DIR;
      entry.isRegularFile = e->d_type == DT_REG;
    } else {
      // Links (followed) and file systems that do not tell.
      const std::string path = joinPath(base, name);
      struct stat st;
      // lstat is needed only when the listing gives no type at all. It has to run before the stat
      // below, which follows the link and overwrites st.
      entry.isLink = e->d_type == DT_LNK || (e->d_type == DT_UNKNOWN && lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode));
      if (stat(path.c_str(), &st) != 0) continue;
      entry.isDirectory = S_ISDIR(st.st_mode);
      entry.isRegularFile = S_ISREG(st.st_mode);
    }
    entry.hostName = std::move(*hostName);
    entry.nativeName = name;
    entries.push_back(std::move(entry));
  }
  closedir(dir);
  // The host's file system lists names in upper-case order.
  std::sort(entries.begin(), entries.end(), [](const DirEntry& a, const DirEntry& b) {
    // Names equal apart from case are ordered by their bytes, so "A.txt" comes before "a.txt"
    // whatever order the disk returned them in.
    const std::string fa = upperAscii(a.nativeName), fb = upperAscii(b.nativeName);
    return fa != fb ? fa < fb : a.nativeName < b.nativeName;
  });
  return entries;
}

// An empty directory yields the bare name, which keeps the path relative, and the root "/" gets no
// second slash.
std::string joinPath(const std::string& directory, const std::string& name) {
  if (directory.empty()) return name;
  if (directory.back() == '/') return directory + name;
  return directory + "/" + name;
}

// Maps the folded name to the name on disk. A directory that cannot be opened is remembered as
// empty and is not read again.
std::map<std::string, std::string>& CaseInsensitiveLookup::index(const std::string& directory) {
  auto it = directories_.find(directory);
  if (it != directories_.end()) return it->second;
  std::map<std::string, std::string> names;
  if (DIR* dir = opendir(directory.empty() ? "." : directory.c_str())) {
    while (const dirent* e = readdir(dir)) {
      const std::string name = e->d_name;
      const std::string key = foldAscii(name);
      auto [pos, inserted] = names.emplace(key, name);
      // When names differ only in case the smallest in byte order wins, so "README" is chosen over
      // "readme" regardless of the reading order.
      if (!inserted && name < pos->second) pos->second = name;
    }
    closedir(dir);
  }
  return directories_.emplace(directory, std::move(names)).first->second;
}

std::optional<std::string> CaseInsensitiveLookup::find(const std::string& directory, const std::string& name) {
  const std::string exact = joinPath(directory, name);
  // An exact match wins and does not need the index, so the directory is read only after a miss.
  if (exists(exact)) return exact;
  auto& names = index(directory);
  auto it = names.find(foldAscii(name));
  if (it == names.end()) return std::nullopt;
  const std::string other = joinPath(directory, it->second);
  // The index may be older than the disk, so a hit is checked, and a name that has gone is
  // dropped.
  if (!exists(other)) {
    names.erase(it);
    return std::nullopt;
  }
  return other;
}

// Does nothing for a directory not yet indexed, as its first reading will pick the name up from
// disk. An entry already held under the same folded name is kept.
void CaseInsensitiveLookup::remember(const std::string& directory, const std::string& name) {
  auto it = directories_.find(directory);
  if (it != directories_.end()) it->second.emplace(foldAscii(name), name);
}

void CaseInsensitiveLookup::forget(const std::string& directory, const std::string& name) {
  auto it = directories_.find(directory);
  if (it != directories_.end()) it->second.erase(foldAscii(name));
}

}  // namespace filwright
