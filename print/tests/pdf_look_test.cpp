// The PDF looks like the page image: text the PDF surface draws its own
// way (synthetic bold and italic, a control byte drawn as the face's
// missing-glyph box) comes out, rendered by pdftoppm, as the painter
// surface draws it into the PNG of the same data.
#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <cstdlib>

#include "print/tests/test_support.h"
#include "text/cp932.h"

namespace tabulon::testing {
namespace {

struct Case {
  const char* name;
  std::string data;  // CP932
  // The share of the image's ink that may differ: a stroked outline is
  // not quite an emboldened one, and thin slanted strokes differ at
  // their edges however well they are placed.
  double differing;
};

std::string cp(const char* utf8) { return *text::utf8ToCp932(utf8); }
const std::string kEsc = "\x1B";

// Pixels that differ by more than a quarter of the grey scale, under the
// best shift of at most one pixel (the two renderers round the page's
// edge differently), as a share of the image's ink.
double differingShareOfInk(const QImage& image, const QImage& pdf) {
  const QImage a = image.convertToFormat(QImage::Format_Grayscale8);
  const QImage b = pdf.convertToFormat(QImage::Format_Grayscale8);
  const int w = std::min(a.width(), b.width()) - 2, h = std::min(a.height(), b.height()) - 2;
  long ink = 0;
  for (int y = 1; y <= h; ++y)
    for (int x = 1; x <= w; ++x) ink += a.constScanLine(y)[x] < 128 ? 1 : 0;
  long best = -1;
  for (int dy = -1; dy <= 1; ++dy) {
    for (int dx = -1; dx <= 1; ++dx) {
      long differing = 0;
      for (int y = 1; y <= h; ++y) {
        const uchar* ra = a.constScanLine(y);
        const uchar* rb = b.constScanLine(y + dy);
        for (int x = 1; x <= w; ++x) differing += std::abs(ra[x] - rb[x + dx]) > 64 ? 1 : 0;
      }
      if (best < 0 || differing < best) best = differing;
    }
  }
  return ink == 0 ? 1.0 : static_cast<double>(best) / static_cast<double>(ink);
}

// The PDF's ink (darkness summed) over the image's.
double inkRatio(const QImage& image, const QImage& pdf) {
  const auto ink = [](const QImage& i) {
    const QImage g = i.convertToFormat(QImage::Format_Grayscale8);
    double sum = 0;
    for (int y = 0; y < g.height(); ++y)
      for (int x = 0; x < g.width(); ++x) sum += 255 - g.constScanLine(y)[x];
    return sum;
  };
  const double mine = ink(image);
  return mine > 0 ? ink(pdf) / mine : 0;
}

TEST(PdfLook, TextDrawnItsOwnWayLooksAsInThePageImage) {
  if (kBin.empty() || !fileExists(kBin)) GTEST_SKIP() << "the program is not part of this build";
  const std::vector<Case> cases = {
      {"plain text", cp("漢字とかな ASCII ｶﾀｶﾅ"), 0.01},
      {"bold", kEsc + "!" + cp("太字 bold ｶﾞｷﾞ") + kEsc + "\"", 0.2},
      {"bold at double width", kEsc + "!" + kEsc + "e12" + cp("太字 bold") + kEsc + "e11" + kEsc + "\"", 0.2},
      {"italic", kEsc + "I" + cp("斜体 italic") + kEsc + "S", 0.4},
      {"a control byte", cp("前") + "\x01" + cp("後"), 0.01},
  };
  TempDir dir;
  const std::string data = dir.file("LOOK.TXT"), ini = dir.file("LOOK.ini");
  writeFile(ini, "[LOOK.TXT]\r\nFormName=look\r\nLines=60\r\nWords=80\r\nYPitch=20\r\nUseGrid=1\r\n\r\n");
  const std::vector<std::string> env = {"TABULON_PROFILE=" + dir.file("profile.db"), "QT_QPA_PLATFORM=offscreen"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    writeFile(data, c.data + "\r\n");
    const std::string png = dir.file("look.png"), pdf = dir.file("look.pdf");
    ASSERT_EQ(runProgram({kBin, "-@" + ini, "-p", "-e" + png, "--dpi", "300", data}, env).exitCode, 0);
    ASSERT_EQ(runProgram({kBin, "-@" + ini, "-p", "-e" + pdf, data}, env).exitCode, 0);
    ASSERT_EQ(capture({"pdftoppm", "-r", "300", "-png", "-singlefile", pdf, dir.file("rendered")}), "");
    // The line's band only: the rest of both pages is white.
    const QImage image = QImage(QString::fromStdString(dir.file("look-1.png"))).copy(0, 0, 1400, 200);
    const QImage rendered = QImage(QString::fromStdString(dir.file("rendered.png"))).copy(0, 0, 1400, 200);
    ASSERT_FALSE(image.isNull());
    ASSERT_FALSE(rendered.isNull());
    EXPECT_LT(differingShareOfInk(image, rendered), c.differing);
    EXPECT_NEAR(inkRatio(image, rendered), 1.0, 0.05);
  }
}

}  // namespace
}  // namespace tabulon::testing
