// The four toolbars of the main frame, in their docking order, with their
// buttons (0 is a separator).
#pragma once

#include <span>
#include <vector>

namespace tabulon::ui {

struct BarInfo {
  int showCommand;         // the command that shows and hides the bar
  const char* objectName;  // names the bar in the saved layout
  const char* title;       // shown while the bar floats
  std::vector<int> buttons;
};

std::span<const BarInfo> frameBars();

}  // namespace tabulon::ui
