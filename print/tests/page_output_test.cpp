// Real PDF and PNG files from a print job.
#include <gtest/gtest.h>

#include <QImage>

#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <thread>

#include "platform/printer_catalogue.h"
#include "print/print_job.h"
#include "print/tests/fake_document.h"
#include "print/tests/test_support.h"
#include "render/qt/tests/gui_application.h"
#include "render/qt/tests/image_probe.h"

namespace tabulon::print {
namespace {

using testing::FakeDocument;
using testing::TempDir;

PageLayout a4() { return {platform::pdfPrinterGeometry({}), "TEST"}; }

PrintResult printTo(FakeDocument& doc, std::function<std::unique_ptr<PageOutput>()> make, PageSelection pages = {}) {
  PrintRequest request;
  request.pages = pages;
  return runPrintJob(doc, request, [&](Status&) { return make(); }, [](auto...) {});
}

TEST(PdfOutput, PagesAndJapaneseTextArrive) {
  TempDir dir;
  const std::string pdf = dir.file("out.pdf");
  FakeDocument doc(5);
  const PrintResult r = printTo(doc, [&] { return makePdfOutput(pdf, a4()); }, {false, 2, 4});
  ASSERT_TRUE(r.status.ok) << r.status.message;
  EXPECT_EQ(testing::pdfPageCount(pdf), 3);
  EXPECT_NE(testing::pdfText(pdf, 1, 1).find("頁2"), std::string::npos) << testing::pdfText(pdf);
  EXPECT_NE(testing::pdfText(pdf, 3, 3).find("頁4"), std::string::npos);
  const std::string info = testing::capture({"pdfinfo", pdf});
  EXPECT_NE(info.find("595 x 842 pts"), std::string::npos) << info;  // A4 in points
}

// A page that draws a black band and then ANDs a half-white bitmap over
// it: the white half must let the band show through.
class AndBitmapDocument : public FakeDocument {
 public:
  AndBitmapDocument() : FakeDocument(1) {}
  void drawPage(render::Surface& surface, int) override {
    surface.fillRect({0, 0, 200, -100}, {render::Brush::Style::Solid, render::Color::black(), 0, {}});
    render::Bitmap half{2, 1, {0xFFFFFFFFu, 0xFF000000u}};  // left white, right black
    surface.stretchBitmap({0, 0, 400, -100}, half, render::RasterOp::And);
  }
};

TEST(PdfOutput, AndBitmapDrawsOnlyItsDarkPixels) {
  TempDir dir;
  const std::string pdf = dir.file("and.pdf");
  AndBitmapDocument doc;
  ASSERT_TRUE(printTo(doc, [&] { return makePdfOutput(pdf, a4()); }).status.ok);
  ASSERT_EQ(testing::capture({"pdftoppm", "-r", "50", "-png", "-singlefile", pdf, dir.file("and")}), "");
  QImage page(QString::fromStdString(dir.file("and.png")));
  ASSERT_FALSE(page.isNull());
  // 50 dpi: the printable area starts at 8.5 pixels; 100 units are 50 pixels.
  EXPECT_GT(testing::darkPixels(page, QRect(12, 12, 90, 40)), 90 * 40 * 9 / 10);   // band under white
  EXPECT_GT(testing::darkPixels(page, QRect(112, 12, 90, 40)), 90 * 40 * 9 / 10);  // black half
  EXPECT_EQ(testing::darkPixels(page, QRect(112, 70, 90, 20)), 0);                 // below: nothing
}

// Draws a document's pages on a worker, for documents whose drawPage
// keeps no state.
class SameDrawer final : public PageDrawer {
 public:
  explicit SameDrawer(PrintableDocument& document) : document_(document) {}
  void drawPage(render::Surface& surface, int page) override { document_.drawPage(surface, page); }

