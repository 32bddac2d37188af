// A window that carries out commands by number and tells their state, so
// menus, toolbars and accelerators of the main frame route to the active
// document window, its view, or the frame itself.
#pragma once

namespace tabulon::ui {

struct CommandState {
  bool enabled = true;
  bool checked = false;
};

class CommandTarget {
 public:
  virtual ~CommandTarget() = default;
  // Carries out command id; false when this target does not handle it.
  virtual bool onCommand(int id) = 0;
  // Fills in the state of command id; false when this target does not
  // handle it.
  virtual bool onUpdateCommand(int id, CommandState& state) = 0;
};

}  // namespace tabulon::ui
