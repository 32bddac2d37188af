/*
 * Checks that printer settings survive the way from a QPrinter into a device mode block and back.
 * The tests fill a PDF printer, turn it into a block with devModeFromPrinter, look at the fields
 * through parseDevMode, and apply the block to a second printer. PDF output makes them independent
 * of the installed printers. The fixture supplies the application object that Qt needs first.
 */
#include "platform/qt/qt_devmode.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QPageSize>
#include <QPrinter>
#include <cstdlib>

#include "platform/devmode.h"

namespace tabulon::platform {
namespace {

class QtDevModeTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // QGuiApplication keeps references to argc and argv for its whole life, so they must outlast
    // this function.
    static int argc = 1;
    static char name[] = "platform_qt_tests";
    static char* argv[] = {name, nullptr};
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // A process can hold only one application object, and another suite may already have made it.
    if (!QGuiApplication::instance()) new QGuiApplication(argc, argv);
  }
};

TEST_F(QtDevModeTest, PrinterSettingsSurviveABlock) {
  QPrinter from(QPrinter::HighResolution);
  from.setOutputFormat(QPrinter::PdfFormat);
  from.setPageSize(QPageSize(QPageSize::JisB5));
  from.setPageOrientation(QPageLayout::Landscape);
  from.setCopyCount(3);
  from.setColorMode(QPrinter::GrayScale);

  DevModeFields old;
  old.scale = 90;  // unknown to Qt: kept
  const std::vector<std::uint8_t> block = devModeFromPrinter(from, "Front", makeDevMode(old));
  const auto f = parseDevMode(block);
  ASSERT_TRUE(f);
  EXPECT_EQ(f->deviceName, "Front");
  EXPECT_EQ(f->paperSize, 13);
  EXPECT_EQ(f->orientation, devmode::kLandscape);
  EXPECT_EQ(f->copies, 3);
  EXPECT_EQ(f->duplex, devmode::kSimplex);  // the PDF engine prints one-sided
  EXPECT_EQ(f->color, devmode::kMonochrome);
  EXPECT_EQ(f->scale, 90);
  EXPECT_EQ(f->driverExtra, 0);

  QPrinter to(QPrinter::HighResolution);
  to.setOutputFormat(QPrinter::PdfFormat);
  applyDevModeToPrinter(to, block);
  EXPECT_EQ(to.pageLayout().orientation(), QPageLayout::Landscape);
  // pageSize() describes the sheet before it is turned, so the width is the short side of JIS B5,
  // 182 mm, even in landscape.
  EXPECT_NEAR(to.pageLayout().pageSize().size(QPageSize::Millimeter).width(), 182, 0.5);
  EXPECT_EQ(to.copyCount(), 3);
  EXPECT_EQ(to.colorMode(), QPrinter::GrayScale);
}

TEST_F(QtDevModeTest, OddPaperGoesAsAUserSize) {
  QPrinter from(QPrinter::HighResolution);
  from.setOutputFormat(QPrinter::PdfFormat);
  from.setPageSize(QPageSize(QSizeF(254, 279.4), QPageSize::Millimeter));  // 10 x 11 inch fanfold
  const auto f = parseDevMode(devModeFromPrinter(from, "x"));
  ASSERT_TRUE(f);
  EXPECT_EQ(f->paperSize, 256);
  // Lengths in the block are tenths of a millimetre: 254 mm becomes 2540 and 279.4 mm becomes
  // 2794.
  EXPECT_EQ(f->paperWidth, 2540);
  EXPECT_EQ(f->paperLength, 2794);
  QPrinter to(QPrinter::HighResolution);
  to.setOutputFormat(QPrinter::PdfFormat);
  applyDevModeToPrinter(to, devModeFromPrinter(from, "x"));
  EXPECT_NEAR(to.pageLayout().pageSize().size(QPageSize::Millimeter).height(), 279.4, 0.5);
  applyDevModeToPrinter(to, std::vector<std::uint8_t>(10, 0xFF));  // too short: nothing changes
  EXPECT_NEAR(to.pageLayout().pageSize().size(QPageSize::Millimeter).height(), 279.4, 0.5);
}

}  // namespace
}  // namespace tabulon::platform
