// The form's device settings reach a QPrinter as the print dialog and the
// preview would use it.
#include <gtest/gtest.h>

#include <QPageLayout>

#include "print/qprinter_setup.h"
#include "render/qt/tests/gui_application.h"

namespace tabulon::print {
namespace {

TEST(QPrinterSetup, DeviceSettingsReachThePrinter) {
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  PrinterJobSettings s;
  s.copies = 3;
  s.collate = true;
  s.duplex = Duplex::ShortEdge;
  s.dpi = 600;
  s.colour = false;
  // A4 landscape as the catalogue reports it: wider than high.
  platform::PageGeometry g = platform::makePageGeometry(297, 210, 5, 5, 5, 5);
  setUpQPrinter(printer, s, g);
  EXPECT_EQ(printer.copyCount(), 3);
  EXPECT_TRUE(printer.collateCopies());
  // Duplex is kept only by a printer's own engine, not by the PDF one a
  // test can use without a print system; the CUPS options test covers it.
  EXPECT_EQ(printer.resolution(), 600);
  EXPECT_EQ(printer.colorMode(), QPrinter::GrayScale);
  EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Landscape);
  EXPECT_EQ(printer.pageLayout().pageSize().id(), QPageSize::A4);
}

TEST(QPrinterSetup, DefaultsGiveOneSidedPortrait) {
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  setUpQPrinter(printer, PrinterJobSettings{}, platform::pdfPrinterGeometry({}));
  EXPECT_EQ(printer.copyCount(), 1);
  EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Portrait);
  EXPECT_EQ(printer.pageLayout().pageSize().id(), QPageSize::A4);
}

}  // namespace
}  // namespace tabulon::print
