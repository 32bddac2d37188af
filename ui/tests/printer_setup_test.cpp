// The printer set-up of the form settings dialog: the print dialog opens
// on the setting's printer as printing would resolve it, its choice
// becomes the setting's printer data, and that data survives export and
// import and drives the job a private CUPS scheduler receives.
#include <gtest/gtest.h>

#include <regex>

#include "document/form_setting.h"
#include "document/settings_scope.h"
#include "platform/devmode.h"
#include "platform/printer_catalogue.h"
#include "platform/tests/private_cupsd.h"
#include "print/tests/test_support.h"
#include "ui/form_settings_dialog.h"
#include "ui/tests/settings_fixture.h"
#include "ui/tests/widget_access.h"

namespace tabulon::ui::testing {
namespace {

using document::FormSetting;
namespace dm = platform::devmode;

const std::string kBase = "Config";
const std::string kForm = "JOB.TXT";

// A block as a Windows driver left it: fixed part and 8 bytes of its own.
std::vector<std::uint8_t> windowsBlock(const std::string& device) {
  platform::DevModeFields f;
  f.deviceName = device;
  f.scale = 90;
  f.copies = 4;
  std::vector<std::uint8_t> block = platform::makeDevMode(f);
  block[38] = 8;  // dmDriverExtra
  block.insert(block.end(), 8, 0xEE);
  return block;
}

platform::PrinterChoice a5LandscapeChoice(const std::string& printer) {
  platform::PrinterChoice c;
  c.printer = printer;
  c.paperWidth = 1480;
  c.paperHeight = 2100;
  c.landscape = true;
  c.copies = 2;
  c.collate = true;
  c.duplex = dm::kDuplexLongEdge;
  c.colour = false;
  c.dpi = 600;
  return c;
}

class PrinterSetup : public SettingsTest {
 protected:
  PrinterSetup()
      : catalogue_({{"Front", platform::makePageGeometry(210, 297, 5, 5, 5, 5)},
                    {"Back", platform::makePageGeometry(210, 297, 5, 5, 5, 5)}},
                   "Back") {}
  void storeSetting(const FormSetting& s) {
    ASSERT_TRUE(document::writeFormSetting(profile(), document::settingSection(kBase, kForm), s));
  }
  FormSetting stored() { return document::readFormSetting(profile(), document::settingSection(kBase, kForm)); }
  std::unique_ptr<FormSettingsDialog> open() {
    return std::make_unique<FormSettingsDialog>(profile(), kBase, kForm, nullptr, dialogs_.services(&catalogue_));
  }
  platform::StaticPrinterCatalogue catalogue_;
};

TEST_F(PrinterSetup, OpensOnTheSettingsPrinterAsPrintingResolvesIt) {
  struct Case {
    const char* label;
    std::string printerName;  // PrinterName of the setting
    std::string device;       // device name inside its printer data; "" for no data
    std::string opensOn;
    bool driverPartKept;
  };
  const Case cases[] = {
      {"installed printer", "Front", "Front", "Front", true},
      {"name inside the data only", "", "Front", "Front", true},
      {"printer gone: the default stands in", "Gone", "Gone", "Back", false},
      {"no printer data", "", "", "Back", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    FormSetting s;
    s.PrinterName = c.printerName;
    if (!c.device.empty()) {
      s.PRINTERDATA = windowsBlock(c.device);
      s.PDataSize = static_cast<std::int32_t>(s.PRINTERDATA.size());
    }
    storeSetting(s);
    dialogs_.printerRequests.clear();
    auto d = open();
    button(d.get(), "PrinterSetup")->click();
    ASSERT_EQ(dialogs_.printerRequests.size(), 1u);
    const PrinterSetupRequest& r = dialogs_.printerRequests[0];
    EXPECT_EQ(r.printer, c.opensOn);
    if (c.device.empty()) {
      EXPECT_TRUE(r.deviceSettings.empty());
    } else {
      EXPECT_EQ(r.deviceSettings.size(), c.driverPartKept ? s.PRINTERDATA.size() : dm::kFixedSize);
      EXPECT_EQ(platform::parseDevMode(r.deviceSettings)->deviceName, c.opensOn);
    }
    d->accept();
    EXPECT_EQ(stored(), s) << "cancelled: nothing changes";
  }
}

TEST_F(PrinterSetup, TheChoiceBecomesThePrinterDataAndSurvivesExportAndImport) {
  FormSetting s;
  s.PrinterName = "Front";
  s.PRINTERDATA = windowsBlock("Front");
  s.PDataSize = static_cast<std::int32_t>(s.PRINTERDATA.size());
  storeSetting(s);
  auto d = open();
  dialogs_.printerChoices = {a5LandscapeChoice("Back")};
  button(d.get(), "PrinterSetup")->click();
  d->accept();

  const FormSetting after = stored();
  EXPECT_EQ(after.PrinterName, "Back");
  EXPECT_EQ(after.PDataSize, static_cast<std::int32_t>(dm::kFixedSize));
  const auto f = platform::parseDevMode(after.PRINTERDATA);
  ASSERT_TRUE(f);
  EXPECT_EQ(f->deviceName, "Back");
  EXPECT_EQ(f->driverExtra, 0);
  EXPECT_EQ(f->paperSize, 11);  // A5
  EXPECT_EQ(f->orientation, dm::kLandscape);
  EXPECT_EQ(f->copies, 2);
  EXPECT_EQ(f->collate, 1);
  EXPECT_EQ(f->duplex, dm::kDuplexLongEdge);
  EXPECT_EQ(f->color, dm::kMonochrome);
  EXPECT_EQ(f->printQuality, 600);
  EXPECT_EQ(f->scale, 90) << "what the dialog does not cover is kept";

  auto again = open();
  dialogs_.exportKinds = {ExportKind::Selected};
  button(again.get(), "ExportSettings")->click();
  again->reject();
  ASSERT_TRUE(profile().deleteSection(kBase));
  auto fresh = open();
  dialogs_.files = {file(kForm + ".ini")};
  button(fresh.get(), "ImportSettings")->click();
  fresh->reject();
  EXPECT_EQ(stored(), after);
}

// The whole road: the dialog's choice, stored, then a print from the
// command line on a real scheduler with the job options it asked for.
TEST_F(PrinterSetup, TheChosenSettingsDriveTheCupsJob) {
  const char* bin = std::getenv("TABULON_BIN");
  if (bin == nullptr || !std::filesystem::exists(bin)) GTEST_SKIP() << "the program is not part of this build";
  if (!std::filesystem::exists("/usr/bin/ipptool")) GTEST_SKIP() << "ipptool is not installed";
  tabulon::testing::PrivateCupsd cups;
  if (const std::string why = cups.startWithPdfQueue(); !why.empty()) GTEST_SKIP() << "no private CUPS: " << why;

  auto d = open();
  dialogs_.printerChoices = {a5LandscapeChoice(cups.queue())};
  button(d.get(), "PrinterSetup")->click();
  d->accept();
  profile_.reset();  // the program opens the profile itself

  // The queue holds its jobs, so that the job's attributes can be read
  // while the scheduler still has them all.
  ASSERT_EQ(tabulon::testing::runProgram({"cupsdisable", "-h", cups.server(), cups.queue()}, {}).exitCode, 0);
  writeFile(file(kForm), sj("納品書\r\n"));
  const auto run = tabulon::testing::runProgram(
      {bin, "-p", file(kForm)},
      {"TABULON_PROFILE=" + file("profile.db"), "CUPS_SERVER=" + cups.server(), "QT_QPA_PLATFORM=offscreen"});
  ASSERT_EQ(run.exitCode, 0) << run.err;

  writeFile(file("jobs.test"),
            "{\n OPERATION Get-Jobs\n GROUP operation-attributes-tag\n"
            " ATTR charset attributes-charset utf-8\n ATTR naturalLanguage attributes-natural-language en\n"
            " ATTR uri printer-uri $uri\n ATTR keyword which-jobs not-completed\n ATTR keyword requested-attributes all\n}\n");
  const std::string jobs = tabulon::testing::capture(
      {"ipptool", "-tv", "ipp://" + cups.server() + "/printers/" + cups.queue(), file("jobs.test")});
  for (const char* option : {"copies (integer) = 2", "sides (keyword) = two-sided-long-edge",
                             "media (keyword) = iso_a5_148x210mm", "print-color-mode (keyword) = monochrome"})
    EXPECT_NE(jobs.find(option), std::string::npos) << option << "\n" << jobs;
  // The pages were laid out on A5 turned sideways: the job as the printer
  // receives it, written to a file instead.
  const auto toFile = tabulon::testing::runProgram(
      {bin, "-p", "-e" + file("job.prn"), file(kForm)},
      {"TABULON_PROFILE=" + file("profile.db"), "CUPS_SERVER=" + cups.server(), "QT_QPA_PLATFORM=offscreen"});
  ASSERT_EQ(toFile.exitCode, 0) << toFile.err;
  const std::string info = tabulon::testing::capture({"pdfinfo", file("job.prn")});
  std::smatch size;
  ASSERT_TRUE(std::regex_search(info, size, std::regex("Page size: +([0-9.]+) x ([0-9.]+) pts"))) << info;
  EXPECT_NEAR(std::stod(size[1]), 595.3, 1.0) << info;  // 210 mm across
  EXPECT_NEAR(std::stod(size[2]), 419.5, 1.0) << info;  // 148 mm down
}

}  // namespace
}  // namespace tabulon::ui::testing
