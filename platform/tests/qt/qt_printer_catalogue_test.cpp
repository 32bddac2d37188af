/*
 * Checks the system printer catalogue on whatever machine the test runs, so it asks only for what
 * must hold with any set of printers. The names must include PDF, the default must be findable,
 * and the listed printers must have a printable area, while an unknown name gives no geometry.
 */
#include "platform/qt/qt_printer_catalogue.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <cstdlib>
#include <algorithm>

namespace tabulon::platform {
namespace {

class QtPrinterCatalogueTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    static int argc = 1;
    static char name[] = "platform_qt_tests";
    // Static, because QGuiApplication goes on using argc and argv after this function returns.
    static char* argv[] = {name, nullptr};
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    if (!QGuiApplication::instance()) app = new QGuiApplication(argc, argv);
  }
  static inline QGuiApplication* app = nullptr;
};

TEST_F(QtPrinterCatalogueTest, AlwaysHasAPdfPrinterAndADefault) {
  const PrinterCatalogue& catalogue = systemPrinterCatalogue();
  const std::vector<std::string> names = catalogue.printerNames();
  EXPECT_NE(std::find(names.begin(), names.end(), "PDF"), names.end());
  const std::string def = catalogue.defaultPrinter();
  ASSERT_FALSE(def.empty());
  EXPECT_TRUE(catalogue.findPrinter(def));
  // Every listed printer has a page of some size.
  for (const std::string& name : names) {
    const auto g = catalogue.pageGeometry(name, {});
    // ASSERT ends the test here, before the empty optional would be dereferenced below.
    ASSERT_TRUE(g) << name;
    EXPECT_GT(g->printableWidth, 0) << name;
    EXPECT_GT(g->printableHeight, 0) << name;
  }
  EXPECT_EQ(catalogue.pageGeometry("no such printer here", {}), std::nullopt);
}

}  // namespace
}  // namespace tabulon::platform
