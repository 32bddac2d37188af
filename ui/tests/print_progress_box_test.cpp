// The printing-in-progress box: its texts for a printer and for a file,
// and its button stopping a long job so that nothing of it is left.
#include "ui/print_progress_box.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QLayout>
#include <QMetaObject>
#include <QPushButton>
#include <chrono>
#include <thread>

#include "platform/devmode.h"
#include "platform/cups_printer_catalogue.h"
#include "platform/tests/private_cupsd.h"
#include "print/document_print.h"
#include "ui/tests/document_fixture.h"

namespace tabulon::ui {
namespace {

// Checks the box's texts with two made-up targets, then ties it to real print jobs through
// PressCancelAt. That monitor passes begin(), progress() and end() on to the box, queues a click
// on its button at a chosen page and hands the box's answer back to the print. The cancel tests
// expect a cancelled result and then look for leftovers, as files in the fixture's folder or as
// jobs and pages on a private CUPS scheduler.
TEST(PrintProgressBox, NamesDocumentPrinterAndWhereThePagesGo) {
  struct Case {
    print::JobTarget target;
    const char* where;
  } cases[] = {
      {{"請求書", "Office", "usb://Maker/Model", ""}, "usb://Maker/Model へ出力中"},
      {{"請求書", "PDF", "", "/home/u/out/請求書.pdf"}, "請求書.pdf へ"},
  };
  for (const auto& c : cases) {
    PrintProgressBox box;
    box.begin(c.target);
    EXPECT_TRUE(box.isVisible());
    EXPECT_EQ(box.windowTitle(), QStringLiteral("印刷中"));
    EXPECT_EQ(box.documentText(), QString::fromStdString(c.target.document));
    EXPECT_EQ(box.printerText(), QString::fromStdString(c.target.printer));
    EXPECT_EQ(box.whereText(), QString::fromUtf8(c.where));
    // The box reads, top to bottom: 印刷中, document, を, printer, where.
    QStringList lines;
    // Layout items that hold no label give a null cast and are skipped. Only the first five labels
    // are compared, so others may follow them.
    for (int i = 0; i < box.layout()->count(); ++i) {
      if (auto* label = qobject_cast<QLabel*>(box.layout()->itemAt(i)->widget())) lines << label->text();
    }
    EXPECT_EQ(lines.mid(0, 5), (QStringList{QStringLiteral("印刷中"), QString::fromStdString(c.target.document),
                                            QStringLiteral("を"), QString::fromStdString(c.target.printer),
                                            QString::fromUtf8(c.where)}));
    EXPECT_EQ(box.cancelButton()->text(), QStringLiteral("ｷｬﾝｾﾙ"));
    // The count is of pages already sent, while the text names the page in work: 0 sent of 12
    // reads as page 1.
    EXPECT_TRUE(box.progress(0, 12));
    EXPECT_EQ(box.pageText(), QStringLiteral("1 / 12 ページ"));
    box.end();
    EXPECT_FALSE(box.isVisible());
  }
}

// Presses the box's button, as a user would, once `at` pages are sent:
// the click is queued and reaches the button only through the events the
// box lets through while the job runs.
class PressCancelAt : public print::JobMonitor {
 public:
  // Keeps a reference to the box, so the box has to be declared before the monitor and outlive it.
  PressCancelAt(PrintProgressBox& box, int at) : box_(box), at_(at) {}
  void begin(const print::JobTarget& target) override {
    box_.begin(target);
    // Copied so that a test can still read the target after the job has ended.
    target_ = target;
  }
  bool progress(int sent, int total) override {
    // Queued before the box's own progress() runs, so the click can be delivered within that same
    // call. Queued after it, the click would wait for the next page and lastSent would be 11
    // instead of 10.
    if (sent == at_) QMetaObject::invokeMethod(box_.cancelButton(), "click", Qt::QueuedConnection);
    lastSent = sent;
    return box_.progress(sent, total);
  }
  void end() override { box_.end(); }
  int lastSent = -1;
  print::JobTarget target_;

