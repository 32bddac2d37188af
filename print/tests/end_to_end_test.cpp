// The program itself, as a user or the host runs it: -p with the example
// forms into PDF, PNG, the printer's PDF job and a real CUPS queue.
#include <gtest/gtest.h>

#include <QImage>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

#include "platform/devmode.h"
#include "platform/tests/private_cupsd.h"
#include "print/tests/test_support.h"
#include "staging/testing/kill_watch.h"

namespace tabulon::testing {
namespace {

std::string sourceDir() {
  const char* dir = std::getenv("TABULON_SOURCE_DIR");
  return dir ? dir : ".";
}
std::string invoiceDir() { return sourceDir() + "/examples/invoice"; }

class EndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    if (kBin.empty() || !fileExists(kBin)) GTEST_SKIP() << "the program is not part of this build";
  }
  // Runs the program with a private settings store.
  ProgramRun tabulon(std::vector<std::string> args, std::vector<std::string> env = {}) {
    args.insert(args.begin(), kBin);
    env.push_back("TABULON_PROFILE=" + dir_.file("profile.db"));
    env.push_back("QT_QPA_PLATFORM=offscreen");
    return runProgram(args, env);
  }
  ProgramRun printInvoice(const std::vector<std::string>& switches, std::vector<std::string> env = {}) {
    std::vector<std::string> args = {"-@" + invoiceDir() + "/INVOICE.ini"};
    args.insert(args.end(), switches.begin(), switches.end());
    args.push_back(invoiceDir() + "/INVOICE.TXT");
    return tabulon(args, std::move(env));
  }
  TempDir dir_;
};

// Text without blanks: characters drawn one by one on a pitch come out of
// pdftotext with gaps between them.
std::string squeezed(const std::string& text) {
  std::string out;
  for (const char c : text)
    if (c != ' ' && c != '\n') out.push_back(c);
  return out;
}

struct Word {
  double x = -1, y = -1;
};

// Position (points, top-left of the word's box) of the first word that
// pdftotext -bbox reports with exactly this text on `page`.
Word findWord(const std::string& pdf, int page, const std::string& text) {
  const std::string xml =
      capture({"pdftotext", "-bbox", "-f", std::to_string(page), "-l", std::to_string(page), pdf, "-"});
  const QRegularExpression word(QStringLiteral("<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\"[^>]*>([^<]*)</word>"));
  for (auto it = word.globalMatch(QString::fromStdString(xml)); it.hasNext();) {
    const auto m = it.next();
    if (m.captured(3).toStdString() == text) return {m.captured(1).toDouble(), m.captured(2).toDouble()};
  }
  return {};
}

// Points of a position in 1/100 inch on the printable area of the
// built-in A4 printer, whose printable area starts 17/100 inch in.
double points(int hundredths) { return (hundredths + 17) * 0.72; }

TEST_F(EndToEnd, InvoiceToPdfHasItsPagesTextAndPositions) {
  const std::string pdf = dir_.file("INVOICE.pdf");
  const ProgramRun run = printInvoice({"-p", "-e" + pdf});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(pdfPageCount(pdf), 2);

  // Japanese text round-trips, and aliases were replaced per page.
  const std::string page1 = squeezed(pdfText(pdf, 1, 1));
  const std::string page2 = squeezed(pdfText(pdf, 2, 2));
  for (const char* text : {"株式会社さくら物産", "INV-2026-0123", "コピー用紙", "（次頁に続く）"})
    EXPECT_NE(page1.find(text), std::string::npos) << text;
  EXPECT_EQ(page1.find("ゴミ袋45L"), std::string::npos);
  for (const char* text : {"ゴミ袋45L", "消費税", "406,683"})
    EXPECT_NE(page2.find(text), std::string::npos) << text;
  EXPECT_EQ(page2.find("%TOTAL"), std::string::npos);

  // TEXT puts the top-left corner of the text's cell at its point. Each
  // drawn run of characters is one word, whatever its pitch.
  struct Expect {
    int page;
    const char* word;
    int x, y;  // 1/100 inch from the printable area's corner; x -1: any
  } positions[] = {
      {1, "株式会社さくら物産　御中", 15, 97},      // TEXT at 15i, 97i
      {1, "株式会社みどり商会", 420, 95},           // TEXT at 420i, 95i
      {1, "下記の通りご請求申し上げます。", 0, 200},  // body text after the header's 12 blank lines
      {2, "2 / 2 頁", -1, 40},                     // "%PAGE% / %TOTAL% 頁" at 560i, 40i
  };
  for (const auto& e : positions) {
    const Word w = findWord(pdf, e.page, e.word);
    ASSERT_GE(w.x, 0) << e.word << " on page " << e.page;
    if (e.x >= 0) {
      EXPECT_NEAR(w.x, points(e.x), 2.0) << e.word;
    }
    EXPECT_NEAR(w.y, points(e.y), 2.0) << e.word;
  }
}

