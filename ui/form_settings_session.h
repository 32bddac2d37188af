// The form settings dialog's side of the profile: the settings list, the
// working copies ("Temporary\\" + name) through which every edit goes, the
// list operations, OK and Cancel, import and export. No widgets: the
// dialog hands in the values on screen and shows what comes back.
//
// Names are CP932; messages UTF-8.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "document/form_setting.h"

namespace tabulon::document {
class Profile;
}

namespace tabulon::ui {

inline constexpr const char* kFileCreateFailedMessage = "ファイルの作成に失敗しました";
// The file an export of all settings writes, in the current directory.
inline constexpr const char* kAllSettingsFileName = "Tabulon.ini";

// The outcome of an operation that touches the profile or a file:
// an empty message means it worked.
struct SessionResult {
  std::string message;  // UTF-8, shown to the user when not empty
  bool ok() const { return message.empty(); }
};

class FormSettingsSession {
 public:
  // Lists the settings of `base`: "デフォルト" first, then every subsection
  // that holds a setting or is named `activeName` (the active document's
  // setting name; empty without a document). A document setting that has
  // no section at all is listed at the end.
  FormSettingsSession(document::Profile& profile, std::string base, std::string activeName = {});

  const std::vector<std::string>& names() const { return names_; }
  const std::string& base() const { return base_; }
  // Position of a name in the list (ASCII case ignored).
  std::optional<std::size_t> find(std::string_view name) const;
  // The entry to select on opening: the active document's, else the first.
  std::optional<std::size_t> initialSelection() const;

  // The setting of list entry `index`: its working copy when that holds a
  // setting, else its setting section when that does, else the default.
  document::FormSetting read(std::size_t index);
  // Writes the values on screen to the entry's working copy.
  SessionResult save(std::size_t index, const document::FormSetting& onScreen);

  // List operations; names are already checked (checkNewName). Each returns
  // the position of the entry that is to be selected next.
  std::size_t add(std::string name);
  // Appends `name` and writes `onScreen` (the source's values) to its
  // working copy.
  std::size_t copy(std::string name, const document::FormSetting& onScreen, SessionResult* result);
  // Deletes the old name's working copy and setting section at once, puts
  // `name` in its place and writes `onScreen` to the new working copy.
  std::size_t rename(std::size_t index, std::string name, const document::FormSetting& onScreen,
                     SessionResult* result);
  // Deletes the working copy and setting section at once and removes the
  // entry; the entry above it is selected.
  std::size_t remove(std::size_t index, SessionResult* result);

  // Imports a settings file (UTF-8 path) into the setting sections; the
  // imported names missing from the list are appended.
  SessionResult importFile(const std::string& path, const document::FormSetting& onScreen);

  // Writes one section (the selected setting's values on screen) to
  // name + ".ini" in the current directory.
  SessionResult exportSelected(std::size_t index, const document::FormSetting& onScreen);
  // Writes every listed setting, read as read() does, to Tabulon.ini in the
  // current directory. The caller saves the values on screen first.
  SessionResult exportAll();

  // OK: every working copy that holds a setting is written to its setting
  // section, all in one transaction; then "Temporary" is deleted. On a
  // failure nothing is stored and the working copies stay.
  SessionResult commit();
  // Cancel: "Temporary" is deleted.
  SessionResult discard();

 private:
  SessionResult profileFailure() const;

  document::Profile& profile_;
  std::string base_;
  std::string activeName_;
  std::vector<std::string> names_;
};

}  // namespace tabulon::ui
