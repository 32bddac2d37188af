// What window tests open documents with: a profile in memory, the
// settings scope, and a private folder for print data.
#pragma once

#include <QTemporaryDir>

#include <fstream>
#include <memory>
#include <string>

#include "document/form_setting.h"
#include "document/profile.h"
#include "document/settings_scope.h"
#include "document/tabulon_doc.h"

namespace tabulon::ui::testing {

class PrivateProfile {
 public:
  PrivateProfile() : profile_(document::Profile::openInMemory()) {}

  document::Profile& profile() { return *profile_; }
  const document::SettingsScope& scope() const { return scope_; }

  // Documents read with this profile and scope, without changing folder.
  document::DocumentEnvironment environment() {
    document::DocumentEnvironment env;
    env.profile = profile_.get();
    env.scope = &scope_;
    env.changeDirectory = false;
    return env;
  }

  // Writes print data into the private folder; its full path.
  std::string write(const std::string& name, const std::string& data) {
    std::string path = file(name);
    std::ofstream(path, std::ios::binary) << data;
    return path;
  }
  void setting(const std::string& fileName, const document::FormSetting& s) {
    document::writeFormSetting(*profile_, document::settingSection(scope_.base, fileName), s);
  }
  std::string file(const std::string& name) const { return dir_.path().toStdString() + "/" + name; }
  std::string folder() const { return dir_.path().toStdString(); }

 private:
  QTemporaryDir dir_;
  std::unique_ptr<document::Profile> profile_;
  document::SettingsScope scope_;
};

}  // namespace tabulon::ui::testing
