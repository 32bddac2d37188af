// BMPFILE with a PNG and a JPEG file, printed by the program: the decoder
// the program installs at start draws them like a BMP.
#include <gtest/gtest.h>

#include <QImage>

#include "print/tests/test_support.h"

namespace tabulon::print {
namespace {

#ifdef TABULON_BIN

// A red PNG (in `redFormat`) and a blue JPEG, and data that draws them as
// two squares of an inch (x, y, width, height), side by side at the top.
void writeSquares(const testing::TempDir& dir, QImage::Format redFormat) {
  QImage red(40, 40, redFormat);
  red.fill(qRgba(220, 0, 0, 255));
  ASSERT_TRUE(red.save(QString::fromStdString(dir.file("RED.PNG")), "PNG"));
  QImage blue(40, 40, QImage::Format_RGB32);
  blue.fill(qRgb(0, 0, 220));
  ASSERT_TRUE(blue.save(QString::fromStdString(dir.file("BLUE.JPG")), "JPEG", 95));
  testing::writeFile(dir.file("DATA.TXT"),
                     "$BMPFILE=RED.PNG,0i,0i,100i,100i\r\n$BMPFILE=BLUE.JPG,200i,0i,100i,100i\r\nX\r\n");
}

// The red and the blue pixels in the top quarter of a page.
struct SquarePixels {
  int red = 0;
  int blue = 0;
};
SquarePixels squarePixels(const QImage& page) {
  SquarePixels n;
  for (int y = 0; y < page.height() / 4; ++y)
    for (int x = 0; x < page.width(); ++x) {
      const QRgb p = page.pixel(x, y);
      if (qRed(p) > 180 && qGreen(p) < 40 && qBlue(p) < 40) ++n.red;
      if (qBlue(p) > 180 && qRed(p) < 40 && qGreen(p) < 40) ++n.blue;
    }
  return n;
}

TEST(ImageFilePrint, PngAndJpegDrawLikeBmp) {
  testing::TempDir dir;
  ASSERT_NO_FATAL_FAILURE(writeSquares(dir, QImage::Format_RGB32));
  const testing::ProgramRun r = testing::runProgram(
      {TABULON_BIN, "-p", "-h", "-e" + dir.file("OUT.png"), "--dpi", "50", dir.file("DATA.TXT")},
      {"TABULON_PROFILE=" + dir.file("profile.db"), "QT_QPA_PLATFORM=offscreen"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const QImage page(QString::fromStdString(dir.file("OUT-1.png")));
  ASSERT_FALSE(page.isNull());
  const SquarePixels n = squarePixels(page);
  // An inch square at 50 dpi is 2500 pixels.
  EXPECT_NEAR(n.red, 2500, 300);
  EXPECT_NEAR(n.blue, 2500, 300);
}

// The same squares through the PDF output, which decodes the files
// without Qt: drawn back by poppler at 50 dpi.
TEST(ImageFilePrint, PngAndJpegDrawIntoThePdf) {
  testing::TempDir dir;
  ASSERT_NO_FATAL_FAILURE(writeSquares(dir, QImage::Format_ARGB32));
  const testing::ProgramRun r = testing::runProgram(
      {TABULON_BIN, "-p", "-h", "-e" + dir.file("OUT.pdf"), dir.file("DATA.TXT")},
      {"TABULON_PROFILE=" + dir.file("profile.db")});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const testing::ProgramRun raster =
      testing::runProgram({"pdftoppm", "-r", "50", "-png", "-singlefile", dir.file("OUT.pdf"), dir.file("page")}, {});
  ASSERT_EQ(raster.exitCode, 0) << raster.err;
  const QImage page(QString::fromStdString(dir.file("page.png")));
  ASSERT_FALSE(page.isNull());
  const SquarePixels n = squarePixels(page);
  EXPECT_NEAR(n.red, 2500, 300);
  EXPECT_NEAR(n.blue, 2500, 300);
}

#endif

}  // namespace
}  // namespace tabulon::print
