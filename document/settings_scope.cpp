/*
 * Builds the profile section names under which form settings are kept and picks the section a
 * document or the settings dialog reads from. A document's name goes through settingNameOfUtf8Path
 * into resolveSettingSection, which joins it to the scope's base and falls back to the default
 * section. The dialog's lookups probe the same sections but put the working copy first.
 * sectionIsSetting decides in each case whether a section counts as a setting, because a section
 * may exist and still be empty.
 */
#include "document/settings_scope.h"

#include "document/form_setting.h"
#include "document/profile.h"
#include "text/cp932.h"

namespace tabulon::document {

// Callers get the shared object itself, and documents keep a pointer to it, so a change made here
// takes effect at their next read or reload.
SettingsScope& settingsScope() {
  static SettingsScope scope;
  return scope;
}

std::string settingSection(std::string_view base, std::string_view name) {
  std::string section(base);
  section += '\\';
  section += name;
  return section;
}

std::string defaultSettingSection(std::string_view base) {
  return settingSection(base, kDefaultSettingName);
}

std::string workingCopySection(std::string_view name) {
  return settingSection(kWorkingCopyBase, name);
}

std::string settingNameOfPath(std::string_view cp932Path) {
  std::size_t cut = 0;
  // Steps by whole characters: in a name starting with the bytes 0x95 0x5C the loop jumps over the
  // 0x5C, so cut stays in front of the character.
  for (std::size_t i = 0; i < cp932Path.size(); i += text::cp932CharLength(cp932Path, i))
    if (cp932Path[i] == '\\' || cp932Path[i] == '/') cut = i + 1;
  return std::string(cp932Path.substr(cut));
}

std::string settingNameOfUtf8Path(std::string_view utf8Path) {
  // In UTF-8 "\\" and "/" never occur inside a character.
  const std::size_t cut = utf8Path.find_last_of("\\/");
  const std::string_view name = cut == std::string_view::npos ? utf8Path : utf8Path.substr(cut + 1);
  return text::utf8ToCp932Lossy(name);
}

ResolvedSetting resolveSettingSection(Profile& profile, const SettingsScope& scope,
                                      std::string_view settingName) {
  ResolvedSetting r;
  r.name = scope.forcedName.empty() ? std::string(settingName) : scope.forcedName;
  const std::string named = settingSection(scope.base, r.name);
  profile.createSection(named);
  if (sectionIsSetting(profile, named)) {
    r.section = named;
  } else {
    // r.name keeps the name that was looked up even though the default section is read.
    r.section = defaultSettingSection(scope.base);
    r.usesDefault = true;
  }
  return r;
}

std::string editingSourceSection(Profile& profile, std::string_view base, std::string_view name) {
  std::string section = workingCopySection(name);
  if (sectionIsSetting(profile, section)) return section;
  section = settingSection(base, name);
  if (sectionIsSetting(profile, section)) return section;
  return defaultSettingSection(base);
}

std::vector<std::string> listedSettingNames(Profile& profile, std::string_view base,
                                            std::string_view activeName) {
  std::vector<std::string> names{std::string(kDefaultSettingName)};
  for (std::string& name : profile.subsections(base)) {
    if (text::cp932EqualsIgnoreAsciiCase(name, kDefaultSettingName)) continue;
    const bool active = !activeName.empty() && text::cp932EqualsIgnoreAsciiCase(name, activeName);
    // The active name is listed even while its section is still the empty one that
    // resolveSettingSection created.
    if (active || sectionIsSetting(profile, settingSection(base, name))) names.push_back(std::move(name));
  }
  return names;
}

}  // namespace tabulon::document
