// The menu bars of the main frame: one while no document is open, one
// while a document window is (it adds the document, page, view and window
// commands). Items name commands of the command table.
#pragma once

#include <vector>

namespace tabulon::ui {

struct MenuItem {
  enum Kind { Command, Separator, Submenu, RecentFiles, WindowList };
  Kind kind = Command;
  int command = 0;              // Command
  const char* title = nullptr;  // Submenu
  std::vector<MenuItem> items;  // Submenu
};

std::vector<MenuItem> menuBar(bool withDocument);

// The text shown while the recent-file list is empty.
inline constexpr const char* kRecentFilesEmptyText = "最新のﾌｧｲﾙ";

}  // namespace tabulon::ui
