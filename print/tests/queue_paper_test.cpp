// The paper of a print on a real CUPS queue: without a paper of the
// form's own the job takes the queue's default, whatever libcups would
// guess; a form's own paper wins.
#include <gtest/gtest.h>

#include "platform/devmode.h"
#include "platform/tests/private_cupsd.h"
#include "print/tests/test_support.h"

namespace tabulon::print {
namespace {

#ifdef TABULON_BIN

// A settings file for DATA.TXT; with a paper code, printer data naming the
// queue and that paper.
std::string settingsFile(const std::string& queue, std::optional<std::int16_t> paper) {
  std::string ini = "[DATA.TXT]\r\nFormName=\r\nLines=20\r\nWords=40\r\n";
  if (paper) {
    platform::DevModeFields fields;
    fields.deviceName = queue;
    fields.paperSize = *paper;
    const std::vector<std::uint8_t> block = platform::makeDevMode(fields);
    ini += "PdataSize=" + std::to_string(block.size()) + "\r\nPrinterName=" + queue + "\r\n";
    static const char digits[] = "0123456789ABCDEF";
    for (size_t line = 0; line * 16 < block.size(); ++line) {
      ini += "Pdata" + std::to_string(line) + "=";
      for (size_t i = line * 16; i < std::min(block.size(), line * 16 + 16); ++i) {
        ini += digits[block[i] >> 4];
        ini += digits[block[i] & 15];
        ini += ' ';
      }
      ini += "\r\n";
    }
  }
  return ini + "\r\n";
}

constexpr std::int16_t kPaperLetter = 1;  // DMPAPER_LETTER
constexpr std::int16_t kPaperA4 = 9;      // DMPAPER_A4

TEST(QueuePaper, JobsArriveOnTheQueuesPaperUnlessTheFormNamesOne) {
  testing::PrivateCupsd cups;
  if (const std::string why = cups.startWithPdfQueue(); !why.empty()) GTEST_SKIP() << "no private CUPS: " << why;
  ASSERT_TRUE(cups.makeDefault(cups.queue()));
  struct Case {
    const char* queueDefault;            // PageSize of the queue
    std::optional<std::int16_t> paper;   // the form's own (DMPAPER code)
    const char* media;                   // what --verbose names
    const char* pdfSize;                 // what arrives
  };
  const Case cases[] = {
      {"A4", std::nullopt, "iso_a4_210x297mm", "595 x 842"},
      {"Letter", std::nullopt, "na_letter_8.5x11in", "612 x 792"},
      {"A4", kPaperLetter, "na_letter_8.5x11in", "612 x 792"},
      {"Letter", kPaperA4, "iso_a4_210x297mm", "595 x 842"},
  };
  size_t jobs = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.queueDefault) + " " + c.media);
    ASSERT_TRUE(cups.setQueueOption(cups.queue(), std::string("PageSize=") + c.queueDefault));
    testing::TempDir dir;
    testing::writeFile(dir.file("FORM.ini"), settingsFile(cups.queue(), c.paper));
    testing::writeFile(dir.file("DATA.TXT"), "PAGE ONE\r\n\f" "PAGE TWO\r\n");
    const testing::ProgramRun r =
        testing::runProgram({TABULON_BIN, "-p", "-h", "--verbose", "-@" + dir.file("FORM.ini"), dir.file("DATA.TXT")},
                            {"TABULON_PROFILE=" + dir.file("profile.db")});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.err.find("printer " + cups.queue()), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(c.media), std::string::npos) << r.err;
    const auto pdfs = cups.waitForPdfs(++jobs);
    ASSERT_EQ(pdfs.size(), jobs) << cups.errorLog();
    const std::string newest = cups.newestPdf();
    const std::string info = testing::capture({"pdfinfo", newest});
    EXPECT_NE(info.find(c.pdfSize), std::string::npos) << info;
    EXPECT_EQ(testing::pdfPageCount(newest), 2);
  }
}

#endif

}  // namespace
}  // namespace tabulon::print
