// Which commands of the command table a pressed key stands for.
#pragma once

#include <vector>

class QKeyEvent;

namespace tabulon::ui {

// The commands whose shortcut keys are exactly the pressed combination,
// in table order.
std::vector<int> commandsForKey(const QKeyEvent& event);

}  // namespace tabulon::ui
