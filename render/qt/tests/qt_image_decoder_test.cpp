// PNG and JPEG files for BMPFILE and WALLPAPER, recognised by their first
// bytes whatever the file is called.
#include "render/qt/qt_image_decoder.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QTemporaryDir>
#include <cstdlib>
#include <fstream>
#include <string>

#include "render/bitmap_cache.h"
#include "render/image_decoder.h"
#include "render/qt/tests/gui_application.h"

namespace tabulon::render {
namespace {

class QtImageDecoder : public ::testing::Test {
 protected:
  void SetUp() override { installQtImageDecoder(); }
  void TearDown() override { setImageDecoder({}); }
  std::string file(const std::string& name) const { return (dir_.path() + "/" + QString::fromStdString(name)).toStdString(); }
  QTemporaryDir dir_;
};

TEST_F(QtImageDecoder, PngAndJpegDecodeByTheirFirstBytes) {
  QImage png(3, 2, QImage::Format_ARGB32);
  png.fill(qRgb(10, 20, 30));
  png.setPixel(2, 0, qRgb(255, 0, 0));
  png.setPixel(0, 1, qRgba(0, 0, 0, 0));  // transparent: white paper
  ASSERT_TRUE(png.save(QString::fromStdString(file("logo.bmp")), "PNG"));  // the name does not decide
  const auto decoded = loadBitmapImage(file("logo.bmp"));
  ASSERT_TRUE(decoded);
  ASSERT_EQ(decoded->width, 3);
  ASSERT_EQ(decoded->height, 2);
  EXPECT_EQ(decoded->at(0, 0), 0xFF0A141Eu);
  EXPECT_EQ(decoded->at(2, 0), 0xFFFF0000u);
  EXPECT_EQ(decoded->at(0, 1), 0xFFFFFFFFu);

  QImage jpeg(16, 16, QImage::Format_RGB32);
  jpeg.fill(qRgb(0, 0, 200));
  ASSERT_TRUE(jpeg.save(QString::fromStdString(file("photo.jpg")), "JPEG", 95));
  const auto photo = loadBitmapImage(file("photo.jpg"));
  ASSERT_TRUE(photo);
  EXPECT_EQ(photo->width, 16);
  EXPECT_NEAR(static_cast<int>(photo->at(8, 8) & 0xFF), 200, 8);
  EXPECT_LT(static_cast<int>((photo->at(8, 8) >> 16) & 0xFF), 10);
}

TEST_F(QtImageDecoder, BrokenOversizedAndUndecodableFilesDrawNothing) {
  // The PNG signature with a header claiming 20000 x 20000 pixels: refused
  // from the header, before 1.6 GB are decoded.
  std::string huge("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\x4e\x20\0\0\x4e\x20\x08\x06\0\0\0", 29);
  huge += std::string("\0\0\0\0", 4);  // the CRC is not looked at before the size
  std::ofstream(file("huge.png"), std::ios::binary) << huge;
  EXPECT_FALSE(loadBitmapImage(file("huge.png")));
  std::ofstream(file("cut.jpg"), std::ios::binary) << std::string("\xFF\xD8\xFF\xE0\0\x10JFIF", 10);
  EXPECT_FALSE(loadBitmapImage(file("cut.jpg")));
  std::ofstream(file("text.png"), std::ios::binary) << "not an image";
  EXPECT_FALSE(loadBitmapImage(file("text.png")));
  EXPECT_FALSE(loadBitmapImage(file("missing.png")));

  // Without a decoder (a build without Qt) PNG draws nothing; BMP still does.
  QImage small(2, 2, QImage::Format_RGB32);
  small.fill(Qt::green);
  ASSERT_TRUE(small.save(QString::fromStdString(file("small.png")), "PNG"));
  ASSERT_TRUE(loadBitmapImage(file("small.png")));
  setImageDecoder({});
  EXPECT_FALSE(loadBitmapImage(file("small.png")));
}

TEST(ImageKind, FirstBytes) {
  EXPECT_EQ(imageKindOf("BM\x36\x00"), ImageKind::Bmp);
  EXPECT_EQ(imageKindOf(std::string_view("\x89PNG\r\n\x1a\n", 8)), ImageKind::Png);
  EXPECT_EQ(imageKindOf("\xFF\xD8\xFF\xE1"), ImageKind::Jpeg);
  EXPECT_EQ(imageKindOf("\x89PNG"), ImageKind::Unknown);
  EXPECT_EQ(imageKindOf(""), ImageKind::Unknown);
}

}  // namespace
}  // namespace tabulon::render
