// The print command: its dialog comes up with the form's printer, paper,
// copies and all pages; Cancel ends the job, OK prints what was chosen,
// and a document without pages shows no dialog at all.
#include "ui/interactive_print.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrinter>
#include <cmath>

#include "platform/devmode.h"
#include "platform/cups_printer_catalogue.h"
#include "platform/tests/private_cupsd.h"
#include "print/document_print.h"
#include "ui/tests/document_fixture.h"
#include "ui/tests/x_session.h"

namespace tabulon::ui {
namespace {

constexpr std::int16_t kPaperA5 = 11;  // DMPAPER_A5

// Gives a form three copies on A5, values the dialog has to show, and names the printer both in
// the device block and in PrinterName. The after-program creates the marker file, which is how a
// test can tell that it ran; the quotes keep a path with spaces in one piece.
document::FormSetting formOn(const std::string& printer, const std::string& marker) {
  document::FormSetting setting;
  platform::DevModeFields fields;
  fields.deviceName = printer;
  fields.copies = 3;
  fields.paperSize = kPaperA5;
  setting.PRINTERDATA = platform::makeDevMode(fields);
  // The size is stored beside the block and must match its length.
  setting.PDataSize = static_cast<int32_t>(setting.PRINTERDATA.size());
  setting.PrinterName = printer;
  setting.PrtAftCmd = "touch \"" + marker + "\"";
  return setting;
}

// Returns -1 when pdfinfo prints no page count, which is also what a file that was never written
// gives. The 6 skips "Pages:", and atoi passes over the blanks that follow.
int pdfPages(const std::string& pdf) {
  const auto r = testing::runCommand({"pdfinfo", pdf});
  const auto at = r.output.find("Pages:");
  return at == std::string::npos ? -1 : std::atoi(r.output.c_str() + at + 6);
}

// The first page's width in points, rounded.
int pdfPageWidth(const std::string& pdf) {
  const auto r = testing::runCommand({"pdfinfo", pdf});
  const auto at = r.output.find("Page size:");
  // The 10 skips "Page size:". atof stops at the first character that is not part of a number, so
  // only the width is taken and the height behind it is ignored.
  return at == std::string::npos ? -1 : static_cast<int>(std::lround(std::atof(r.output.c_str() + at + 10)));
}

// The callback stands in for the user: it gets the prepared dialog, checks it, may change the
// printer settings and returns the dialog's result. The same checks run for Cancel and for OK, so
// both start from identical values.
TEST(InteractivePrint, DialogShowsTheFormsChoicesAndCancelEndsTheJob) {
  tabulon::testing::PrivateCupsd cups;
  // A machine without a usable CUPS skips the test instead of failing it.
  if (const std::string why = cups.startWithPdfQueue(); !why.empty()) GTEST_SKIP() << "no private CUPS: " << why;
  const platform::CupsPrinterCatalogue printers;
  struct Case {
    const char* what;
    bool accept;
    PrintOutcome outcome;
    // Pages 2 to 3 of 4 give 2. The three copies do not multiply the pages in the file.
    int pages;  // in the output file; -1: no file
  } cases[] = {
      {"cancel", false, PrintOutcome::Cancelled, -1},
      {"pages 2 to 3", true, PrintOutcome::Printed, 2},
  };
  for (const auto& c : cases) {
    // A second fixture used only for its folder: the marker's path must be known before the
    // fixture under test is built with it.
    testing::DocumentFixture probe("");
    const std::string marker = probe.file("after-ran");
    testing::DocumentFixture fixture(testing::pagesOfText(4), formOn(cups.queue(), marker), &printers);
    ASSERT_TRUE(fixture.opened());
    PrintSettings settings;
    // The output goes to a file of its own, although the dialog shows the queue as its printer.
    settings.toFile = true;
    settings.outputFile = fixture.file("out.pdf");
    settings.showProgress = false;
    int asked = 0;
    const PrintOutcome outcome =
        printInteractive(nullptr, fixture.doc(), &printers, settings, [&](QPrintDialog& dialog) {
          ++asked;
          QPrinter* p = dialog.printer();
          EXPECT_EQ(p->printerName().toStdString(), cups.queue()) << c.what;
          EXPECT_EQ(p->copyCount(), 3) << c.what;
          EXPECT_EQ(p->pageLayout().pageSize().id(), QPageSize::A5) << c.what;
          EXPECT_EQ(p->printRange(), QPrinter::AllPages) << c.what;
          EXPECT_EQ(dialog.minPage(), 1) << c.what;
          EXPECT_EQ(dialog.maxPage(), 4) << c.what;
          if (!c.accept) return static_cast<int>(QDialog::Rejected);
          // Range and paper both differ from what the form asked for, so the file shows whether
          // the dialog's choices or the form's were used.
          p->setPrintRange(QPrinter::PageRange);
          p->setFromTo(2, 3);
          p->setPageSize(QPageSize(QPageSize::A4));
          return static_cast<int>(QDialog::Accepted);
        });
    EXPECT_EQ(asked, 1) << c.what;
    EXPECT_EQ(outcome, c.outcome) << c.what;
    EXPECT_EQ(pdfPages(settings.outputFile), c.pages) << c.what;
    if (c.accept) {
      EXPECT_EQ(pdfPageWidth(settings.outputFile), 595) << c.what << ": the paper chosen is A4";
    }
    // Checked for both cases: the form's after-program runs even when the dialog is cancelled.
    EXPECT_TRUE(QFile::exists(QString::fromStdString(marker))) << c.what << ": the after-program did not run";
  }
}

// The form names a printer that does not exist. The dialog then opens on the default queue, but
// the copies still come from the form.
TEST(InteractivePrint, VanishedPrinterGivesTheDefaultQueueWithTheFormsCopies) {
  tabulon::testing::PrivateCupsd cups;
  if (const std::string why = cups.startWithPdfQueue(); !why.empty()) GTEST_SKIP() << "no private CUPS: " << why;
  // -h addresses the private scheduler, so the default queue of the machine running the test is
  // left alone.
  ASSERT_EQ(testing::runCommand({"lpadmin", "-h", cups.server(), "-d", cups.queue()}).status, 0);
  const platform::CupsPrinterCatalogue printers;
  testing::DocumentFixture probe("");
  testing::DocumentFixture fixture(testing::pagesOfText(2), formOn("GONE PRINTER", probe.file("after")), &printers);
  ASSERT_TRUE(fixture.opened());
  PrintSettings settings;
  settings.showProgress = false;
  const PrintOutcome outcome = printInteractive(nullptr, fixture.doc(), &printers, settings, [&](QPrintDialog& d) {
    EXPECT_EQ(d.printer()->printerName().toStdString(), cups.queue());
    EXPECT_EQ(d.printer()->copyCount(), 3);
    return static_cast<int>(QDialog::Accepted);
  });
  EXPECT_EQ(outcome, PrintOutcome::Printed);
  // The scheduler works through the job in its own time after printing returns, so the result has
  // to be waited for.
  const auto pdfs = cups.waitForPdfs(1);
  ASSERT_EQ(pdfs.size(), 1u) << cups.errorLog();
  EXPECT_EQ(pdfPages(pdfs[0]), 2);
  EXPECT_NE(cups.pageLog().find(" total 6 "), std::string::npos) << cups.pageLog();  // 2 pages, 3 copies
}

// Stops the scheduler once `at` pages are sent.
class StopSchedulerAt : public print::JobMonitor {
 public:
  StopSchedulerAt(tabulon::testing::PrivateCupsd& cups, int at) : cups_(cups), at_(at) {}
  void begin(const print::JobTarget&) override {}
  // Always returns true, so the job is never cancelled from here and a failure can only come from
  // the stopped scheduler. The comparison is for equality, so `at` has to be a count the job
  // really reports.
  bool progress(int sent, int) override {
    if (sent == at_) cups_.stop();
    return true;
  }
  void end() override {}

