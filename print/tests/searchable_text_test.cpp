// Text in the PDFs the program writes reads back as the data wrote it:
// every line of a fixture with every character kind, the five spacings,
// enlargements, rotations, bold and ruled cells is found, exactly, in
// what pdftotext extracts, through -e...pdf and in a CUPS job.
#include <gtest/gtest.h>

#include "text/cp932.h"
#include "platform/tests/private_cupsd.h"
#include "print/tests/test_support.h"

namespace tabulon::testing {
namespace {

const std::string kEsc = "\x1B";
const std::string kHalfWidthKa = "\xB6";  // the byte of the pitch codes

struct Line {
  std::string before;  // control codes (CP932 bytes) in front of the text
  const char* text;    // UTF-8, as it must read back
  std::string after = {};
};

// One line per case; the text of each line must come back whole.
const std::vector<Line>& fixtureLines() {
  static const std::vector<Line> lines = {
      {"", "漢字とひらがなとカタカナ"},
      {"", "ＡＢＣ全角英数１２３"},
      {"", "ASCII text 0123 with blanks"},
      {"", "ｱｲｳｴｵ ﾊﾝｶｸｶﾀｶﾅ"},
      {"", "記号：「」（）・〒※"},
      {"", "東京都千代田区丸の内1-2-3"},
      {kEsc + kHalfWidthKa + "DH0 ", "間隔0 spacing zero"},
      {kEsc + kHalfWidthKa + "DH1 ", "間隔1 spacing one"},
      {kEsc + kHalfWidthKa + "DH2 ", "間隔2 spacing two"},
      {kEsc + kHalfWidthKa + "DH3 ", "間隔3 spacing three"},
      {kEsc + kHalfWidthKa + "DH4 ", "間隔4 spacing four"},
      {kEsc + kHalfWidthKa + "DI0 ", "縮小0 image zero"},
      {kEsc + kHalfWidthKa + "DI4 ", "縮小4 image four"},
      {kEsc + kHalfWidthKa + "DP  ", "パイカ pica"},
      {kEsc + "e21", "縦倍角 tall", kEsc + "e11"},
      {kEsc + "e12", "横倍角 wide", kEsc + "e11"},
      {kEsc + "e22", "四倍角 big", kEsc + "e11"},
      {kEsc + "!", "太字 bold", kEsc + "\""},
      {kEsc + "I", "斜体 italic", kEsc + "S"},
      {kEsc + "X", "下線 underline", kEsc + "Y"},
      {kEsc + "M3", "網掛け shaded", kEsc + "N"},
      {kEsc + "R1", "回転90度", kEsc + "R0"},
      {kEsc + "R2", "回転180度", kEsc + "R0"},
      {kEsc + "R3", "回転270度", kEsc + "R0"},
  };
  return lines;
}

// A line whose enlargement changes in the middle still reads as one.
const Line kMixedLine{"", "本日は晴天なり"};
std::string mixedLineBytes() {
  return *text::utf8ToCp932("本日は") + kEsc + "e22" + *text::utf8ToCp932("晴天") + kEsc + "e11" +
         *text::utf8ToCp932("なり");
}

// Ruled cells (thin horizontal and vertical pieces; completion joins
// them) between words: each word reads back, the rules do not.
std::string ruled(int cells, const std::string& piece) {
  std::string out;
  for (int i = 0; i < cells; ++i) out += piece;
  return out;
}
const std::string kHorizontal = "\x86\x43", kVertical = "\x86\x45";

std::string fixtureData() {
  std::string data;
  for (const Line& l : fixtureLines()) data += l.before + *text::utf8ToCp932(l.text) + l.after + "\r\n";
  data += mixedLineBytes() + "\r\n";
  data += ruled(19, kHorizontal) + "\r\n";
  data += kVertical + *text::utf8ToCp932("品名　　") + kVertical + *text::utf8ToCp932("数量 123") + kVertical + "\r\n";
  data += ruled(19, kHorizontal) + "\r\n";
  return data;
}

class SearchableText : public ::testing::Test {
 protected:
  void SetUp() override {
    if (kBin.empty() || !fileExists(kBin)) GTEST_SKIP() << "the program is not part of this build";
    data_ = dir_.file("TEXT.TXT");
    writeFile(data_, fixtureData());
    ini_ = dir_.file("TEXT.ini");
    writeFile(ini_, "[TEXT.TXT]\r\nFormName=text\r\nLines=60\r\nWords=80\r\nYPitch=20\r\nUseGrid=1\r\n\r\n");
  }
  ProgramRun print(std::vector<std::string> switches, std::vector<std::string> env = {}) {
    std::vector<std::string> args = {kBin, "-@" + ini_};
    args.insert(args.end(), switches.begin(), switches.end());
    args.push_back(data_);
    env.push_back("TABULON_PROFILE=" + dir_.file("profile.db"));
    env.push_back("QT_QPA_PLATFORM=offscreen");
    return runProgram(args, env);
  }
  // Every line of the fixture, exactly, in the text of `pdf`.
  void expectEveryLine(const std::string& pdf) {
    const std::string text = pdfText(pdf);
    for (const Line& l : fixtureLines()) EXPECT_NE(text.find(l.text), std::string::npos) << l.text << "\n" << text;
    EXPECT_NE(text.find(kMixedLine.text), std::string::npos) << text;
    for (const char* word : {"品名　　", "数量 123"}) EXPECT_NE(text.find(word), std::string::npos) << word << "\n" << text;
    EXPECT_EQ(text.find("\xEF\xBF\xBD"), std::string::npos) << "ruled cells are drawn, not written";
  }
  TempDir dir_;
  std::string data_, ini_;
};

TEST_F(SearchableText, EveryLineReadsBackFromThePdf) {
  const std::string pdf = dir_.file("text.pdf");
  const ProgramRun run = print({"-p", "-e" + pdf});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  expectEveryLine(pdf);
}

// The queue is stopped, so the job stays in the scheduler's spool as the
// PDF it received (the queue's own filters would print it through
// PostScript, which keeps no text).
TEST_F(SearchableText, EveryLineReadsBackFromTheJobsPdf) {
  PrivateCupsd cups;
  if (const std::string why = cups.startWithPdfQueue(); !why.empty()) GTEST_SKIP() << "no private CUPS: " << why;
  ASSERT_EQ(runProgram({"lpadmin", "-h", cups.server(), "-d", cups.queue()}, {}).exitCode, 0);
  ASSERT_EQ(runProgram({"cupsdisable", "-h", cups.server(), cups.queue()}, {}).exitCode, 0);
  const ProgramRun run = print({"-p", "-h"}, {"CUPS_SERVER=" + cups.server()});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::string job = cups.outDir() + "/../spool/d00001-001";
  ASSERT_TRUE(fileExists(job)) << cups.pendingJobs() << cups.errorLog();
  expectEveryLine(job);
}

}  // namespace
}  // namespace tabulon::testing
