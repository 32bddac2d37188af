// The list of print data files ever opened: profile section "Files", one
// full path per slot File00 to File99, in slot order. A missing entry is
// a free slot; the program never empties a slot.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tabulon::document {
class Profile;
}

namespace tabulon::ui {

inline constexpr const char* kFilesSection = "Files";
inline constexpr int kFileListSlots = 100;
// Shown instead of the creation time of a file that no longer exists.
inline constexpr const char* kDeletedFileText = "(ファイルは削除されています)";

// "File%02d" of the slot.
std::string fileListEntry(int slot);

// Records a normalised path (UTF-8): in the slot that holds exactly this
// path (bytes compared, letter case included), else in the first free
// slot. Returns the slot, or nullopt when all 100 slots hold other paths
// (or the profile could not be written).
std::optional<int> addToFileList(document::Profile& profile, std::string_view path);

// One row of the file-list dialog.
struct FileListRow {
  std::string path;      // as stored
  std::string formName;  // the form setting's FormName, else the file name (UTF-8)
  std::string created;   // "%Y/%m/%d %H:%M:%S" local time, or kDeletedFileText
};

// The rows for slots 0 to 99 in order, skipping free and empty slots. The
// form name is looked up under `settingsBase` (CP932) + "\" + the file
// name, without falling back to the default setting.
std::vector<FileListRow> fileListRows(document::Profile& profile, std::string_view settingsBase);

// The creation time of a file as the list shows it; nullopt when the
// file's status cannot be read.
std::optional<std::string> fileCreationText(const std::string& path);

}  // namespace tabulon::ui
