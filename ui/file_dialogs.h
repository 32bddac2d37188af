// The open-file dialog the settings dialogs use, and their filters, which
// are written in the "description|patterns|...||" form of the settings
// dialogs' texts.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <string>

class QWidget;

namespace tabulon::ui {

inline constexpr const char* kAllFilesFilter = "すべてのファイル (*.*)|*.*||";
inline constexpr const char* kProgramFilesFilter = "実行ファイル (*.exe)|*.exe|すべてのファイル (*.*)|*.*||";
inline constexpr const char* kSettingsFilesFilter = "設定ファイル (*.ini)|*.ini||";

// The name filters of such a filter text, one per description, for a Qt
// file dialog: "*.*" becomes "*", since names on this system need no dot.
QStringList qtNameFilters(const char* filter);

// Shows an open-file dialog starting at `start` (a file or folder name,
// UTF-8; "*.ini" starts in the current folder with that pattern). Returns
// the chosen path (UTF-8), or nothing when cancelled.
using OpenFileDialog =
    std::function<std::optional<std::string>(QWidget* parent, const std::string& start, const char* filter)>;
std::optional<std::string> showOpenFileDialog(QWidget* parent, const std::string& start, const char* filter);

}  // namespace tabulon::ui
