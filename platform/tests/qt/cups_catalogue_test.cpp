// The catalogue against a CUPS scheduler of the test's own with two
// queues whose PPDs give A4 and JIS B5 pages with known margins.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <cstdlib>
#include <algorithm>

#include "platform/devmode.h"
#include "platform/cups_printer_catalogue.h"
#include "platform/tests/private_cupsd.h"

namespace tabulon::platform {
namespace {

// A small PPD: A4 and B5 with margins of 36 points (1/2 inch) at the left,
// 18 at the right and the bottom, 72 at the top.
std::string ppd(const std::string& model, const std::string& defaultSize) {
  // The default size goes into four keywords, so both queues share one PPD text. ImageableArea
  // lists left, bottom, right and top from the lower left corner: B5 with "36 18 498 657" on 516 x
  // 729 leaves 516 - 498 = 18 points at the right and 729 - 657 = 72 at the top.
  return "*PPD-Adobe: \"4.3\"\n*FormatVersion: \"4.3\"\n*FileVersion: \"1.0\"\n*LanguageVersion: English\n"
         "*LanguageEncoding: ISOLatin1\n*PCFileName: \"TEST.PPD\"\n*Manufacturer: \"Test\"\n"
         "*Product: \"(" + model + ")\"\n*ModelName: \"" + model + "\"\n*ShortNickName: \"" + model + "\"\n"
         "*NickName: \"" + model + "\"\n*PSVersion: \"(3010.000) 0\"\n*LanguageLevel: \"3\"\n"
         "*ColorDevice: False\n*DefaultColorSpace: Gray\n*FileSystem: False\n*Throughput: \"1\"\n"
         "*LandscapeOrientation: Plus90\n*TTRasterizer: Type42\n*cupsFilter: \"application/vnd.cups-postscript 0 -\"\n"
         "*OpenUI *PageSize: PickOne\n*OrderDependency: 10 AnySetup *PageSize\n*DefaultPageSize: " + defaultSize + "\n"
         "*PageSize A4/A4: \"<</PageSize[595 842]>>setpagedevice\"\n"
         "*PageSize B5/JIS B5: \"<</PageSize[516 729]>>setpagedevice\"\n*CloseUI: *PageSize\n"
         "*OpenUI *PageRegion: PickOne\n*OrderDependency: 10 AnySetup *PageRegion\n*DefaultPageRegion: " + defaultSize + "\n"
         "*PageRegion A4/A4: \"<</PageSize[595 842]>>setpagedevice\"\n"
         "*PageRegion B5/JIS B5: \"<</PageSize[516 729]>>setpagedevice\"\n*CloseUI: *PageRegion\n"
         "*DefaultImageableArea: " + defaultSize + "\n*ImageableArea A4/A4: \"36 18 577 770\"\n"
         "*ImageableArea B5/JIS B5: \"36 18 498 657\"\n"
         "*DefaultPaperDimension: " + defaultSize + "\n*PaperDimension A4/A4: \"595 842\"\n"
         "*PaperDimension B5/JIS B5: \"516 729\"\n"
         "*DefaultFont: Courier\n*Font Courier: Standard \"(002.004S)\" Standard ROM\n";
}

class CupsCatalogueTest : public ::testing::Test {
 protected:
  // Runs once for the suite, so the tests share one scheduler and its queues. A failure is kept as
  // text in `why` and makes SetUp skip the tests instead of failing them.
  static void SetUpTestSuite() {
    cups = new testing::PrivateCupsd;
    why = cups->start();
    // Queues are added only after a start without an error text, and a refused first queue stops
    // the second from being tried.
    if (why.empty() && !(cups->addQueue("Office-A4", ppd("Office A4", "A4"), false) &&
                         cups->addQueue("Slips-B5", ppd("Slips B5", "B5"), true)))
      why = "lpadmin refused the queues: " + cups->errorLog();
    // QGuiApplication keeps referring to argc and argv for its whole life, so they are static and
    // outlive this function.
    static int argc = 1;
    static char name[] = "platform_qt_tests";
    static char* argv[] = {name, nullptr};
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // Qt allows one application object per process, so an existing one is kept. The platform is
    // read from the environment during construction, which is why the variable is set first; its
    // last argument 0 leaves a value chosen by the caller in place.
    if (!QGuiApplication::instance()) new QGuiApplication(argc, argv);
  }
  static void TearDownTestSuite() {
    delete cups;
    cups = nullptr;
  }
  void SetUp() override {
    if (!why.empty()) GTEST_SKIP() << why;
  }
  static inline testing::PrivateCupsd* cups = nullptr;
  static inline std::string why;
};

TEST_F(CupsCatalogueTest, ListsTheQueuesBesideThePdfPrinter) {
  CupsPrinterCatalogue catalogue;
  std::vector<std::string> names = catalogue.printerNames();
  // Sorting makes the comparison independent of the order in which the catalogue returns the
  // names.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"Office-A4", "PDF", "Slips-B5"}));
  EXPECT_EQ(catalogue.defaultPrinter(), "Slips-B5");
  // The lookup ignores case but returns the queue's own spelling.
  EXPECT_EQ(catalogue.findPrinter("office-a4"), "Office-A4");
}

TEST_F(CupsCatalogueTest, PageGeometryFollowsThePpdAndTheDeviceSettings) {
  CupsPrinterCatalogue catalogue;
  // Printer default: B5 (182 x 257 mm, 516 x 729 points).
  const auto b5 = catalogue.pageGeometry("Slips-B5", {});
  // The expected values are hundredths of an inch: 516 points / 72 * 100 = 716.7 for the width, 36
  // points at the left give 50 and 72 at the top give 100.
  ASSERT_TRUE(b5);
  EXPECT_NEAR(b5->paperWidth, 717, 1);
  EXPECT_NEAR(b5->paperHeight, 1013, 1);
  EXPECT_NEAR(b5->printableLeft, 50, 1);
  EXPECT_NEAR(b5->printableTop, 100, 1);
  // The right and bottom margins of 18 points are 25 units each. The tolerance is 2 here because
  // the roundings of two edges can add up.
  EXPECT_NEAR(b5->printableWidth, 717 - 50 - 25, 2);
  EXPECT_NEAR(b5->printableHeight, 1013 - 100 - 25, 2);

  // A4 landscape asked for by the device settings.
  DevModeFields fields;
  fields.paperSize = 9;
  fields.orientation = devmode::kLandscape;
  // The settings must win over the queue's own default, B5, and landscape makes the long side of
  // A4 the width: 842 points / 72 * 100 = 1169.
  const auto a4 = catalogue.pageGeometry("Slips-B5", makeDevMode(fields));
  ASSERT_TRUE(a4);
  EXPECT_NEAR(a4->paperWidth, 1169, 1);
  EXPECT_NEAR(a4->paperHeight, 827, 1);
  EXPECT_LT(a4->printableWidth, a4->paperWidth);
  EXPECT_GT(a4->printableWidth, a4->printableHeight);
}

}  // namespace
}  // namespace tabulon::platform
