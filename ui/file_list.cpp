#include "ui/file_list.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cstdio>
#include <ctime>

#include "document/profile.h"
#include "text/cp932.h"

namespace tabulon::ui {

namespace {

constexpr const char* kFormNameEntry = "FormName";

// The part after the last separator ("\" as the original wrote it, or "/").
std::string_view fileNameOf(std::string_view path) {
  const size_t cut = path.find_last_of("/\\");
  return cut == std::string_view::npos ? path : path.substr(cut + 1);
}

}  // namespace

std::string fileListEntry(int slot) {
  char name[16];
  std::snprintf(name, sizeof name, "File%02d", slot);
  return name;
}

std::optional<int> addToFileList(document::Profile& profile, std::string_view path) {
  std::optional<int> target;
  // One transaction, so two programs started together never take the same
  // free slot.
  const bool ok = profile.transaction([&] {
    std::optional<int> freeSlot;
    for (int slot = 0; slot < kFileListSlots; ++slot) {
      const std::string entry = fileListEntry(slot);
      if (!profile.hasEntry(kFilesSection, entry)) {
        if (!freeSlot) freeSlot = slot;
        continue;
      }
      if (profile.readString(kFilesSection, entry) == path) {
        target = slot;
        return true;  // already recorded
      }
    }
    if (!freeSlot) return true;
    target = freeSlot;
    return profile.writeString(kFilesSection, fileListEntry(*freeSlot), path);
  });
  return ok ? target : std::nullopt;
}

std::optional<std::string> fileCreationText(const std::string& path) {
  struct statx status {};
  if (::statx(AT_FDCWD, path.c_str(), 0, STATX_BTIME | STATX_MTIME, &status) != 0) return std::nullopt;
  // Not every file system keeps a birth time; the last change of the
  // contents is the nearest it has then.
  const time_t seconds = static_cast<time_t>((status.stx_mask & STATX_BTIME) != 0 ? status.stx_btime.tv_sec
                                                                                  : status.stx_mtime.tv_sec);
  struct tm local {};
  if (::localtime_r(&seconds, &local) == nullptr) return std::nullopt;
  char text[32];
  std::strftime(text, sizeof text, "%Y/%m/%d %H:%M:%S", &local);
  return std::string(text);
}

std::vector<FileListRow> fileListRows(document::Profile& profile, std::string_view settingsBase) {
  std::vector<FileListRow> rows;
  profile.snapshot([&] {
    for (int slot = 0; slot < kFileListSlots; ++slot) {
      const std::string entry = fileListEntry(slot);
      if (!profile.hasEntry(kFilesSection, entry)) continue;
      FileListRow row;
      row.path = profile.readString(kFilesSection, entry);
      if (row.path.empty()) continue;
      const std::string_view fileName = fileNameOf(row.path);
      const std::string section =
          std::string(settingsBase) + "\\" + text::utf8ToCp932Lossy(fileName);
      // hasEntry first: reading would create the section of every listed
      // file, and they would then show up as form settings.
      std::string formName;
      if (profile.hasEntry(section, kFormNameEntry)) {
        formName = text::cp932ToUtf8Lossy(profile.readString(section, kFormNameEntry));
      }
      row.formName = formName.empty() ? std::string(fileName) : formName;
      row.created = fileCreationText(row.path).value_or(kDeletedFileText);
      rows.push_back(std::move(row));
    }
  });
  return rows;
}

}  // namespace tabulon::ui