 private:
  PrintableDocument& document_;
};

// Pages in many faces: the second page starts with faces the first did
// not use, so its fonts' numbers in the file are longer than the page's own.
class ManyFacesDocument : public FakeDocument {
 public:
  ManyFacesDocument() : FakeDocument(3) {}
  std::unique_ptr<PageDrawer> concurrentDrawer() override { return std::make_unique<SameDrawer>(*this); }
  static constexpr const char* kFamilies[] = {"DejaVu Sans", "DejaVu Serif", "DejaVu Sans Mono"};
  // The face of the page's line `k`: page 1 the first eight faces; the
  // others start with the last four.
  static int faceOf(int page, int k) { return page == 1 ? k % 8 : (k + 8) % 12; }
  void drawPage(render::Surface& surface, int page) override {
    for (int k = 0; k < 12; ++k) {
      const int face = faceOf(page, k);
      render::FontSpec font;
      font.face = kFamilies[face / 4];
      font.height = 15;
      font.weight = face % 2 ? 700 : 400;
      font.italic = face % 4 >= 2;
      surface.selectFont(font);
      surface.textOut(100, -100 - 20 * k, "w" + std::to_string(face) + "p" + std::to_string(page));
    }
  }
};

TEST(PdfOutput, PagesInManyFacesReadBackOnAnyNumberOfWorkers) {
  TempDir dir;
  ManyFacesDocument doc;
  std::vector<std::string> files;
  for (const int jobs : {1, 3}) {
    files.push_back(dir.file("faces" + std::to_string(jobs) + ".pdf"));
    PrintRequest request;
    request.jobs = jobs;
    ASSERT_TRUE(runPrintJob(doc, request, [&](Status&) { return makePdfOutput(files.back(), a4()); }, [](auto...) {})
                    .status.ok);
  }
  EXPECT_TRUE(testing::readFile(files[0]) == testing::readFile(files[1]));
  const std::string fonts = testing::capture({"pdffonts", files[0]});
  ASSERT_GE(std::count(fonts.begin(), fonts.end(), '\n'), 2 + 12) << fonts;
  for (int page = 1; page <= 3; ++page) {
    const std::string text = testing::pdfText(files[0], page, page);
    for (int k = 0; k < 12; ++k) {
      const int face = ManyFacesDocument::faceOf(page, k);
      const std::string word = "w" + std::to_string(face) + "p" + std::to_string(page);
      EXPECT_NE(text.find(word), std::string::npos) << word << " in " << text;
    }
  }
}

// A page whose drawing throws, late, while the job is being stopped: the
// pages after it, waiting for their turn, must still get through.
class ThrowingDocument : public FakeDocument {
 public:
  ThrowingDocument() : FakeDocument(6) {}
  std::unique_ptr<PageDrawer> concurrentDrawer() override { return std::make_unique<SameDrawer>(*this); }
  void drawPage(render::Surface& surface, int page) override {
    if (page == 1) {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      throw std::runtime_error("drawing failed");
    }
    render::FontSpec font;
    font.face = "DejaVu Sans";
    font.height = 15;
    surface.selectFont(font);
    surface.textOut(100, -100, "p" + std::to_string(page));
  }
};
class StopAtThirdPage final : public JobMonitor {
 public:
  void begin(const JobTarget&) override {}
  bool progress(int, int) override { return ++calls_ < 3; }
  void end() override {}