TEST_F(EndToEnd, PageRangesOfThePrintSwitch) {
  struct Case {
    const char* sw;
    int pages;
    const char* firstPageHas;
  } cases[] = {
      {"-p", 2, "1/2頁"}, {"-p2", 1, "2/2頁"}, {"-P1,", 2, "1/2頁"},
      {"-p,1", 1, "1/2頁"}, {"-p2,999", 1, "2/2頁"},
  };
  for (const auto& c : cases) {
    const std::string pdf = dir_.file(std::string("range") + c.sw + ".pdf");
    const ProgramRun run = printInvoice({c.sw, "-e" + pdf});
    ASSERT_EQ(run.exitCode, 0) << c.sw << ": " << run.err;
    EXPECT_EQ(pdfPageCount(pdf), c.pages) << c.sw;
    EXPECT_NE(squeezed(pdfText(pdf, 1, 1)).find(c.firstPageHas), std::string::npos) << c.sw;
  }
}

TEST_F(EndToEnd, FailuresGiveNonZeroStatusAndNoOutput) {
  struct Case {
    std::vector<std::string> args;
    const char* output;
  } cases[] = {
      {{"-p", "-e" + dir_.file("a.pdf"), dir_.file("missing.txt")}, "a.pdf"},
      {{"-p5", "-e" + dir_.file("b.pdf"), invoiceDir() + "/INVOICE.TXT"}, "b.pdf"},
      {{"-p", "-e/nonexistent-dir/c.pdf", invoiceDir() + "/INVOICE.TXT"}, "c.pdf"},
  };
  for (const auto& c : cases) {
    const ProgramRun run = tabulon(c.args);
    EXPECT_NE(run.exitCode, 0) << c.args.back();
    EXPECT_FALSE(run.err.empty());
    EXPECT_FALSE(fileExists(dir_.file(c.output)));
  }
}

TEST_F(EndToEnd, OutputThatIsOneOfItsInputsIsRefused) {
  // A form with a header, a footer and an included file, imported from a
  // settings file into a private profile.
  writeFile(dir_.file("FORMS.ini"), "[DATA.TXT]\r\nFormName=\r\nHeaderFile=HEAD.TXT\r\nFooterFile=FOOT.TXT\r\nLines=3\r\n"
                                    "OpCode=$\r\n\r\n");
  const std::vector<std::pair<std::string, std::string>> inputs = {
      {"DATA.TXT", "1\r\n$INCLUDE=INC.TXT\r\n$BMPFILE=LOGO.BMP,0,0,10,10\r\n2\r\n"}, {"HEAD.TXT", "HEAD\r\n"},
      {"LOGO.BMP", "not really a bitmap"},
      {"FOOT.TXT", "FOOT\r\n"}, {"INC.TXT", "INC\r\n"}};
  for (const auto& [name, bytes] : inputs) writeFile(dir_.file(name), bytes);
  const auto print = [&](const std::string& output) {
    return tabulon({"-@" + dir_.file("FORMS.ini"), "-p", "-h", "-e" + output, dir_.file("DATA.TXT")});
  };
  ASSERT_EQ(print(dir_.file("first.pdf")).exitCode, 0);  // makes the profile
  const std::string profileBytes = readFile(dir_.file("profile.db"));
  ASSERT_FALSE(profileBytes.empty());
  // The same file under another name: a symbolic link, a hard link.
  ASSERT_EQ(::symlink(dir_.file("DATA.TXT").c_str(), dir_.file("link.pdf").c_str()), 0);
  ASSERT_EQ(::link(dir_.file("HEAD.TXT").c_str(), dir_.file("hard-1.png").c_str()), 0);

  const std::vector<std::string> outputs = {"DATA.TXT", "HEAD.TXT", "FOOT.TXT", "INC.TXT", "LOGO.BMP", "FORMS.ini",
                                            "profile.db", "profile.db-wal", "link.pdf", "hard.png"};
  for (const std::string& output : outputs) {
    const ProgramRun run = print(dir_.file(output));
    EXPECT_NE(run.exitCode, 0) << output;
    EXPECT_NE(run.err.find("is one of its inputs"), std::string::npos) << output << ": " << run.err;
    for (const auto& [name, bytes] : inputs) EXPECT_TRUE(readFile(dir_.file(name)) == bytes) << output << " wrote " << name;
  }
  EXPECT_GT(pdfPageCount(dir_.file("first.pdf")), 0);
  EXPECT_EQ(print(dir_.file("again.pdf")).exitCode, 0);  // the profile still opens
}

