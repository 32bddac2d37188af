// What the system settings dialog shows of the control-code and extension
// tables: the tree of labels (roots, groups and entries) and the
// description of each entry.
//
// Entries are addressed by their slot in the dialog's working set: slot k
// (1 to 49) is control-code entry k, slot 50 + k extension entry k.
#pragma once

#include <string>
#include <vector>

namespace tabulon::ui {

inline constexpr int kSystemSlotCount = 100;
inline constexpr int kExtensionSlotBase = 50;

// One item of the tree, in the order the tree shows them (each item after
// its parent, children in order).
struct SystemTreeItem {
  const char* label;  // UTF-8
  int depth;          // 0 for the two roots
  int slot;           // the entry's slot; -1 for a root or group
};
const std::vector<SystemTreeItem>& systemTreeItems();

// The description of the entry in `slot` (UTF-8, lines separated by
// "\n"); "情報無し" for a slot without one.
std::string systemEntryDescription(int slot);

inline constexpr const char* kNoDescription = "情報無し";

}  // namespace tabulon::ui
