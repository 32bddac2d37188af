// Text in the PDFs the program writes reads back as the data wrote it:
// every line of a fixture with every character kind, the five spacings,
// enlargements, rotations, bold and ruled cells is found, exactly, in
// what pdftotext extracts, through -e...pdf and in a CUPS job; and a
// table of small cases (sizes and spacings mixed, blanks, tabs, wrapped
// lines, extension and barcode text) reads back from every reader.
#include <gtest/gtest.h>

#include <iostream>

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

// Small print data, one file a case: each run of characters it draws
// reads back whole, blanks and all, from every reader. Runs on a
// horizontal baseline are also read by position alone, by readers that
// ignore the marked text: mutool (advances from the font program) and
// pdfminer's pdf2txt (advances from the font's widths). There too the
// cells must not come apart into words, whatever the pitch, size or
// spacing put between them.
struct Case {
  const char* name;
  std::string data;               // CP932 lines
  std::vector<std::string> runs;  // UTF-8, each found exactly
  bool byPosition = true;
};

std::string cp(const char* utf8) { return *text::utf8ToCp932(utf8); }
std::string spacing(char n) { return kEsc + kHalfWidthKa + "DH" + n + " "; }
const std::string kWide = kEsc + "e12", kTall = kEsc + "e21", kBig = kEsc + "e22", kNormal = kEsc + "e11";

std::string repeated(const char* utf8, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += utf8;
  return out;
}

const std::vector<Case>& cases() {
  static const std::string wrapped = repeated("あいうえおかきくけこ", 12);  // 240 columns on an 80-column form
  static const std::vector<Case> table = {
      {"full-width kinds at the form's pitch", cp("漢字ひらがなカタカナＡＢＣ１２３"), {"漢字ひらがなカタカナＡＢＣ１２３"}},
      {"symbols and box characters", cp("※〒◎○●△▲□■◇◆★☆→←┌─┬┐│├┼┤└┴┘━┃"),
       {"※〒◎○●△▲□■◇◆★☆→←┌─┬┐│├┼┤└┴┘━┃"}},
      {"bold half-width katakana with voiced marks", kEsc + "!" + cp("ｶﾞｷﾞｸﾞ ﾊﾟﾋﾟﾌﾟ ｱｲｳ") + kEsc + "\"",
       {"ｶﾞｷﾞｸﾞ ﾊﾟﾋﾟﾌﾟ ｱｲｳ"}},
      {"widest spacing", spacing('4') + cp("間隔４ ABC ｱｲ"), {"間隔４ ABC ｱｲ"}},
      {"overlapping image spacing", kEsc + kHalfWidthKa + "DI3 " + cp("縮小３ ABC"), {"縮小３ ABC"}},
      {"pica", kEsc + kHalfWidthKa + "DP  " + cp("パイカ pica ABC"), {"パイカ pica ABC"}},
      {"double width ASCII and kana", kWide + cp("横倍 AB ｱｲ") + kNormal, {"横倍 AB ｱｲ"}},
      {"every size on one line", cp("普通") + kTall + cp("縦") + kWide + cp("横") + kBig + cp("四") + kNormal + cp("普通"),
       {"普通縦横四普通"}},
      {"a wide word among small ones", "small " + kWide + "WIDE" + kNormal + " small", {"small WIDE small"}},
      {"enlargement with spacing", spacing('4') + kBig + cp("四倍間隔 AB") + kNormal, {"四倍間隔 AB"}},
      {"blanks between enlarged characters", kWide + "A  B  C" + kNormal + "\r\n" + kBig + cp("大 き い") + kNormal,
       {"A  B  C", "大 き い"}},
      {"italic, underline and shading", kEsc + "I" + cp("斜体 italic") + kEsc + "S\r\n" + kEsc + "X" + cp("下線 under") +
                                            kEsc + "Y\r\n" + kEsc + "M3" + cp("網掛け") + kEsc + "N",
       {"斜体 italic", "下線 under", "網掛け"}},
      {"a line starting with blanks", cp("    先頭空白"), {"    先頭空白"}},
      {"text after a tab", cp("前\t後ろ"), {"前", "後ろ"}},
      {"a line that wraps at the form width", cp(wrapped.c_str()),
       {wrapped.substr(0, 120), wrapped.substr(120, 120), wrapped.substr(240)}},
      {"words beside ruled cells", cp("項目") + kVertical + cp("値") + kVertical + "\r\n" + cp("見出し"),
       {"項目", "値", "見出し"}},
      {"characters spread over a box", cp("$DTEXT=均等割付,100,100,500,130,ＭＳ 明朝,12,"), {"均等割付"}},
      {"barcode text drawn inside the symbol",
       cp("$BARCODE-CODE39=12345,100,100,200,50,draw\r\n$BARCODE-JAN=490123456789,100,200,0,60,draw\r\n"
          "$BARCODE=98765,NW7,100,300,200,50,draw"),
       {"12345", "4901234567894", "98765"}},
      // Read through the marked text only: glyphs turned across their
      // line, and ideographic blanks (mutool writes them as ASCII blanks).
      {"rotation with spacing", spacing('4') + kEsc + "R1" + cp("回転間隔") + kEsc + "R0", {"回転間隔"}, false},
      {"rotation in the middle of a line", cp("前") + kEsc + "R3" + cp("回転") + kEsc + "R0" + cp("後"),
       {"前", "回転", "後"}, false},
      {"ideographic blanks", cp("全角　空白　　二つ\r\n　先頭全角空白"), {"全角　空白　　二つ", "　先頭全角空白"}, false},
  };
  return table;
}

bool onPath(const char* program) { return runProgram({program, "-v"}, {}).exitCode >= 0; }

TEST_F(SearchableText, EveryRunOfEachCaseReadsBackFromEveryReader) {
  const bool mutool = onPath("mutool"), pdfminer = onPath("pdf2txt");
  if (!mutool || !pdfminer) std::cerr << "mutool or pdf2txt is not installed: runs are read by position less\n";
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.name);
    writeFile(data_, c.data + "\r\n");
    const std::string pdf = dir_.file("case.pdf");
    const ProgramRun run = print({"-p", "-e" + pdf});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    std::vector<std::pair<const char*, std::string>> readings = {
        {"pdftotext", pdfText(pdf)},
        {"pdftotext -layout", capture({"pdftotext", "-layout", "-enc", "UTF-8", pdf, "-"})},
    };
    if (mutool && c.byPosition) readings.emplace_back("mutool", capture({"mutool", "draw", "-q", "-F", "txt", "-o", "-", pdf}));
    if (pdfminer && c.byPosition) readings.emplace_back("pdf2txt", capture({"pdf2txt", pdf}));
    for (const auto& [reader, text] : readings)
      for (const std::string& want : c.runs) EXPECT_NE(text.find(want), std::string::npos) << reader << ": " << want << "\n" << text;
  }
}

}  // namespace
}  // namespace tabulon::testing
