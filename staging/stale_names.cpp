/*
 * Finds leftover temporary files by their names and unlinks those whose process is gone.
 * removeStale() walks one directory and hands each entry to stagedNameOwner(), which takes the
 * name apart from its right end. An entry with no owner, or whose owner still runs, stays.
 */
#include <dirent.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <string>

#include "staging/staged_file.h"

namespace staging {
namespace {

// The decimal number that `text` is in whole, if any.
std::optional<long> wholeNumber(std::string_view text) {
  long value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// Signal 0 delivers nothing and only checks that the process exists; EPERM means it exists but may
// not be signalled, so it counts as running.
bool processRuns(pid_t pid) { return kill(pid, 0) == 0 || errno == EPERM; }

}  // namespace

std::optional<pid_t> stagedNameOwner(std::string_view name, std::string_view tag) {
  // ".<target>.<tag>-<pid>-<n>"
  if (name.size() < 2 || name[0] != '.') return std::nullopt;
  const std::size_t lastDash = name.rfind('-');
  if (lastDash == std::string_view::npos || !wholeNumber(name.substr(lastDash + 1))) return std::nullopt;
  // name[0] is a dot, so lastDash is at least 1 and the subtraction cannot wrap.
  const std::size_t pidDash = name.rfind('-', lastDash - 1);
  if (pidDash == std::string_view::npos) return std::nullopt;
  const std::optional<long> pid = wholeNumber(name.substr(pidDash + 1, lastDash - pidDash - 1));
  if (!pid || *pid <= 0) return std::nullopt;
  const std::string suffix = "." + std::string(tag);
  const std::string_view head = name.substr(0, pidDash);
  // With `<=`, something must stand before the tag: ".fwtmp-123-4" leaves a head equal to the
  // suffix and is refused.
  if (head.size() <= suffix.size() || head.substr(head.size() - suffix.size()) != suffix) return std::nullopt;
  return static_cast<pid_t>(*pid);
}

void removeStale(const std::string& directory, std::string_view tag) {
  const std::string base = directory.empty() ? "." : directory;
  DIR* dir = opendir(base.c_str());
  if (dir == nullptr) return;
  while (const dirent* entry = readdir(dir)) {
    const std::optional<pid_t> owner = stagedNameOwner(entry->d_name, tag);
    if (owner && !processRuns(*owner)) unlinkat(dirfd(dir), entry->d_name, 0);
  }
  closedir(dir);
}

}  // namespace staging
