// The filter inside a real scheduler: a private cupsd with a cups-pdf
// queue, the filter and its MIME rules installed into the server's
// folders, the settings profile named by SetEnv. A raw print-data job
// arrives as a PDF of the form.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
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

// GoogleTest builds a new fixture object for each test, so each one has its own scheduler, spool
// and profile, and its job numbers and PDF counts start afresh.
class CupsFilter : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* bin = std::getenv("TABULON_BIN");
    const char* filter = std::getenv("TABULON_FILTER");
    const char* source = std::getenv("TABULON_SOURCE_DIR");
    ASSERT_TRUE(bin && filter && source);
    const std::string packaging = std::string(source) + "/packaging/";
    // The filter and its MIME rules go in before the scheduler starts, because cupsd reads those
    // rules at startup.
    profile_ = test_support::installFilter(cups_, filter, packaging);
    if (const std::string why = cups_.startWithPdfQueue(); !why.empty()) GTEST_SKIP() << "no private CUPS: " << why;

    // The settings are imported as the administrator would seed them.
    data_ = cups_.root() + "/DATA.TXT";
    // The two settings differ in lines per page so that the page count shows which one was used:
    // the five data lines take three pages at two lines each (2 + 2 + 1), and one page under
    // OTHER.
    std::ofstream(cups_.root() + "/FORMS.ini", std::ios::binary)
        << "[DATA.TXT]\r\nFormName=\r\nLines=2\r\nWords=40\r\n\r\n[OTHER]\r\nFormName=\r\nLines=5\r\nWords=40\r\n\r\n";
    std::ofstream(data_, std::ios::binary) << "LINE 1\r\nLINE 2\r\nLINE 3\r\nLINE 4\r\nLINE 5\r\n";
    ASSERT_EQ(test_support::importSettings(bin, profile_, cups_.root() + "/FORMS.ini"), "0\n");
  }

  // Submits a print-data job; its job number.
  std::string submit(const std::string& file, const std::string& title, const std::string& options) {
    // The document format is stated outright, so the scheduler does not guess the type from the
    // file. The options go in unquoted because one string may hold several -o arguments that the
    // shell must split.
    return shell("lp -h " + cups_.server() + " -d " + cups_.queue() +
                 " -o document-format=application/vnd.tabulon-printdata -t " + quote(title) + " " + options + " " +
                 quote(file) + " 2>&1");
  }

  testing::PrivateCupsd cups_;
  std::string profile_;
  std::string data_;
};

TEST_F(CupsFilter, RawDataArrivesAsTheFormsPdf) {
  struct Case {
    const char* what;
    std::string title;
    std::string options;
    int pages;
    const char* size;
  };
  // Sizes are in points: 595 x 842 is A4 and 612 x 792 is US Letter. The page-ranges case starts
  // from the three pages of the first case and keeps pages 2 and 3.
  const Case cases[] = {
      {"the setting named after the title", "DATA.TXT", "-o tabulon-base=FORMS.ini", 3, "595 x 842"},
      {"tabulon-form chooses the setting", "DATA.TXT", "-o tabulon-base=FORMS.ini -o tabulon-form=OTHER", 1,
       "595 x 842"},
      {"an unknown form prints with the default setting", "DATA.TXT", "-o tabulon-form=NOSUCH", 1, "595 x 842"},
      {"the job's paper", "DATA.TXT", "-o tabulon-base=FORMS.ini -o media=na_letter_8.5x11in", 3, "612 x 792"},
      {"page ranges come from CUPS", "DATA.TXT", "-o tabulon-base=FORMS.ini -o page-ranges=2-3", 2, "595 x 842"},
  };
  size_t jobs = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string answer = submit(data_, c.title, c.options);
    ASSERT_NE(answer.find("request id"), std::string::npos) << answer;
    // PDFs of earlier cases remain, so the wait is for the running total; once it is reached, the
    // newest PDF belongs to this case.
    ASSERT_EQ(cups_.waitForPdfs(++jobs).size(), jobs) << cups_.errorLog();
    const std::string pdf = cups_.newestPdf();
    const std::string info = shell("pdfinfo " + quote(pdf));
    // The line break after the number keeps an expected 1 from matching 10 or 12.
    EXPECT_NE(info.find("Pages:           " + std::to_string(c.pages) + "\n"), std::string::npos)
        << info << cups_.errorLog();
    EXPECT_NE(info.find(c.size), std::string::npos) << info;
  }
}

TEST_F(CupsFilter, GarbageEndsTheJobWithAnError) {
  const std::string garbage = cups_.root() + "/garbage.bin";
  {
    std::ofstream out(garbage, std::ios::binary);
    // 7919 is odd, so any 256 successive values of i give all 256 byte values. The first is NUL,
    // which the filter's check refuses straight away.
    for (int i = 0; i < 20000; ++i) out.put(static_cast<char>((i * 7919) % 256));
  }
  const std::string answer = submit(garbage, "garbage.bin", "");
  ASSERT_NE(answer.find("request id"), std::string::npos) << answer;
  // CUPS stops a job whose filter fails: its state says so and the log
  // has the filter's reason.
  std::string state;
  // Polls up to 600 times with a pause of 100 ms, so for about a minute at least, and leaves early
  // once the job has stopped or aborted.
  for (int i = 0; i < 600 && state.find("stopped") == std::string::npos && state.find("aborted") == std::string::npos;
       ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    // Job 1 is the one just submitted, as this scheduler has had no other.
    state = shell("ipptool -tv ipp://" + cups_.server() + "/jobs/1 get-job-attributes.test 2>&1 | grep 'job-state '");
  }
  EXPECT_TRUE(state.find("processing-stopped") != std::string::npos || state.find("aborted") != std::string::npos)
      << state;
  const std::string log = cups_.errorLog();
  EXPECT_NE(log.find("not print data"), std::string::npos) << log;
  // The filter has to refuse the data with an ordinary failure exit; CUPS logs a filter killed by
  // a signal as crashed.
  EXPECT_EQ(log.find("crashed"), std::string::npos) << log;
}

}  // namespace
}  // namespace tabulon::filter