 private:
  PrintProgressBox& box_;
  int at_;
};

print::PrintResult printWithCancel(document::CTabulonDoc& doc, print::DirectPrintOptions options,
                                   const platform::PrinterCatalogue* printers, PressCancelAt& monitor) {
  // The options came by value, so the pointer to the monitor does not stay behind in the caller's
  // copy.
  options.monitor = &monitor;
  return print::printDocumentDirect(doc, options, printers);
}

TEST(PrintProgressBox, CancelInTheMiddleLeavesNoOutputFile) {
  for (const char* name : {"out.pdf", "out.prn"}) {
    // A fresh fixture for each name keeps the folder listing below down to this run's files. With
    // 1000 pages, a cancel at 10 falls well inside the job.
    testing::DocumentFixture fixture(testing::pagesOfText(1000));
    ASSERT_TRUE(fixture.opened());
    ASSERT_EQ(fixture.doc().pageCount(), 1000);
    PrintProgressBox box;
    PressCancelAt monitor(box, 10);
    print::DirectPrintOptions options;
    options.toFile = true;
    options.outputFile = fixture.file(name);
    const print::PrintResult r = printWithCancel(fixture.doc(), options, nullptr, monitor);
    EXPECT_TRUE(r.cancelled) << name;
    // A cancelled print also counts as not ok, so callers that look only at the status do not take
    // it for a finished one.
    EXPECT_FALSE(r.status.ok) << name;
    EXPECT_EQ(monitor.lastSent, 10) << name;  // the click was heard while that page was started
    EXPECT_FALSE(box.isVisible()) << name;
    EXPECT_FALSE(QFile::exists(QString::fromStdString(options.outputFile))) << name;
    // Lists the folder as well, because a partial file under a different name would not show in
    // the check above.
    EXPECT_EQ(QDir(QString::fromStdString(fixture.folder())).entryList(QDir::Files),
              QStringList{QStringLiteral("FORM.TXT")})
        << name << ": a half-made file was left";
  }
}

TEST(PrintProgressBox, CancelInTheMiddleQueuesNoCupsJob) {
  tabulon::testing::PrivateCupsd cups;
  if (const std::string why = cups.startWithPdfQueue(); !why.empty()) GTEST_SKIP() << "no private CUPS: " << why;
  const platform::CupsPrinterCatalogue printers;
  document::FormSetting setting;
  platform::DevModeFields fields;
  fields.deviceName = cups.queue();
  // The queue is named both inside the printer data and in PrinterName, and PDataSize is taken
  // from the finished block so that the two agree.
  setting.PRINTERDATA = platform::makeDevMode(fields);
  setting.PDataSize = static_cast<int32_t>(setting.PRINTERDATA.size());
  setting.PrinterName = cups.queue();
  testing::DocumentFixture fixture(testing::pagesOfText(1000), setting, &printers);
  ASSERT_TRUE(fixture.opened());

  PrintProgressBox box;
  PressCancelAt monitor(box, 10);
  // Default options name no output file, so this job is bound for the scheduler.
  const print::PrintResult r = printWithCancel(fixture.doc(), {}, &printers, monitor);
  EXPECT_TRUE(r.cancelled);
  EXPECT_EQ(monitor.target_.printer, cups.queue());
  EXPECT_EQ(monitor.target_.port, "cups-pdf:/" + cups.queue());
  // The text remains readable after the job has ended.
  EXPECT_EQ(box.whereText(), QString::fromStdString("cups-pdf:/" + cups.queue() + " へ出力中"));
  // Give a job that should not exist the time to arrive.
  std::this_thread::sleep_for(std::chrono::seconds(1));
  // A job that had already run would no longer be pending, so the PDFs written and the page log
  // are checked too.
  EXPECT_EQ(cups.pendingJobs(), "");
  EXPECT_TRUE(cups.waitForPdfs(1, std::chrono::seconds(2)).empty());
  EXPECT_EQ(cups.pageLog(), "");
}

}  // namespace
}  // namespace tabulon::ui
