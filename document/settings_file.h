// Settings files ("*.ini"): export of one form setting as a section, and
// import of every section of a file into the profile. The files are CP932
// with CR LF line ends, so files written by the Windows program import
// unchanged.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "document/form_setting.h"

namespace tabulon::document {

class Profile;

// Message of an import whose file cannot be opened (UTF-8, shown as is).
inline constexpr const char* kImportOpenFailedMessage = "ファイルのオープンに失敗しました";

// "ﾃﾞﾌｫﾙﾄ設定", the name older files give the default setting.
inline constexpr std::string_view kLegacyDefaultSettingName = "\xC3\xDE\xCC\xAB\xD9\xC4\x90\xDD\x92\xE8";

// Largest settings file import reads; settings files are a few kilobytes.
inline constexpr std::size_t kMaxSettingsFileSize = 16u << 20;

// One section of a settings file: header, every key in file order and the
// empty line, CP932 with CR LF. Values are written as held (flags as 0 or
// 1, integers not forced into ranges); a line break inside a value would
// end the line and is cut off there.
std::string exportSettingsSection(std::string_view name, const FormSetting& setting);

// Writes export text (sections joined) to a file (UTF-8 path), replacing
// it only once everything is written. False with the reason in *error.
bool writeSettingsFile(const std::string& path, std::string_view bytes, std::string* error = nullptr);

struct ImportedSection {
  std::string name;  // "ﾃﾞﾌｫﾙﾄ設定" already renamed to "デフォルト"
  FormSetting setting;
};

struct SettingsFileContents {
  std::vector<ImportedSection> sections;  // accepted sections, in file order
  std::vector<std::string> warnings;      // UTF-8: values that were refused
};

// Parses a settings file. Fields a section does not set keep the values of
// the section before it, the first section those of `start` (the setting
// on screen, or the defaults).
SettingsFileContents parseSettingsFile(std::string_view bytes, const FormSetting& start = {});

// The same, handing each accepted section to `take` as it is read (name and
// fields are valid during the call); stops early when `take` returns false.
// Refused values are added to `warnings`. False when `take` stopped it.
bool forEachSettingsSection(std::string_view bytes, const FormSetting& start, std::vector<std::string>& warnings,
                            const std::function<bool(const std::string& name, const FormSetting& setting)>& take);

struct ImportResult {
  bool ok = false;            // the file could be read
  std::string error;          // UTF-8 message when not ok
  std::vector<std::string> imported;  // setting names written, in file order
  std::vector<std::string> warnings;  // UTF-8
};

// Imports every accepted section into base\name: the working copy
// Temporary\name is deleted and the fields are written (ranges forced),
// the whole file in one transaction.
ImportResult importSettings(Profile& profile, std::string_view base, std::string_view bytes,
                            const FormSetting& start = {});
// The same for a file on disk (UTF-8 path); a file that cannot be opened
// gives kImportOpenFailedMessage, one larger than kMaxSettingsFileSize or
// one that cannot be read an error that says so.
ImportResult importSettingsFile(Profile& profile, std::string_view base, const std::string& path,
                                const FormSetting& start = {});

}  // namespace tabulon::document
