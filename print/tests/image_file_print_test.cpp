// BMPFILE with a PNG and a JPEG file, printed by the program: the decoder
// the program installs at start draws them like a BMP.
#include <gtest/gtest.h>

#include <QImage>

#include "print/tests/test_support.h"

namespace tabulon::print {
namespace {

#ifdef TABULON_BIN

TEST(ImageFilePrint, PngAndJpegDrawLikeBmp) {
  testing::TempDir dir;
  QImage red(40, 40, QImage::Format_RGB32);
  red.fill(qRgb(220, 0, 0));
  ASSERT_TRUE(red.save(QString::fromStdString(dir.file("RED.PNG")), "PNG"));
  QImage blue(40, 40, QImage::Format_RGB32);
  blue.fill(qRgb(0, 0, 220));
  ASSERT_TRUE(blue.save(QString::fromStdString(dir.file("BLUE.JPG")), "JPEG", 95));
  // Two squares of an inch (x, y, width, height), side by side at the top.
  testing::writeFile(dir.file("DATA.TXT"),
                     "$BMPFILE=RED.PNG,0i,0i,100i,100i\r\n$BMPFILE=BLUE.JPG,200i,0i,100i,100i\r\nX\r\n");
  const testing::ProgramRun r = testing::runProgram(
      {TABULON_BIN, "-p", "-h", "-e" + dir.file("OUT.png"), "--dpi", "50", dir.file("DATA.TXT")},
      {"TABULON_PROFILE=" + dir.file("profile.db"), "QT_QPA_PLATFORM=offscreen"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const QImage page(QString::fromStdString(dir.file("OUT-1.png")));
  ASSERT_FALSE(page.isNull());
  // Find the squares: the first red and the first blue pixel of the page.
  int redPixels = 0, bluePixels = 0;
  for (int y = 0; y < page.height() / 4; ++y)
    for (int x = 0; x < page.width(); ++x) {
      const QRgb p = page.pixel(x, y);
      if (qRed(p) > 180 && qGreen(p) < 40 && qBlue(p) < 40) ++redPixels;
      if (qBlue(p) > 180 && qRed(p) < 40 && qGreen(p) < 40) ++bluePixels;
    }
  // An inch square at 50 dpi is 2500 pixels.
  EXPECT_NEAR(redPixels, 2500, 300);
  EXPECT_NEAR(bluePixels, 2500, 300);
}

// The same squares through the PDF output, which decodes the files
// without Qt: drawn back by poppler at 50 dpi.
TEST(ImageFilePrint, PngAndJpegDrawIntoThePdf) {
  testing::TempDir dir;
  QImage red(40, 40, QImage::Format_ARGB32);
  red.fill(qRgba(220, 0, 0, 255));
  ASSERT_TRUE(red.save(QString::fromStdString(dir.file("RED.PNG")), "PNG"));
  QImage blue(40, 40, QImage::Format_RGB32);
  blue.fill(qRgb(0, 0, 220));
  ASSERT_TRUE(blue.save(QString::fromStdString(dir.file("BLUE.JPG")), "JPEG", 95));
  testing::writeFile(dir.file("DATA.TXT"),
                     "$BMPFILE=RED.PNG,0i,0i,100i,100i\r\n$BMPFILE=BLUE.JPG,200i,0i,100i,100i\r\nX\r\n");
  const testing::ProgramRun r = testing::runProgram(
      {TABULON_BIN, "-p", "-h", "-e" + dir.file("OUT.pdf"), dir.file("DATA.TXT")},
      {"TABULON_PROFILE=" + dir.file("profile.db")});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const testing::ProgramRun raster =
      testing::runProgram({"pdftoppm", "-r", "50", "-png", "-singlefile", dir.file("OUT.pdf"), dir.file("page")}, {});
  ASSERT_EQ(raster.exitCode, 0) << raster.err;
  const QImage page(QString::fromStdString(dir.file("page.png")));
  ASSERT_FALSE(page.isNull());
  int redPixels = 0, bluePixels = 0;
  for (int y = 0; y < page.height() / 4; ++y)
    for (int x = 0; x < page.width(); ++x) {
      const QRgb p = page.pixel(x, y);
      if (qRed(p) > 180 && qGreen(p) < 40 && qBlue(p) < 40) ++redPixels;
      if (qBlue(p) > 180 && qRed(p) < 40 && qGreen(p) < 40) ++bluePixels;
    }
  EXPECT_NEAR(redPixels, 2500, 300);
  EXPECT_NEAR(bluePixels, 2500, 300);
}

#endif

}  // namespace
}  // namespace tabulon::print
