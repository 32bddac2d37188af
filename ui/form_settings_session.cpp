/*
 * Keeps the edits of a settings dialog in the profile until they are accepted. An edit goes
 * through save into a working-copy section; commit moves the working copies that hold a setting
 * into their setting sections, and discard drops them. The shared state is names_, whose positions
 * are the indexes the operations take and return, so an index from before a remove may point
 * elsewhere afterwards. Failures come back as message texts, while an index out of range throws
 * from at().
 */
#include "ui/form_settings_session.h"

#include <unordered_set>

#include "text/cp932.h"
#include "document/profile.h"
#include "document/settings_file.h"
#include "document/settings_scope.h"

namespace tabulon::ui {

using document::FormSetting;

FormSettingsSession::FormSettingsSession(document::Profile& profile, std::string base, std::string activeName)
    : profile_(profile), base_(std::move(base)), activeName_(std::move(activeName)) {
  names_ = document::listedSettingNames(profile_, base_, activeName_);
  // The active setting may have no section yet. The find check keeps it from being listed twice,
  // also when the two spellings differ only in ASCII case.
  if (!activeName_.empty() && !find(activeName_)) names_.push_back(activeName_);
}

std::optional<std::size_t> FormSettingsSession::find(std::string_view name) const {
  for (std::size_t i = 0; i < names_.size(); ++i)
    if (text::cp932EqualsIgnoreAsciiCase(names_[i], name)) return i;
  return std::nullopt;
}

std::optional<std::size_t> FormSettingsSession::initialSelection() const {
  // With no active document the first entry is chosen. With one, the constructor has made sure its
  // name is listed, but find can still come back empty after that entry was renamed or removed.
  if (activeName_.empty()) return std::size_t{0};
  return find(activeName_);
}

FormSetting FormSettingsSession::read(std::size_t index) {
  return document::readFormSetting(profile_, document::editingSourceSection(profile_, base_, names_.at(index)));
}

SessionResult FormSettingsSession::profileFailure() const {
  // Reads the profile's last error, so it has to be called straight after the operation that
  // failed.
  return {"設定を保存できませんでした: " + profile_.lastError()};
}

SessionResult FormSettingsSession::save(std::size_t index, const FormSetting& onScreen) {
  if (!document::writeFormSetting(profile_, document::workingCopySection(names_.at(index)), onScreen))
    return profileFailure();
  return {};
}

std::size_t FormSettingsSession::add(std::string name) {
  // Touches only the list. Until save writes a working copy for the name, commit finds no setting
  // there and passes over it.
  names_.push_back(std::move(name));
  return names_.size() - 1;
}

std::size_t FormSettingsSession::copy(std::string name, const FormSetting& onScreen, SessionResult* result) {
  // The new entry stays in the list even when the save fails; the caller learns of that through
  // result alone.
  const std::size_t index = add(std::move(name));
  *result = save(index, onScreen);
  return index;
}

std::size_t FormSettingsSession::rename(std::size_t index, std::string name, const FormSetting& onScreen,
                                        SessionResult* result) {
  const std::string old = names_.at(index);
  // Both deletions share one transaction, and a false from either makes it fail, so the entry
  // keeps its old name and position. They take effect here and do not wait for commit.
  const bool deleted = profile_.transaction([&] {
    return profile_.deleteSection(document::workingCopySection(old)) &&
           profile_.deleteSection(document::settingSection(base_, old));
  });
  if (!deleted) {
    *result = profileFailure();
    return index;
  }
  names_[index] = std::move(name);
  *result = save(index, onScreen);
  return index;
}

std::size_t FormSettingsSession::remove(std::size_t index, SessionResult* result) {
  const std::string name = names_.at(index);
  const bool deleted = profile_.transaction([&] {
    return profile_.deleteSection(document::workingCopySection(name)) &&
           profile_.deleteSection(document::settingSection(base_, name));
  });
  if (!deleted) {
    *result = profileFailure();
    return index;
  }
  *result = {};
  names_.erase(names_.begin() + static_cast<std::ptrdiff_t>(index));
  // Removing entry 3 selects entry 2; removing entry 0 selects the one that moved up into its
  // place.
  return index > 0 ? index - 1 : 0;
}

SessionResult FormSettingsSession::importFile(const std::string& path, const FormSetting& onScreen) {
  const document::ImportResult imported = document::importSettingsFile(profile_, base_, path, onScreen);
  // Names written before a failure are in the profile: list them either way.
  std::unordered_set<std::string> listed;
  listed.reserve(names_.size() + imported.imported.size());
  // The set holds case-folded names, so with "ABC" listed an imported "abc" adds no second entry,
  // and a name imported twice is appended once.
  for (const std::string& name : names_) listed.insert(text::cp932FoldAsciiCase(name));
  for (const std::string& name : imported.imported)
    if (listed.insert(text::cp932FoldAsciiCase(name)).second) names_.push_back(name);
  if (!imported.ok) return {imported.error};
  return {};
}

namespace {

SessionResult writeFile(const std::string& path, const std::string& bytes) {
  if (!document::writeSettingsFile(path, bytes)) return {kFileCreateFailedMessage};
  return {};
}

}  // namespace

SessionResult FormSettingsSession::exportSelected(std::size_t index, const FormSetting& onScreen) {
  const std::string& name = names_.at(index);
  // The name is converted before the slash test, so the test sees the characters that would make
  // up the file name.
  const std::string fileName = text::cp932ToUtf8Lossy(name) + ".ini";
  // A name that is not one file name cannot be created here.
  if (fileName.find('/') != std::string::npos) return {kFileCreateFailedMessage};
  return writeFile(fileName, document::exportSettingsSection(name, onScreen));
}

SessionResult FormSettingsSession::exportAll() {
  std::string bytes;
  for (std::size_t i = 0; i < names_.size(); ++i) bytes += document::exportSettingsSection(names_[i], read(i));
  return writeFile(kAllSettingsFileName, bytes);
}

SessionResult FormSettingsSession::commit() {
  const bool stored = profile_.transaction([&] {
    for (const std::string& name : names_) {
      const std::string copy = document::workingCopySection(name);
      // Entries never edited have no working copy; skipping them leaves their stored sections as
      // they are.
      if (!document::sectionIsSetting(profile_, copy)) continue;
      if (!document::writeFormSetting(profile_, document::settingSection(base_, name),
                                      document::readFormSetting(profile_, copy)))
        return false;
    }
    return true;
  });
  if (!stored) return profileFailure();
  // The working copies go only after the transaction has succeeded, so a failed OK leaves the
  // edits there for another try.
  return discard();
}

SessionResult FormSettingsSession::discard() {
  if (!profile_.deleteSection(document::kWorkingCopyBase)) return profileFailure();
  return {};
}

}  // namespace tabulon::ui
