// What every command of the main frame looks like: menu text, shortcut
// keys, status-bar prompt, tool tip and icon. Menus, toolbars and
// accelerators are all built from this one table.
#pragma once

#include <span>

namespace tabulon::ui {

struct CommandInfo {
  int id;
  const char* text;     // menu text with "&" mnemonic; "\t" and the key text as shown
  const char* keys;     // shortcut keys in portable text, ";" between several; "" none
  const char* prompt;   // status-bar prompt
  const char* tip;      // tool tip
  const char* themeIcon;  // name in the desktop's icon theme; "" none
};

std::span<const CommandInfo> commandTable();
// The entry of `id`; nullptr when the table has none.
const CommandInfo* findCommand(int id);

}  // namespace tabulon::ui