 private:
  // Held by reference: the scheduler object must outlive the monitor.
  tabulon::testing::PrivateCupsd& cups_;
  int at_;
};

TEST(InteractivePrint, SchedulerThatStopsInTheMiddleFailsTheJobAndLeavesNoSpoolFile) {
  tabulon::testing::PrivateCupsd cups;
  if (const std::string why = cups.startWithPdfQueue(); !why.empty()) GTEST_SKIP() << "no private CUPS: " << why;
  const platform::CupsPrinterCatalogue printers;
  testing::DocumentFixture probe("");
  testing::DocumentFixture fixture(testing::pagesOfText(50), formOn(cups.queue(), probe.file("after")), &printers);
  ASSERT_TRUE(fixture.opened());
  // The job's spool file lands in the temporary folder: a private one.
  const QByteArray tmp = qgetenv("TMPDIR");
  // Temporary files follow TMPDIR on Unix. Pointing it at a folder of this test's own means that
  // whatever is found there at the end was left by these jobs.
  qputenv("TMPDIR", QByteArray::fromStdString(probe.folder()));

  StopSchedulerAt monitor(cups, 20);
  print::DirectPrintOptions direct;
  direct.monitor = &monitor;
  // The scheduler stops after 20 of 50 pages. The result is a failure and not a cancel, and it
  // counts 0 pages although 20 had been sent.
  const print::PrintResult r = print::printDocumentDirect(fixture.doc(), direct, &printers);
  EXPECT_FALSE(r.status.ok);
  EXPECT_FALSE(r.cancelled);
  EXPECT_EQ(r.pagesPrinted, 0);

  // The print command says so and reports the failure.
  PrintSettings settings;
  settings.showProgress = false;
  // The scheduler is still down, so this second job cannot succeed either. The callback accepts,
  // which rules out Cancelled as the reason.
  EXPECT_EQ(printInteractive(nullptr, fixture.doc(), &printers, settings,
                             [](QPrintDialog&) { return static_cast<int>(QDialog::Accepted); }),
            PrintOutcome::Failed);
  qputenv("TMPDIR", tmp);
  EXPECT_TRUE(QDir(QString::fromStdString(probe.folder())).entryList({"tabulon-job-*"}, QDir::Files).isEmpty());
}

// Nothing to print counts as done and not as a failure: the callback is never called and the
// outcome is still Printed.
TEST(InteractivePrint, DocumentWithoutPagesShowsNoDialog) {
  testing::DocumentFixture fixture("");
  ASSERT_EQ(fixture.doc().pageCount(), 0);
  int asked = 0;
  const PrintOutcome outcome = printInteractive(nullptr, fixture.doc(), nullptr, {}, [&](QPrintDialog&) {
    ++asked;
    return static_cast<int>(QDialog::Accepted);
  });
  EXPECT_EQ(asked, 0);
  EXPECT_EQ(outcome, PrintOutcome::Printed);
}

}  // namespace
}  // namespace tabulon::ui
