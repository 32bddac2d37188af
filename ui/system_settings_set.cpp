/*
 * Moves the 100 slots between the profile, the built-in tables and a text with one slot per line.
 * A small table gives each section its first slot, so that reading, restoring and writing run the
 * same loop over it. Restoring and importing change only the slots in memory; the profile changes
 * when the set is written.
 */
#include "ui/system_settings_set.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "document/code_table.h"
#include "document/profile.h"
#include "ui/system_settings_entries.h"

namespace tabulon::ui {
namespace {

// Entry 49 of the first table falls in slot 49, just below the second table's slot 50, and entry
// 49 of the second in slot 99, the last one.
constexpr std::size_t kWrittenPerTable = 49;

// Where a table's entries live: entry k in slot firstSlot + k.
struct Table {
  const char* section;
  std::size_t firstSlot;
  const std::vector<std::string>& (*builtin)();
};
const Table kTables[] = {
    {document::kControlSection, 0, &document::builtinControlTable},
    {document::kExtensionSection, kExtensionSlotBase, &document::builtinExtensionTable},
};

}  // namespace

SystemSettingsSet SystemSettingsSet::read(document::Profile& profile) {
  SystemSettingsSet set;
  for (const Table& t : kTables) {
    const std::vector<std::string>& defaults = t.builtin();
    for (std::size_t number = 0; number <= defaults.size(); ++number) {
      const std::string fallback = number == 0 ? std::string() : defaults[number - 1];
      set.slots_[t.firstSlot + number] =
          profile.readString(t.section, document::codeTableEntryName(static_cast<int>(number)), fallback);
    }
  }
  return set;
}

void SystemSettingsSet::restoreDefaults() {
  for (const Table& t : kTables) {
    const std::vector<std::string>& defaults = t.builtin();
    slots_[t.firstSlot].clear();
    for (std::size_t number = 1; number <= defaults.size(); ++number) slots_[t.firstSlot + number] = defaults[number - 1];
  }
}

bool SystemSettingsSet::importFile(const std::string& path, std::string* error) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) {
    *error = path + " を開けません (" + std::strerror(errno) + ")。";
    return false;
  }
  // Only the first 100 lines are read, however long the file is.
  Slots lines{};
  std::size_t line = 0;
  int c = 0;
  // The size test comes first: after the 100th line feed no further byte is taken and lines[100]
  // is not touched.
  while (line < lines.size() && (c = std::fgetc(file)) != EOF) {
    if (c == '\n') {
      if (!lines[line].empty() && lines[line].back() == '\r') lines[line].pop_back();
      ++line;
    } else {
      lines[line].push_back(static_cast<char>(c));
    }
  }
  if (line < lines.size() && !lines[line].empty() && lines[line].back() == '\r') lines[line].pop_back();
  // fgetc returns EOF for the end and for an error alike, so the stream is asked, before it is
  // closed.
  const bool failed = std::ferror(file) != 0;
  std::fclose(file);
  if (failed) {
    *error = path + " を読めません。";
    return false;
  }
  // Replaced only after the whole read succeeded, so a failure leaves the old slots in place.
  slots_ = std::move(lines);
  return true;
}

std::string SystemSettingsSet::fileText() const {
  std::string text;
  for (const std::string& slot : slots_) text.append(slot).append("\r\n");
  return text;
}

bool SystemSettingsSet::write(document::Profile& profile) const {
  return profile.transaction([&] {
    for (const Table& t : kTables)
      for (std::size_t number = 1; number <= kWrittenPerTable; ++number)
        if (!profile.writeString(t.section, document::codeTableEntryName(static_cast<int>(number)),
                                 slots_[t.firstSlot + number]))
          return false;
    return true;
  });
}

}  // namespace tabulon::ui
