// Where form settings live and which one a document uses: the process-wide
// settings base and forced setting name, the section names built from them,
// and the resolution of a document's setting section.
//
// Names are CP932 byte strings.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tabulon::document {

class Profile;

inline constexpr std::string_view kDefaultSettingsBase = "Config";
inline constexpr std::string_view kWorkingCopyBase = "Temporary";

struct SettingsScope {
  std::string base{kDefaultSettingsBase};  // section under which all settings live
  std::string forcedName;  // when not empty, every document uses this setting
};

// The scope of this process; the command line sets it once at start-up and
// every document opened later reads it.
SettingsScope& settingsScope();

// base + "\\" + name
std::string settingSection(std::string_view base, std::string_view name);
// base + "\\" + "デフォルト"
std::string defaultSettingSection(std::string_view base);
// "Temporary\\" + name, the working copy of a setting being edited
std::string workingCopySection(std::string_view name);

// The setting name of a document path: the part after the last "\\" or
// "/" (CP932 bytes; a "\\" that is a trail byte does not count).
std::string settingNameOfPath(std::string_view cp932Path);
// The same for a UTF-8 path on disk; the name is converted to CP932
// (characters CP932 lacks become "?").
std::string settingNameOfUtf8Path(std::string_view utf8Path);

struct ResolvedSetting {
  std::string name;     // the setting name looked up (file name or forced name)
  std::string section;  // the section to read the setting from
  bool usesDefault = false;  // the named section is not a setting; the default stands in
};

// Resolves the setting section of a document whose setting name is
// `settingName`: the forced name replaces it when set; the section is
// base\name when that section holds FormLines, else the default section.
// Looking the section up creates it (empty) when missing, so that the
// dialog can list the name.
ResolvedSetting resolveSettingSection(Profile& profile, const SettingsScope& scope,
                                      std::string_view settingName);

// Lookups for the settings dialog.

// The section a setting being edited is read from: its working copy when
// that holds a setting, else its setting section when that does, else the
// default setting section.
std::string editingSourceSection(Profile& profile, std::string_view base, std::string_view name);

// The names the settings list shows: "デフォルト" first, then every
// subsection of base in store order that holds a setting or whose name is
// `activeName` (the active document's setting name; empty for none), names
// compared without regard to ASCII case.
std::vector<std::string> listedSettingNames(Profile& profile, std::string_view base,
                                            std::string_view activeName);

}  // namespace tabulon::document
