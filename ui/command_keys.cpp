#include "ui/command_keys.h"

#include <QKeyEvent>
#include <QKeySequence>

#include "ui/command_table.h"

namespace tabulon::ui {

std::vector<int> commandsForKey(const QKeyEvent& event) {
  const QKeySequence pressed(event.keyCombination());
  std::vector<int> ids;
  for (const CommandInfo& info : commandTable()) {
    if (info.keys[0] == '\0') continue;
    for (const QKeySequence& keys : QKeySequence::listFromString(QString::fromUtf8(info.keys)))
      if (keys.matches(pressed) == QKeySequence::ExactMatch) ids.push_back(info.id);
  }
  return ids;
}

}  // namespace tabulon::ui
