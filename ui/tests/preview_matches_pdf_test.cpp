// A preview page looks like the printed page: the invoice example drawn
// by the preview and the PDF the print writes of it, both rasterised at
// the same resolution, differ only where glyph hinting and smoothing do.
#include <gtest/gtest.h>

#include <QImage>
#include <QTemporaryDir>
#include <cstdlib>

#include "document/profile.h"
#include "document/settings_file.h"
#include "document/settings_scope.h"
#include "document/tabulon_doc.h"
#include "print/document_print.h"
#include "ui/preview_page_area.h"
#include "ui/tests/x_session.h"

namespace tabulon::ui {
namespace {

constexpr int kDpi = 150;

TEST(PreviewPage, MatchesThePrintedPdf) {
  const char* source = std::getenv("TABULON_SOURCE_DIR");
  ASSERT_NE(source, nullptr);
  const std::string folder = std::string(source) + "/examples/invoice";
  auto profile = document::Profile::openInMemory();
  document::SettingsScope scope;
  scope.base = "INVOICE.ini";
  ASSERT_TRUE(document::importSettingsFile(*profile, scope.base, folder + "/INVOICE.ini").ok);
  document::DocumentEnvironment env;
  env.profile = profile.get();
  env.scope = &scope;
  env.changeDirectory = false;
  document::CTabulonDoc doc(env);
  ASSERT_TRUE(doc.open(folder + "/INVOICE.TXT")) << doc.error();

  QTemporaryDir dir;
  print::DirectPrintOptions options;
  options.pages = {false, 1, 1};
  options.toFile = true;
  options.outputFile = dir.filePath("page.pdf").toStdString();
  const print::PrintResult printed = print::printDocumentDirect(doc, options, nullptr);
  ASSERT_TRUE(printed.status.ok) << printed.status.message;
  const std::string stem = dir.filePath("pdf").toStdString();
  const auto r = testing::runCommand(
      {"pdftoppm", "-r", std::to_string(kDpi), "-png", "-singlefile", options.outputFile, stem});
  ASSERT_EQ(r.status, 0) << r.error;
  const QImage pdf = QImage(QString::fromStdString(stem + ".png")).convertToFormat(QImage::Format_Grayscale8);
  ASSERT_FALSE(pdf.isNull());

  const print::PageLayout layout = print::documentPageLayout(doc, print::jobPrinter(doc, nullptr), nullptr);
  const QImage preview =
      PreviewPageArea::renderPage(doc, layout.geometry, 1, kDpi / 100.0).convertToFormat(QImage::Format_Grayscale8);
  ASSERT_LE(std::abs(preview.width() - pdf.width()), 1);
  ASSERT_LE(std::abs(preview.height() - pdf.height()), 1);

  // Each pixel is compared with the darkest and lightest of its
  // neighbours in the other image, so edges a pixel apart do not count.
  const int w = std::min(preview.width(), pdf.width());
  const int h = std::min(preview.height(), pdf.height());
  long long ink = 0;
  long long off = 0;
  for (int y = 1; y < h - 1; ++y) {
    for (int x = 1; x < w - 1; ++x) {
      const int p = preview.constScanLine(y)[x];
      int lo = 255, hi = 0;
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
          const int q = pdf.constScanLine(y + dy)[x + dx];
          lo = std::min(lo, q);
          hi = std::max(hi, q);
        }
      ink += p < 128;
      off += p < lo - 96 || p > hi + 96;
    }
  }
  ASSERT_GT(ink, 10000) << "the preview page is nearly blank";
  EXPECT_LT(static_cast<double>(off) / static_cast<double>(ink), 0.03)
      << off << " of " << ink << " inked pixels differ from the PDF";
}

}  // namespace
}  // namespace tabulon::ui
