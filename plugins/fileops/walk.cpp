#include "plugins/fileops/walk.h"

#include <sys/stat.h>

#include "plugins/fileops/event_log.h"
#include "plugins/fileops/file_transfer.h"
#include "plugins/fileops/messages.h"
#include "plugins/fileops/wildcard.h"
#include "text/cp932.h"

namespace filwright {

Walk::Walk(std::string_view source, std::string_view destination, const Switches& switches,
           bool followDirectoryLinks)
    : switches_(switches), hasDestination_(!destination.empty()), followDirectoryLinks_(followDirectoryLinks) {
  const std::string current = currentDirectoryText();
  PathParts sourceParts = splitPath(source, current);
  sourceDirectory_ = std::move(sourceParts.directory);
  sourcePattern_ = std::move(sourceParts.name);
  if (hasDestination_) {
    PathParts targetParts = splitPath(destination, current);
    targetDirectory_ = std::move(targetParts.directory);
    targetPattern_ = splitTargetPattern(targetParts.name);
  }
}

void Walk::run(const Action& action) {
  std::set<std::pair<dev_t, ino_t>> ancestors;
  walkDirectory(sourceDirectory_, targetDirectory_, action, ancestors);
}

FileJob Walk::jobFor(const Place& place, std::string_view hostName, std::string_view nativeName,
                     bool keepCaretExtension) {
  FileJob job;
  job.place = &place;
  job.sourceName = std::string(hostName);
  job.sourcePath = place.sourceDirectory + job.sourceName;
  job.sourceNative = joinPath(place.sourceDirectoryNative, std::string(nativeName));
  if (hasDestination_) {
    const std::string name = targetName(hostName, targetPattern_, keepCaretExtension);
    job.targetPath = place.targetDirectory + name;
    auto nativeTarget = tabulon::text::cp932ToUtf8(name);
    if (place.targetDirectoryUsable && nativeTarget && !nativeTarget->empty() && nativeTarget->find_first_of(std::string_view("/\0", 2)) == std::string::npos) {
      auto existing = lookup_.find(place.targetDirectoryNative, *nativeTarget);
      job.targetExists = existing.has_value();
      job.targetNative = existing ? std::move(*existing) : joinPath(place.targetDirectoryNative, *nativeTarget);
    }
  }
  return job;
}

void Walk::walkDirectory(const std::string& sourceDirectory, const std::string& targetDirectory,
                         const Action& action, std::set<std::pair<dev_t, ino_t>>& ancestors) {
  Place place;
  place.sourceDirectory = sourceDirectory;
  place.targetDirectory = targetDirectory;
  const auto sourceNative = toNativePath(sourceDirectory);
  if (!sourceNative) return;
  place.sourceDirectoryNative = *sourceNative;
  if (hasDestination_) {
    // A destination that cannot exist still lets every file report its failure.
    const auto targetNative = toNativePath(targetDirectory);
    place.targetDirectoryUsable = targetNative.has_value();
    place.targetDirectoryNative = targetNative.value_or(std::string());
  }

  struct stat st;
  if (stat(place.sourceDirectoryNative.empty() ? "." : place.sourceDirectoryNative.c_str(), &st) != 0 ||
      !S_ISDIR(st.st_mode)) {
    return;
  }
  // A directory reached again through a link is not walked twice.
  const auto self = std::make_pair(st.st_dev, st.st_ino);
  if (!ancestors.insert(self).second) return;

  // Staged files a killed call left (where a file system has no unnamed
  // files) go; those of calls still running are no files of the host's.
  removeStaleStagedFiles(place.sourceDirectoryNative);
  if (hasDestination_ && place.targetDirectoryUsable) removeStaleStagedFiles(place.targetDirectoryNative);

  // Files and subdirectories are both listed before anything is done, so
  // that directories made by the operation itself are not walked into.
  const std::vector<DirEntry> entries = listDirectory(place.sourceDirectoryNative);
  for (const DirEntry& entry : entries) {
    if (!entry.isRegularFile || isStagedName(entry.nativeName) || !matchesPattern(entry.hostName, sourcePattern_)) continue;
    if (isExcluded(switches_, entry.hostName)) {
      appendLog(switches_.logPath, message(text::kExcluded, {place.sourceDirectory + entry.hostName}));
      continue;
    }
    action(jobFor(place, entry.hostName, entry.nativeName));
  }
  if (switches_.recurse) {
    for (const DirEntry& entry : entries) {
      if (!entry.isDirectory || (entry.isLink && !followDirectoryLinks_)) continue;
      // One level down is written as the host writes it: name and `\`.
      walkDirectory(sourceDirectory + entry.hostName + '\\',
                    hasDestination_ ? targetDirectory + entry.hostName + '\\' : std::string(), action, ancestors);
    }
  }
  ancestors.erase(self);
}

}  // namespace filwright
