// The direct print of an open document: when the printer is set up in the
// print sequence.
#include <gtest/gtest.h>

#include <algorithm>

#include "document/form_setting.h"
#include "document/profile.h"
#include "document/settings_scope.h"
#include "platform/devmode.h"
#include "print/document_print.h"
#include "print/tests/test_support.h"
#include "render/qt/tests/gui_application.h"

namespace tabulon::print {
namespace {

using testing::TempDir;

// A printer list that notes, at every look-up, whether the file the
// form's before-program makes exists yet.
class WatchedCatalogue : public platform::PrinterCatalogue {
 public:
  explicit WatchedCatalogue(std::string marker) : marker_(std::move(marker)) {}
  std::vector<std::string> printerNames() const override {
    note();
    return {"Label", std::string(platform::kPdfPrinterName)};
  }
  std::string defaultPrinter() const override {
    note();
    return std::string(platform::kPdfPrinterName);
  }
  std::optional<platform::PageGeometry> pageGeometry(std::string_view,
                                                     std::span<const std::uint8_t> settings) const override {
    note();
    return platform::pdfPrinterGeometry(settings);
  }
  // One entry per look-up: true when it came after the before-program.
  mutable std::vector<bool> lookups;

 private:
  void note() const { lookups.push_back(testing::fileExists(marker_)); }
  std::string marker_;
};

TEST(DirectPrint, PrinterIsSetUpAfterTheBeforeProgramAndOnlyForPrinting) {
  struct Case {
    int usePrtMng;
    const char* prtCmd;
    bool printed;
  } cases[] = {
      {1, "", true},
      {0, "true", false},  // the print program prints instead: no printer is set up
  };
  for (const auto& c : cases) {
    TempDir dir;
    const std::string marker = dir.file("before-ran");
    const std::string data = dir.file("P.TXT");
    testing::writeFile(data, "x\r\n");

    document::FormSetting s;
    s.PrtBfrCmd = "touch \"" + marker + "\"";
    s.UsePrtMng = c.usePrtMng;
    s.PrtCmd = c.prtCmd;
    platform::DevModeFields fields;
    fields.deviceName = "Label";
    s.PRINTERDATA = platform::makeDevMode(fields);
    s.PDataSize = static_cast<int32_t>(s.PRINTERDATA.size());
    s.PrinterName = "Label";
    auto profile = document::Profile::openInMemory();
    document::SettingsScope scope;
    ASSERT_TRUE(document::writeFormSetting(*profile, document::settingSection(scope.base, "P.TXT"), s));

    WatchedCatalogue printers(marker);
    document::DocumentEnvironment env;
    env.profile = profile.get();
    env.printers = &printers;
    env.scope = &scope;
    env.changeDirectory = false;
    document::CTabulonDoc doc(env);
    ASSERT_TRUE(doc.open(data));
    printers.lookups.clear();  // opening looks the printer up for the page size

    DirectPrintOptions options;
    options.toFile = true;
    options.outputFile = dir.file("out.pdf");
    const PrintResult r = printDocumentDirect(doc, options, &printers);
    ASSERT_TRUE(r.status.ok) << r.status.message;
    EXPECT_EQ(r.pagesPrinted, c.printed ? 1 : 0) << c.usePrtMng;
    EXPECT_EQ(testing::fileExists(options.outputFile), c.printed) << c.usePrtMng;
    if (c.printed) {
      EXPECT_FALSE(printers.lookups.empty());
    } else {
      EXPECT_TRUE(printers.lookups.empty());
    }
    EXPECT_EQ(std::count(printers.lookups.begin(), printers.lookups.end(), false), 0) << c.usePrtMng;
  }
}

}  // namespace
}  // namespace tabulon::print
