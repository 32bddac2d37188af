// A print document for window tests: data written into a private folder,
// its form setting in a profile of the test's own.
#pragma once

#include <QTemporaryDir>

#include <fstream>
#include <memory>
#include <string>

#include "document/form_setting.h"
#include "document/profile.h"
#include "document/settings_scope.h"
#include "document/tabulon_doc.h"
#include "platform/printer_catalogue.h"

namespace tabulon::ui::testing {

// `pages` pages of a few lines each, separated by form feeds.
inline std::string pagesOfText(int pages) {
  std::string data;
  for (int page = 1; page <= pages; ++page) {
    for (int line = 0; line < 3; ++line) data += "page " + std::to_string(page) + " line\r\n";
    if (page < pages) data += "\x0c";
  }
  return data;
}

class DocumentFixture {
 public:
  // Opens `data` as the file NAME.TXT with `setting` stored for it;
  // `printers` null means only the built-in PDF printer.
  explicit DocumentFixture(const std::string& data, const document::FormSetting& setting = {},
                           const platform::PrinterCatalogue* printers = nullptr, const std::string& name = "FORM.TXT")
      : profile_(document::Profile::openInMemory()) {
    path_ = file(name);
    std::ofstream(path_, std::ios::binary) << data;
    document::writeFormSetting(*profile_, document::settingSection(scope_.base, name), setting);
    document::DocumentEnvironment env;
    env.profile = profile_.get();
    env.printers = printers;
    env.scope = &scope_;
    env.changeDirectory = false;
    doc_ = std::make_unique<document::CTabulonDoc>(env);
    opened_ = doc_->open(path_);
  }

  bool opened() const { return opened_; }
  document::CTabulonDoc& doc() { return *doc_; }
  std::string file(const std::string& name) const { return dir_.path().toStdString() + "/" + name; }
  std::string folder() const { return dir_.path().toStdString(); }

 private:
  QTemporaryDir dir_;
  std::unique_ptr<document::Profile> profile_;
  document::SettingsScope scope_;
  std::string path_;
  std::unique_ptr<document::CTabulonDoc> doc_;
  bool opened_ = false;
};

}  // namespace tabulon::ui::testing
