// Printing on a real CUPS queue: a private cupsd with a cups-pdf queue
// receives the job, and the PDF it produces has the printed pages.
#include <gtest/gtest.h>

#include "platform/tests/private_cupsd.h"
#include "print/print_job.h"
#include "print/printer_job.h"
#include "print/tests/fake_document.h"
#include "print/tests/test_support.h"
#include "render/qt/tests/gui_application.h"

namespace tabulon::print {
namespace {

TEST(CupsPrint, JobArrivesWithItsPages) {
  testing::PrivateCupsd cups;
  if (const std::string why = cups.startWithPdfQueue(); !why.empty()) GTEST_SKIP() << "no private CUPS: " << why;

  testing::FakeDocument doc(6);
  PrintRequest request;
  request.pages = {false, 2, 4};
  PrinterJobSettings settings;
  settings.printer = cups.queue();
  const PageLayout layout{platform::pdfPrinterGeometry({}), "cups test"};
  const PrintResult r = runPrintJob(
      doc, request, [&](Status&) { return makePrinterOutput(settings, layout); }, [](auto...) {});
  ASSERT_TRUE(r.status.ok) << r.status.message;

  const auto pdfs = cups.waitForPdfs(1);
  ASSERT_EQ(pdfs.size(), 1u) << cups.errorLog();
  // cups-pdf rebuilds the PDF from PostScript, which loses the text's
  // Unicode mapping; the page count and size are what arrive intact.
  EXPECT_EQ(testing::pdfPageCount(pdfs[0]), 3) << cups.errorLog();
  EXPECT_NE(testing::capture({"pdfinfo", pdfs[0]}).find("595 x 842"), std::string::npos);
}

TEST(CupsPrint, UnknownQueueFailsTheJob) {
  testing::PrivateCupsd cups;
  if (const std::string why = cups.startWithPdfQueue(); !why.empty()) GTEST_SKIP() << "no private CUPS: " << why;
  testing::FakeDocument doc(1);
  PrinterJobSettings settings;
  settings.printer = "no-such-queue";
  const PageLayout layout{platform::pdfPrinterGeometry({}), "x"};
  const PrintResult r = runPrintJob(
      doc, {}, [&](Status&) { return makePrinterOutput(settings, layout); }, [](auto...) {});
  EXPECT_FALSE(r.status.ok);
  EXPECT_NE(r.status.message.find("no-such-queue"), std::string::npos) << r.status.message;
}

}  // namespace
}  // namespace tabulon::print
