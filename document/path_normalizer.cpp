/*
 * Turns a path as written, with either separator, a drive letter, dots or the wrong letter case,
 * into an absolute path of "/" and names as the disk spells them. The text is first cut into a
 * list of components, behind those of the drive's folder or the current directory where needed,
 * and dots are resolved on that list without asking the disk. Only then is the path rebuilt from
 * the root down, looking up one component at a time. The drive mapping is a function handed in by
 * the caller and may be empty.
 */
#include "document/path_normalizer.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <optional>
#include <vector>

#include "document/profile.h"
#include "text/cp932.h"

namespace tabulon::document {

namespace {

bool isSeparator(char c) { return c == '/' || c == '\\'; }

bool isAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

char asciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool equalsIgnoreAsciiCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (asciiLower(a[i]) != asciiLower(b[i])) return false;
  }
  return true;
}

// lstat does not follow links, so a symbolic link counts as existing even when its target is
// missing.
bool exists(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0;
}

// The name in `folder` that equals `name` without regard to ASCII case
// (the first in byte order when several do); empty when none.
std::string findIgnoringCase(const std::string& folder, std::string_view name) {
  DIR* dir = ::opendir(folder.empty() ? "/" : folder.c_str());
  if (!dir) return {};
  std::string best;
  while (const dirent* entry = ::readdir(dir)) {
    std::string_view candidate(entry->d_name);
    // Keeping the smallest match makes the answer independent of the order in which readdir lists
    // the folder.
    if (equalsIgnoreAsciiCase(candidate, name) && (best.empty() || candidate < best)) best = candidate;
  }
  ::closedir(dir);
  return best;
}

// Appends the components of `path` to `parts`, resolving "." and "..".
// Without `backslashSeparates` only '/' separates.
void splitInto(std::string_view path, std::vector<std::string>& parts, bool backslashSeparates = true) {
  const auto separates = [&](char c) { return backslashSeparates ? isSeparator(c) : c == '/'; };
  size_t i = 0;
  while (i < path.size()) {
    while (i < path.size() && separates(path[i])) ++i;
    size_t j = i;
    while (j < path.size() && !separates(path[j])) ++j;
    if (j > i) {
      std::string_view part = path.substr(i, j - i);
      if (part == "..") {
        // At the root ".." has nothing to remove and is ignored: "/../a/./b/../c" leaves a and c.
        if (!parts.empty()) parts.pop_back();
      } else if (part != ".") {
        parts.emplace_back(part);
      }
    }
    i = j;
  }
}

}  // namespace

DriveLookup profileDriveLookup(Profile& profile) {
  // The profile is captured by reference and must outlive the returned function.
  return [&profile](char letter) {
    const char name[2] = {letter, 0};
    // Asked first because readString creates the section when the entry is missing, so a mere
    // lookup could otherwise change the profile.
    if (!profile.hasEntry(kDrivesSection, name)) return std::string();
    return text::cp932ToUtf8Lossy(profile.readString(kDrivesSection, name));
  };
}

std::string currentDirectory() {
  std::vector<char> buffer(4096);
  // Six tries cover buffers from 4096 bytes to 4 MiB, each four times the last.
  for (int attempt = 0; attempt < 6; ++attempt) {
    if (::getcwd(buffer.data(), buffer.size())) return buffer.data();
    buffer.resize(buffer.size() * 4);
  }
  return "/";
}

std::string normalizePath(std::string_view path, std::string_view currentDir, const DriveLookup& drives) {
  if (path.size() >= 2 && path[0] == '\\' && path[1] == '\\') return std::string(path);

  std::vector<std::string> parts;
  std::string_view rest = path;
  bool rooted = !rest.empty() && isSeparator(rest.front());
  if (rest.size() >= 2 && rest[1] == ':' && isAsciiLetter(rest[0])) {
    const char letter = static_cast<char>(rest[0] >= 'a' ? rest[0] - 'a' + 'A' : rest[0]);
    rest.remove_prefix(2);
    const std::string folder = drives ? drives(letter) : std::string();
    // With C mapped to /srv/shared, "C:\x" and "C:x" both become /srv/shared/x; unmapped, the
    // first becomes /x and the second is taken from currentDir.
    if (!folder.empty()) {
      // The drive's folder stands for its root.
      if (!isSeparator(folder.front())) splitInto(currentDir, parts);
      splitInto(folder, parts);
      rooted = true;
    } else {
      rooted = !rest.empty() && isSeparator(rest.front());
    }
  }
  if (!rooted) splitInto(currentDir, parts);
  splitInto(rest, parts);

  // Look every component up on disk; once one is missing the ones below it
  // cannot exist either.
  std::string result;
  bool found = true;
  for (const std::string& part : parts) {
    const std::string folder = result;
    std::string candidate = result;
    candidate.append("/").append(part);
    // The exact spelling is tried first, so a folder holding both "A" and "a" gives the one that
    // was asked for.
    if (found && !exists(candidate)) {
      const std::string actual = findIgnoringCase(folder.empty() ? "/" : folder, part);
      if (!actual.empty()) {
        candidate = result;
        candidate.append("/").append(actual);
      } else {
        found = false;
      }
    }
    result = std::move(candidate);
  }
  return result.empty() ? "/" : result;
}

std::optional<std::string> pathAsWritten(std::string_view path, std::string_view currentDir) {
  if (path.find('\\') == std::string_view::npos) return std::nullopt;  // nothing normalising would change
  std::vector<std::string> parts;
  if (path.empty() || path.front() != '/') splitInto(currentDir, parts, false);
  // Only "/" cuts here, so "dir/a\b" means the name "a\b" inside "dir"; dots are still resolved.
  splitInto(path, parts, false);
  std::string result;
  for (const std::string& part : parts) result.append("/").append(part);
  if (result.empty() || !exists(result)) return std::nullopt;
  return result;
}

std::string resolveDataPath(std::string_view cp932Name, std::string_view baseDir, const DriveLookup& drives) {
  // Conversion comes first because a CP932 character may have 0x5C as its second byte, which would
  // be cut as a separator; in UTF-8 that byte stands only for a real backslash.
  return normalizePath(text::cp932ToUtf8Lossy(cp932Name), baseDir, drives);
}

std::string parentFolder(std::string_view normalizedPath) {
  const size_t slash = normalizedPath.find_last_of('/');
  // "/a" and a name without a slash both give "/", while "/a/b" gives "/a".
  if (slash == std::string_view::npos || slash == 0) return "/";
  return std::string(normalizedPath.substr(0, slash));
}

std::string_view fileNamePart(std::string_view normalizedPath) {
  const size_t slash = normalizedPath.find_last_of('/');
  return slash == std::string_view::npos ? normalizedPath : normalizedPath.substr(slash + 1);
}

}  // namespace tabulon::document
