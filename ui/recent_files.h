// The recent-file menu's list: the 9 files opened last, most recent
// first, kept in the profile (section "Recent File List", File1 to File9).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tabulon::document {
class Profile;
}

namespace tabulon::ui {

inline constexpr const char* kRecentFilesSection = "Recent File List";
inline constexpr int kRecentFileCount = 9;

std::vector<std::string> readRecentFiles(document::Profile& profile);
// Puts `path` at the top (taking it out further down) and keeps 9.
std::vector<std::string> addRecentFile(document::Profile& profile, std::string_view path);

}  // namespace tabulon::ui
