/*
 * Keeps the recent-file list in numbered profile entries. Reading closes the gaps left by missing
 * or empty entries, and adding reads, reorders and rewrites the whole list inside one transaction.
 */
#include "ui/recent_files.h"

#include <algorithm>

#include "document/profile.h"

namespace tabulon::ui {

namespace {

std::string entryName(int n) { return "File" + std::to_string(n); }

}  // namespace

std::vector<std::string> readRecentFiles(document::Profile& profile) {
  std::vector<std::string> files;
  profile.snapshot([&] {
    for (int n = 1; n <= kRecentFileCount; ++n) {
      if (!profile.hasEntry(kRecentFilesSection, entryName(n))) continue;
      std::string path = profile.readString(kRecentFilesSection, entryName(n));
      if (!path.empty()) files.push_back(std::move(path));
    }
  });
  return files;
}

std::vector<std::string> addRecentFile(document::Profile& profile, std::string_view path) {
  std::vector<std::string> files;
  profile.transaction([&] {
    files = readRecentFiles(profile);
    // The comparison is exact: a path spelled with different case stays as a separate entry.
    files.erase(std::remove(files.begin(), files.end(), path), files.end());
    files.insert(files.begin(), std::string(path));
    if (files.size() > kRecentFileCount) files.resize(kRecentFileCount);
    // Goes through all nine numbers so that no old entry survives: with 3 files, File1 to File3
    // are written and File4 to File9 deleted.
    for (int n = 1; n <= kRecentFileCount; ++n) {
      const size_t i = static_cast<size_t>(n - 1);
      const bool ok = i < files.size() ? profile.writeString(kRecentFilesSection, entryName(n), files[i])
                                       : profile.deleteEntry(kRecentFilesSection, entryName(n));
      if (!ok) return false;
    }
    return true;
  });
  return files;
}

}  // namespace tabulon::ui