 private:
  int calls_ = 0;
};

TEST(PdfOutput, PageThatThrowsDoesNotHoldUpTheOthers) {
  TempDir dir;
  ThrowingDocument doc;
  StopAtThirdPage monitor;
  PrintRequest request;
  request.jobs = 3;
  request.monitor = &monitor;
  const PrintResult r =
      runPrintJob(doc, request, [&](Status&) { return makePdfOutput(dir.file("x.pdf"), a4()); }, [](auto...) {});
  EXPECT_TRUE(r.cancelled);
  EXPECT_FALSE(std::filesystem::exists(dir.file("x.pdf")));
}

TEST(PdfOutput, UnwritableTargetFailsAndLeavesNothing) {
  FakeDocument doc(1);
  const PrintResult r = printTo(doc, [] { return makePdfOutput("/nonexistent-dir/x.pdf", a4()); });
  EXPECT_FALSE(r.status.ok);
  EXPECT_NE(r.status.message.find("/nonexistent-dir/x.pdf"), std::string::npos);
}

TEST(PdfOutput, FailedJobKeepsTheOldFile) {
  TempDir dir;
  const std::string pdf = dir.file("keep.pdf");
  testing::writeFile(pdf, "old");
  FakeDocument doc(0);  // nothing to print: the job fails before writing
  EXPECT_FALSE(printTo(doc, [&] { return makePdfOutput(pdf, a4()); }).status.ok);
  EXPECT_EQ(testing::readFile(pdf), "old");
}

TEST(PngOutput, OnePngPerPageNamedByPageNumber) {
  TempDir dir;
  FakeDocument doc(12);
  const PrintResult r = printTo(doc, [&] { return makePngOutput(dir.file("page.png"), a4(), 100); }, {false, 9, 10});
  ASSERT_TRUE(r.status.ok) << r.status.message;
  EXPECT_FALSE(testing::fileExists(dir.file("page-8.png")));
  EXPECT_FALSE(testing::fileExists(dir.file("page-11.png")));
  EXPECT_FALSE(testing::fileExists(dir.file("page-9.png.part")));
  for (int page : {9, 10}) {
    QImage image(QString::fromStdString(dir.file("page-" + std::to_string(page) + ".png")));
    ASSERT_FALSE(image.isNull()) << page;
    // A4 at 100 dpi, drawn from the printable area's corner (1/6 inch in).
    EXPECT_EQ(image.width(), 827);
    EXPECT_EQ(image.height(), 1169);
    const QRect ink = testing::darkBounds(image);
    EXPECT_NEAR(ink.left(), 100 + 17, 3);
    EXPECT_NEAR(ink.top(), 100 + 17, 4);
  }
}

TEST(PngOutput, ResolutionSetsThePixelSize) {
  TempDir dir;
  FakeDocument doc(1);
  ASSERT_TRUE(printTo(doc, [&] { return makePngOutput(dir.file("p.png"), a4(), 300); }).status.ok);
  QImage image(QString::fromStdString(dir.file("p-1.png")));
  EXPECT_EQ(image.width(), 2481);  // 8.27 inch
  EXPECT_NEAR(image.dotsPerMeterX() * 0.0254, 300, 1);
  EXPECT_TRUE(image.isGrayscale());  // a page without colour is stored as grey
}

TEST(PngOutput, UnwritableTargetFails) {
  FakeDocument doc(2);
  const PrintResult r = printTo(doc, [] { return makePngOutput("/nonexistent-dir/p.png", a4(), 50); });
  EXPECT_FALSE(r.status.ok);
}

// The pages are put in place by several threads at the job's end.
TEST(PngOutput, PagesReplaceOlderFilesAndAPageThatCannotBePutInPlaceFailsTheJob) {
  TempDir dir;
  FakeDocument doc(20);
  for (int page = 1; page <= 20; ++page) testing::writeFile(dir.file("p-" + std::to_string(page) + ".png"), "old");
  ASSERT_TRUE(printTo(doc, [&] { return makePngOutput(dir.file("p.png"), a4(), 20); }).status.ok);
  for (int page = 1; page <= 20; ++page) {
    EXPECT_FALSE(QImage(QString::fromStdString(dir.file("p-" + std::to_string(page) + ".png"))).isNull()) << page;
  }

  // A folder with something in it cannot be replaced by a file.
  ASSERT_EQ(std::filesystem::create_directories(dir.file("q-13.png/inside")), true);
  const PrintResult r = printTo(doc, [&] { return makePngOutput(dir.file("q.png"), a4(), 20); });
  EXPECT_FALSE(r.status.ok);
  EXPECT_NE(r.status.message.find("q-13.png"), std::string::npos) << r.status.message;
  EXPECT_TRUE(std::filesystem::is_directory(dir.file("q-13.png/inside")));
  for (const auto& entry : std::filesystem::directory_iterator(dir.file("")))
    EXPECT_NE(entry.path().filename().string().front(), '.') << entry.path() << " was left";
}

}  // namespace
}  // namespace tabulon::print
