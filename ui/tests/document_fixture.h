// A print document for window tests: data written into a private folder,
// its form setting in a profile of the test's own.
#pragma once

#include <memory>
#include <string>

#include "document/form_setting.h"
#include "document/tabulon_doc.h"
#include "platform/printer_catalogue.h"
#include "ui/tests/private_profile.h"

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
                           const platform::PrinterCatalogue* printers = nullptr, const std::string& name = "FORM.TXT") {
    const std::string path = store_.write(name, data);
    store_.setting(name, setting);
    document::DocumentEnvironment env = store_.environment();
    env.printers = printers;
    doc_ = std::make_unique<document::CTabulonDoc>(env);
    opened_ = doc_->open(path);
  }

  bool opened() const { return opened_; }
  document::CTabulonDoc& doc() { return *doc_; }
  std::string file(const std::string& name) const { return store_.file(name); }
  std::string folder() const { return store_.folder(); }

 private:
  PrivateProfile store_;
  std::unique_ptr<document::CTabulonDoc> doc_;
  bool opened_ = false;
};

}  // namespace tabulon::ui::testing