TEST_F(EndToEnd, PngPagesAtTheChosenResolution) {
  const ProgramRun run = printInvoice({"-p", "-e" + dir_.file("inv.png"), "--dpi", "50"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  for (int page : {1, 2}) {
    QImage image(QString::fromStdString(dir_.file("inv-" + std::to_string(page) + ".png")));
    ASSERT_FALSE(image.isNull()) << page;
    EXPECT_EQ(image.width(), 414);  // 8.27 inch
    EXPECT_EQ(image.height(), 585);
  }
  EXPECT_FALSE(fileExists(dir_.file("inv-3.png")));
  EXPECT_FALSE(fileExists(dir_.file("inv.png")));
}

TEST_F(EndToEnd, KilledPngJobLeavesOnlyWholePages) {
  // Killed while its pages are written (or the moment anything shows in the
  // folder): only finished pages under their own names, nothing else.
  std::string data;
  for (int i = 0; i < 300; ++i) data += "\x0cline " + std::to_string(i) + "\r\n";
  writeFile(dir_.file("MANY.TXT"), data);
  const std::string out = dir_.file("out");
  ASSERT_TRUE(QDir().mkpath(QString::fromStdString(out)));
  const std::string profile = dir_.file("profile.db");
  // What a killed job left on a file system without unnamed files goes
  // when the next job starts.
  const pid_t gone = fork();
  if (gone == 0) _exit(0);
  ::waitpid(gone, nullptr, 0);
  const std::string stale = ".page-1.png.tabulon-" + std::to_string(gone) + "-0";
  writeFile(out + "/" + stale, "stale");
  staging::testing::killDuringWork(
      [&] {
        ::setenv("TABULON_PROFILE", profile.c_str(), 1);
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        const std::string target = "-e" + out + "/page.png";
        ::execl(kBin.c_str(), kBin.c_str(), "-p", "-h", target.c_str(), "--dpi", "30",
                dir_.file("MANY.TXT").c_str(), static_cast<char*>(nullptr));
      },
      out, std::chrono::milliseconds(3000), {stale});
  const QRegularExpression page(QStringLiteral("^page-[0-9]+\\.png$"));
  for (const QString& name : QDir(QString::fromStdString(out)).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
    EXPECT_TRUE(page.match(name).hasMatch()) << name.toStdString();
}

// Share of 4 x 4 blocks whose mean grey differs by more than 32 levels:
// small enough to pass font hinting and anti-aliasing changes, large
// enough to catch anything moved, missing or added.
double differingBlocks(const QImage& a, const QImage& b) {
  const QImage ga = a.convertToFormat(QImage::Format_Grayscale8);
  const QImage gb = b.convertToFormat(QImage::Format_Grayscale8);
  int blocks = 0, differing = 0;
  for (int by = 0; by + 4 <= ga.height(); by += 4) {
    for (int bx = 0; bx + 4 <= ga.width(); bx += 4) {
      int sa = 0, sb = 0;
      for (int y = by; y < by + 4; ++y)
        for (int x = bx; x < bx + 4; ++x) {
          sa += ga.constScanLine(y)[x];
          sb += gb.constScanLine(y)[x];
        }
      ++blocks;
      if (std::abs(sa - sb) / 16 > 32) ++differing;
    }
  }
  return blocks ? static_cast<double>(differing) / blocks : 1.0;
}

TEST_F(EndToEnd, InvoicePngMatchesItsGoldenImage) {
  const ProgramRun run = printInvoice({"-p", "-e" + dir_.file("g.png"), "--dpi", "60"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  for (int page : {1, 2}) {
    const std::string name = "invoice-" + std::to_string(page) + "-60dpi.png";
    QImage actual(QString::fromStdString(dir_.file("g-" + std::to_string(page) + ".png")));
    QImage golden(QString::fromStdString(sourceDir() + "/print/tests/golden/" + name));
    ASSERT_FALSE(golden.isNull()) << name;
    ASSERT_EQ(actual.size(), golden.size()) << name;
    EXPECT_LT(differingBlocks(actual, golden), 0.004) << name;
    EXPECT_FALSE(actual.isGrayscale()) << name;  // the red seal keeps its colour
    // The comparison itself must see a change: the other page differs.
  }
  QImage one(QString::fromStdString(dir_.file("g-1.png")));
  QImage two(QString::fromStdString(dir_.file("g-2.png")));
  EXPECT_GT(differingBlocks(one, two), 0.01);
}

// Like differingBlocks, but a block counts as the same when it matches
// with the whole image shifted by up to a pixel either way: another
// rasteriser rounds edges and glyph positions to other pixels.
double differingBlocksWithinAPixel(const QImage& a, const QImage& b) {
  const QImage ga = a.convertToFormat(QImage::Format_Grayscale8);
  const QImage gb = b.convertToFormat(QImage::Format_Grayscale8);
  const auto at = [&](int x, int y) {
    return static_cast<int>(ga.constScanLine(std::clamp(y, 0, ga.height() - 1))[std::clamp(x, 0, ga.width() - 1)]);
  };
  int blocks = 0, differing = 0;
  for (int by = 0; by + 4 <= gb.height(); by += 4) {
    for (int bx = 0; bx + 4 <= gb.width(); bx += 4) {
      int sb = 0;
      for (int y = by; y < by + 4; ++y)
        for (int x = bx; x < bx + 4; ++x) sb += gb.constScanLine(y)[x];
      int best = 255;
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
          int sa = 0;
          for (int y = by; y < by + 4; ++y)
            for (int x = bx; x < bx + 4; ++x) sa += at(x + dx, y + dy);
          best = std::min(best, std::abs(sa - sb) / 16);
        }
      ++blocks;
      if (best > 32) ++differing;
    }
  }
  return blocks ? static_cast<double>(differing) / blocks : 1.0;
}

// The PDF, rendered by pdftoppm, is the page of the golden image.
TEST_F(EndToEnd, InvoicePdfRenderedMatchesTheGoldenImage) {
  const std::string pdf = dir_.file("g.pdf");
  const ProgramRun run = printInvoice({"-p", "-e" + pdf});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  ASSERT_EQ(capture({"pdftoppm", "-r", "60", "-png", pdf, dir_.file("r")}), "");
  std::vector<QImage> pages;
  for (int page : {1, 2}) {
    const std::string name = "invoice-" + std::to_string(page) + "-60dpi.png";
    QImage actual(QString::fromStdString(dir_.file("r-" + std::to_string(page) + ".png")));
    QImage golden(QString::fromStdString(sourceDir() + "/print/tests/golden/" + name));
    ASSERT_FALSE(actual.isNull()) << name;
    // The PDF's paper is whole points: at most a pixel more than the image.
    ASSERT_LE(std::abs(actual.width() - golden.width()) + std::abs(actual.height() - golden.height()), 1) << name;
    pages.push_back(actual.copy(0, 0, golden.width(), golden.height()));
    EXPECT_LT(differingBlocksWithinAPixel(pages.back(), golden), 0.008) << name;
    EXPECT_FALSE(actual.isGrayscale()) << name;  // the red seal keeps its colour
  }
  // The comparison still sees a change: the other page differs.
  QImage golden1(QString::fromStdString(sourceDir() + "/print/tests/golden/invoice-1-60dpi.png"));
  EXPECT_GT(differingBlocksWithinAPixel(pages[1], golden1), 0.02);
}

// Pages drawn on several threads are the pages drawn on one, byte for
// byte, whichever worker finishes first.
TEST_F(EndToEnd, PagesDrawnAtOnceAreThePagesDrawnOneByOne) {
  // Besides the invoice, pages whose kanji are their own, so that every
  // page brings glyphs the fonts have not numbered yet.
  std::string kanji;
  for (int page = 0; page < 16; ++page) {
    for (int line = 0; line < 3; ++line) {
      for (int k = 0; k < 30; ++k) {
        const int trail = 0x40 + line * 30 + k;
        kanji += static_cast<char>(0x89 + page);
        kanji += static_cast<char>(trail < 0x7F ? trail : trail + 1);
      }
      kanji += "A1\r\n";
    }
    kanji += "\x0c";
  }
  const std::string kanjiData = dir_.file("KANJI.TXT");
  writeFile(kanjiData, kanji);
  for (const char* jobs : {"1", "4", "4b"}) {
    const std::string tag = std::string("j") + jobs;
    const std::string workers = std::string(jobs).substr(0, 1);
    ASSERT_EQ(printInvoice({"-p", "--jobs", workers, "-e" + dir_.file(tag + ".pdf")}).exitCode, 0);
    ASSERT_EQ(tabulon({"-p", "--jobs", workers, "-e" + dir_.file(tag + "-kanji.pdf"), kanjiData}).exitCode, 0);
    if (workers == jobs) {
      ASSERT_EQ(printInvoice({"-p", "--jobs", jobs, "-e" + dir_.file(tag + ".png"), "--dpi", "40"}).exitCode, 0);
    }
  }
  EXPECT_EQ(pdfPageCount(dir_.file("j1-kanji.pdf")), 16);
  for (const char* name : {".pdf", "-kanji.pdf"}) {
    const std::string one = readFile(dir_.file(std::string("j1") + name));
    for (const char* other : {"j4", "j4b"}) {
      const std::string bytes = readFile(dir_.file(other + std::string(name)));
      EXPECT_TRUE(bytes == one) << other << name << ": " << bytes.size() << " bytes, --jobs 1 " << one.size();
    }
  }
  for (int page : {1, 2}) {
    EXPECT_EQ(pdfText(dir_.file("j1.pdf"), page, page), pdfText(dir_.file("j4.pdf"), page, page)) << page;
    const std::string png = "-" + std::to_string(page) + ".png";
    EXPECT_EQ(readFile(dir_.file("j1" + png)), readFile(dir_.file("j4" + png))) << page;
  }
}

TEST_F(EndToEnd, OtherOutputNamesGetThePrintersPdfJob) {
  const std::string out = dir_.file("invoice.prn");
  const ProgramRun run = printInvoice({"-p", "-h", "-e" + out});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(pdfPageCount(out), 2);
}

TEST_F(EndToEnd, DeliverySlipsOnePagePerCsvLine) {
  const std::string pdf = dir_.file("slips.pdf");
  const std::string dir = sourceDir() + "/examples/delivery";
  const ProgramRun run = tabulon({"-p", "-@" + dir + "/DELIVERY.ini", "-e" + pdf, dir + "/DELIVERY.CSV"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(pdfPageCount(pdf), 3);
  EXPECT_NE(squeezed(pdfText(pdf, 2, 2)).find("有限会社あおば工房"), std::string::npos);
  EXPECT_NE(squeezed(pdfText(pdf, 3, 3)).find("裏口へ,14時以降"), std::string::npos);  // quoted field keeps its comma
}

TEST_F(EndToEnd, ProgramsRunAroundOrInsteadOfPrinting) {
  // A form whose before- and after-programs copy the data file, and whose
  // spooler is off with a print program: that program prints instead.
  const std::string data = dir_.file("my data.TXT");
  writeFile(data, "line\r\n");
  const std::string ini = dir_.file("PROGRAMS.ini");
  writeFile(ini, "[my data.TXT]\r\nFormName=x\r\nUsePrtMng=0\r\n"
                 "PrintCmd_Win=cp %n \"" + dir_.file("instead %l.txt") + "\"\r\n"
                 "BfrPrintCmd_Win=cp %n \"" + dir_.file("before.txt") + "\"\r\n"
                 "EndPrintCmd_Win=cp %n \"" + dir_.file("after.txt") + "\"\r\n\r\n");
  const std::string pdf = dir_.file("not-printed.pdf");
  const ProgramRun run = tabulon({"-p", "-@" + ini, "-e" + pdf, data});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(readFile(dir_.file("before.txt")), "line\r\n");
  EXPECT_EQ(readFile(dir_.file("instead 58.txt")), "line\r\n");
  EXPECT_EQ(readFile(dir_.file("after.txt")), "line\r\n");
  EXPECT_FALSE(fileExists(pdf));
}

TEST_F(EndToEnd, BuiltInPdfPrinterWritesBesideTheData) {
  // No CUPS server answers, so the built-in PDF printer is the default.
  const std::string data = dir_.file("SLIP.TXT");
  writeFile(data, "\x94\x5b\x95\x69\r\n");  // 納品
  const ProgramRun run = tabulon({"-p", data}, {"CUPS_SERVER=127.0.0.1:1"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(pdfPageCount(dir_.file("SLIP.pdf")), 1);
  EXPECT_NE(run.err.find("SLIP.pdf"), std::string::npos) << run.err;
}

TEST_F(EndToEnd, PrintsOnTheDefaultCupsQueue) {
  PrivateCupsd cups;
  if (const std::string why = cups.startWithPdfQueue(); !why.empty()) GTEST_SKIP() << "no private CUPS: " << why;
  ASSERT_EQ(runProgram({"lpadmin", "-h", cups.server(), "-d", cups.queue()}, {}).exitCode, 0);
  const ProgramRun run = printInvoice({"-p", "-h"}, {"CUPS_SERVER=" + cups.server()});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const auto pdfs = cups.waitForPdfs(1);
  ASSERT_EQ(pdfs.size(), 1u) << cups.errorLog();
  EXPECT_EQ(pdfPageCount(pdfs[0]), 2);
}

}  // namespace
}  // namespace tabulon::testing

namespace tabulon::testing {
namespace {

// The invoice's settings with printer data for a printer that is gone:
// the default queue prints it, with the data's copies.
std::string invoiceSettingsWithPrinterData(const std::vector<uint8_t>& devmode, const std::string& printer) {
  std::string ini = readFile(invoiceDir() + "/INVOICE.ini");
  std::string data = "PdataSize=" + std::to_string(devmode.size()) + "\r\n";
  for (size_t line = 0; line * 16 < devmode.size(); ++line) {
    char key[16];
    std::snprintf(key, sizeof key, "Pdata%02zu=", line);
    data += key;
    for (size_t i = line * 16; i < std::min(devmode.size(), line * 16 + 16); ++i) {
      char byte[4];
      std::snprintf(byte, sizeof byte, i == line * 16 ? "%02X" : ",%02X", devmode[i]);
      data += byte;
    }
    data += "\r\n";
  }
  const auto at = ini.find("PdataSize=0\r\n");
  ini.replace(at, std::string("PdataSize=0\r\n").size(), data);
  const auto name = ini.find("PrinterName=\r\n");
  ini.replace(name, std::string("PrinterName=\r\n").size(), "PrinterName=" + printer + "\r\n");
  // Header and footer are found beside the data, which stays where it is.
  return ini;
}

TEST_F(EndToEnd, QueueThatRefusesJobsFailsThePrint) {
  PrivateCupsd cups;
  if (const std::string why = cups.startWithPdfQueue(); !why.empty()) GTEST_SKIP() << "no private CUPS: " << why;
  ASSERT_EQ(runProgram({"lpadmin", "-h", cups.server(), "-d", cups.queue()}, {}).exitCode, 0);
  ASSERT_EQ(runProgram({"cupsreject", "-h", cups.server(), cups.queue()}, {}).exitCode, 0);
  const ProgramRun run = printInvoice({"-p", "-h"}, {"CUPS_SERVER=" + cups.server()});
  EXPECT_NE(run.exitCode, 0);
  EXPECT_NE(run.err.find(cups.queue()), std::string::npos) << run.err;
}

TEST_F(EndToEnd, MissingPrinterFallsBackToTheDefaultQueueWithTheFormsCopies) {
  PrivateCupsd cups;
  if (const std::string why = cups.startWithPdfQueue(); !why.empty()) GTEST_SKIP() << "no private CUPS: " << why;
  ASSERT_EQ(runProgram({"lpadmin", "-h", cups.server(), "-d", cups.queue()}, {}).exitCode, 0);

  platform::DevModeFields f;
  f.deviceName = "GONE PRINTER";
  f.fields = platform::devmode::kCopies | platform::devmode::kPaperSize | platform::devmode::kOrientation;
  f.copies = 2;
  f.paperSize = 9;  // A4
  f.orientation = platform::devmode::kPortrait;
  const std::string ini = dir_.file("INVOICE.ini");
  writeFile(ini, invoiceSettingsWithPrinterData(platform::makeDevMode(f), "GONE PRINTER"));

  const ProgramRun run = tabulon({"-p1", "-@" + ini, invoiceDir() + "/INVOICE.TXT"}, {"CUPS_SERVER=" + cups.server()});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const auto pdfs = cups.waitForPdfs(1);
  ASSERT_EQ(pdfs.size(), 1u) << cups.errorLog();
  // One page; the job asked for the form's two copies (cups-pdf writes one
  // file whatever the copies, so the scheduler's page log tells).
  EXPECT_EQ(pdfPageCount(pdfs[0]), 1);
  EXPECT_NE(cups.pageLog().find(" total 2 "), std::string::npos) << cups.pageLog();
}

}  // namespace
}  // namespace tabulon::testing
