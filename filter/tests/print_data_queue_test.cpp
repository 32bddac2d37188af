// A queue made with the shipped PPD for print data, inside a private
// cupsd: an application that only prints sends its data with plain `lp`,
// naming no document format; CUPS types it by its contents and the queue
// hands it to the filter, so the device (a file: URI here) receives the
// finished form as PDF. A second, ordinary queue on the same scheduler
// still prints text the usual way.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "filter/tests/filter_test_support.h"
#include "platform/tests/private_cupsd.h"

namespace tabulon::filter {
namespace {

using test_support::quote;
using test_support::readText;
using test_support::shell;

int pageCount(const std::string& pdf) {
  const std::string info = shell("pdfinfo " + quote(pdf) + " 2>/dev/null");
  const auto at = info.find("Pages:");
  return at == std::string::npos ? -1 : std::atoi(info.c_str() + at + 6);
}

class PrintDataQueue : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* bin = std::getenv("TABULON_BIN");
    const char* filter = std::getenv("TABULON_FILTER");
    const char* source = std::getenv("TABULON_SOURCE_DIR");
    ASSERT_TRUE(bin && filter && source);
    const std::string packaging = std::string(source) + "/packaging/";
    ppd_ = packaging + "tabulon-printdata.ppd";
    profile_ = test_support::installFilter(cups_, filter, packaging);
    if (const std::string why = cups_.startWithPdfQueue(); !why.empty()) GTEST_SKIP() << "no private CUPS: " << why;

    // The application names no settings base, so the settings are seeded
    // into the default one.
    std::ofstream(cups_.root() + "/FORMS.ini", std::ios::binary)
        << "[DATA.TXT]\r\nFormName=\r\nLines=2\r\nWords=40\r\n\r\n";
    ASSERT_EQ(test_support::importSettings(bin, profile_, cups_.root() + "/FORMS.ini", "-!Config"), "0\n");

    // The administrator's queue: the shipped PPD on a device that takes
    // PDF.
    device_ = cups_.root() + "/device.pdf";
    ASSERT_TRUE(cups_.addQueueOnDevice(kQueue, ppd_, "file://" + device_)) << cups_.errorLog();
  }

  // Prints `bytes` as the file DATA.TXT with plain lp (no document format,
  // the title is the file's name) and waits for the queue; lp's answer.
  // The scheduler numbers its jobs from 1, so jobs_ is the job's id.
  std::string print(const std::string& queue, const std::string& bytes) {
    const std::string dir = cups_.root() + "/job" + std::to_string(++jobs_);
    std::filesystem::create_directories(dir);
    const std::string file = dir + "/DATA.TXT";
    std::ofstream(file, std::ios::binary) << bytes;
    std::string answer = shell("lp -h " + cups_.server() + " -d " + queue + " " + quote(file) + " 2>&1");
    EXPECT_TRUE(cups_.waitForQueue(queue)) << cups_.errorLog();
    return answer;
  }

  static constexpr const char* kQueue = "printdata";
  testing::PrivateCupsd cups_;
  std::string ppd_;
  std::string profile_;
  std::string device_;
  int jobs_ = 0;
};

TEST_F(PrintDataQueue, UntypedDataArrivesAsTheFinishedForm) {
  struct Case {
    const char* what;
    std::string bytes;
    const char* typedAs;  // what CUPS makes of the bytes
  };
  // Five lines on a form of two lines a page: three pages.
  const Case cases[] = {
      {"plain ASCII lines", "LINE 1\r\nLINE 2\r\nLINE 3\r\nLINE 4\r\nLINE 5\r\n", "text/plain"},
      {"escape sequences and Shift-JIS", "LINE 1\r\n\x1b!\x93\xfa\x96\x7b\x1b\"\r\nLINE 3\r\nLINE 4\r\nLINE 5\r\n",
       "text/plain"},
      {"a form feed ends a page early", "LINE 1\r\n\fLINE 3\r\nLINE 4\r\nLINE 5\r\n", "text/plain"},
      {"shift out and in around double-byte text", "LINE 1\r\n\x0e\x93\xfa\x0f\r\nLINE 3\r\nLINE 4\r\nLINE 5\r\n",
       "application/octet-stream"},
      {"a printer reset first", "\x1b@LINE 1\r\nLINE 2\r\nLINE 3\r\nLINE 4\r\nLINE 5\r\n", "application/vnd.cups-raw"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(device_);
    const std::string answer = print(kQueue, c.bytes);
    ASSERT_NE(answer.find("request id"), std::string::npos) << answer;
    const std::string log = cups_.errorLog();
    const std::string job = "[Job " + std::to_string(jobs_) + "] ";
    EXPECT_NE(log.find(job + "File of type " + c.typedAs + " queued"), std::string::npos) << log;
    EXPECT_NE(log.find(job + "Started filter " + cups_.root() + "/serverbin/filter/tabulon "), std::string::npos)
        << log;
    ASSERT_TRUE(std::filesystem::exists(device_)) << cups_.errorLog();
    ASSERT_EQ(readText(device_).substr(0, 5), "%PDF-") << cups_.errorLog();
    EXPECT_EQ(pageCount(device_), 3) << cups_.errorLog();
    const std::string text = shell("pdftotext " + quote(device_) + " - 2>/dev/null");
    EXPECT_NE(text.find("LINE 5"), std::string::npos) << text;
  }
}

TEST_F(PrintDataQueue, AnOrdinaryQueueStillPrintsTextTheUsualWay) {
  // The same bytes to the scheduler's cups-pdf queue: the system's text
  // filter prints all five lines on one page, not the form's three.
  const std::string answer = print(cups_.queue(), "LINE 1\r\nLINE 2\r\nLINE 3\r\nLINE 4\r\nLINE 5\r\n");
  ASSERT_NE(answer.find("request id"), std::string::npos) << answer;
  const auto pdfs = cups_.waitForPdfs(1);
  ASSERT_EQ(pdfs.size(), 1U) << cups_.errorLog();
  EXPECT_EQ(pageCount(pdfs.front()), 1) << cups_.errorLog();
  const std::string log = cups_.errorLog();
  EXPECT_NE(log.find("[Job 1] Started filter " + cups_.root() + "/serverbin/filter/texttopdf "), std::string::npos)
      << log;
  EXPECT_EQ(log.find("/filter/tabulon "), std::string::npos) << log;
}

}  // namespace
}  // namespace tabulon::filter
