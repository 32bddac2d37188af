// PNG and JPEG files decoded without Qt give the pixels the toolkit's
// decoder gives, so a form's picture prints as the window shows it.
#include "render/raster/image_files.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QTemporaryDir>
#include <fstream>
#include <functional>
#include <string>

#include "render/qt/qt_image_decoder.h"
#include "render/qt/tests/gui_application.h"

namespace tabulon::render::raster {
namespace {

// 256 MiB, far above the 1564 bytes that the 23 x 17 images need.
constexpr std::uint64_t kLimit = std::uint64_t{256} << 20;

// A 23 x 17 image with a gradient in every channel, so that rounding and
// channel order show.
QImage gradient(QImage::Format format) {
  // The factors keep every channel within a byte: at x = 22, y = 16 the pixel is 242, 240, 101
  // with alpha 238. Alpha runs from 40 to 238, never 0 or 255, so in the format that keeps it
  // every pixel has to be blended with the paper.
  QImage image(23, 17, QImage::Format_ARGB32);
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) image.setPixel(x, y, qRgba(x * 11, y * 15, 255 - x * 7, 40 + x * 9));
  return image.convertToFormat(format);
}

// Qt writes each file, then both decoders read it, and not one pixel may differ, even for lossy
// JPEG, since both start from the same bytes.
TEST(ImageFiles, DecodeAsTheToolkitDecodes) {
  struct Case {
    const char* name;
    std::function<QImage()> make;
    const char* format;
    int quality;
  };
  // The formats exercise the conversions in decodePng: missing alpha, real alpha, grey, 16-bit
  // samples, a palette and single bits. The JPEGs cover three components and one. A quality of -1
  // is Qt's default.
  const Case cases[] = {
      {"rgb.png", [] { return gradient(QImage::Format_RGB32); }, "PNG", -1},
      {"alpha.png", [] { return gradient(QImage::Format_ARGB32); }, "PNG", -1},
      {"grey.png", [] { return gradient(QImage::Format_Grayscale8); }, "PNG", -1},
      {"deep.png", [] { return gradient(QImage::Format_RGBA64); }, "PNG", -1},
      {"palette.png", [] { return gradient(QImage::Format_ARGB32).convertToFormat(QImage::Format_Indexed8); }, "PNG",
       -1},
      {"mono.png", [] { return gradient(QImage::Format_Mono); }, "PNG", -1},
      {"colour.jpg", [] { return gradient(QImage::Format_RGB32); }, "JPEG", 90},
      {"grey.jpg", [] { return gradient(QImage::Format_Grayscale8); }, "JPEG", 75},
  };
  QTemporaryDir dir;
  for (const Case& c : cases) {
    const std::string path = (dir.path() + "/" + c.name).toStdString();
    ASSERT_TRUE(c.make().save(QString::fromStdString(path), c.format, c.quality)) << c.name;
    const std::optional<Bitmap> ours = decodeImageFile(path, kLimit);
    const std::optional<Bitmap> toolkit = decodeImageWithQt(path, kLimit);
    ASSERT_TRUE(ours) << c.name;
    ASSERT_TRUE(toolkit) << c.name;
    EXPECT_EQ(ours->width, toolkit->width) << c.name;
    EXPECT_EQ(ours->height, toolkit->height) << c.name;
    // Counting keeps a failure to one number instead of a dump of both pixel vectors. The loop
    // stops at the shorter vector, so a size mismatch reads nothing outside.
    int differing = 0;
    for (std::size_t i = 0; i < ours->pixels.size() && i < toolkit->pixels.size(); ++i)
      differing += ours->pixels[i] != toolkit->pixels[i];
    EXPECT_EQ(differing, 0) << c.name;
  }
}

// A camera's picture carries how it is to be turned in an Exif block.
TEST(ImageFiles, JpegTurnedAsItsExifOrientationSays) {
  QTemporaryDir dir;
  const std::string plain = (dir.path() + "/plain.jpg").toStdString();
  ASSERT_TRUE(gradient(QImage::Format_RGB32).save(QString::fromStdString(plain), "JPEG", 90));
  std::ifstream in(plain, std::ios::binary);
  const std::string jpeg((std::istreambuf_iterator<char>(in)), {});
  // Both byte orders are tried with all eight orientations, which covers both branches of the
  // readers in exifOrientation and each case of the turning.
  for (const bool bigEndian : {false, true}) {
    // A char, so that it is appended to the TIFF block as a single byte; int{orientation} makes it
    // print as a number.
    for (char orientation = 1; orientation <= 8; ++orientation) {
      // APP1: "Exif", a TIFF header and one IFD entry, orientation (0x0112), a SHORT.
      const std::string tiff = bigEndian ? std::string("MM\0\x2a\0\0\0\x08\0\x01\x01\x12\0\x03\0\0\0\x01\0", 19) +
                                               orientation + std::string("\0\0\0\0\0\0", 6)
                                         : std::string("II\x2a\0\x08\0\0\0\x01\0\x12\x01\x03\0\x01\0\0\0", 18) +
                                               orientation + std::string("\0\0\0\0\0\0\0", 7);
      const std::string body = std::string("Exif\0\0", 6) + tiff;
      // A JPEG segment's length counts its own two bytes: 6 of the mark and 26 of TIFF data make
      // 32, so 34 is written. It stays below 256, which is why the high byte can be a fixed zero.
      const auto length = static_cast<char>(body.size() + 2);
      // The block goes right after the two-byte start marker, ahead of the segments Qt wrote.
      const std::string turned = jpeg.substr(0, 2) + "\xFF\xE1" + '\0' + length + body + jpeg.substr(2);
      const std::string path = (dir.path() + "/turned.jpg").toStdString();
      // The temporary stream closes at the end of the statement, so the bytes are on file before
      // the decoders open it. The same path is overwritten in each round.
      std::ofstream(path, std::ios::binary | std::ios::trunc) << turned;
      const std::optional<Bitmap> ours = decodeImageFile(path, kLimit);
      const std::optional<Bitmap> toolkit = decodeImageWithQt(path, kLimit);
      ASSERT_TRUE(ours && toolkit) << int{orientation};
      // From 5 on the sides are exchanged, so the width becomes the old height of 17.
      EXPECT_EQ(ours->width, orientation >= 5 ? 17 : 23) << int{orientation};
      EXPECT_EQ(ours->width, toolkit->width) << int{orientation};
      // The vectors are flat and carry no shape, which is why the width is compared separately.
      EXPECT_EQ(ours->pixels, toolkit->pixels) << int{orientation} << (bigEndian ? " MM" : " II");
    }
  }
}

TEST(ImageFiles, BrokenOversizedAndOtherFilesGiveNothing) {
  QTemporaryDir dir;
  // Writes the bytes and returns the full path, so a call can stand as the decoder's argument.
  const auto write = [&](const char* name, const std::string& bytes) {
    std::string path = (dir.path() + "/" + name).toStdString();
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  };
  // 20000 x 20000 pixels claimed by the header.
  std::string huge("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\x4e\x20\0\0\x4e\x20\x08\x06\0\0\0", 29);
  huge += std::string("\0\0\0\0", 4);
  EXPECT_FALSE(decodeImageFile(write("huge.png", huge), kLimit));
  // The first bytes pass as JPEG, so this one fails inside libjpeg and comes back through
  // jpegFailed. The text file is turned away by its first bytes, and the missing one when it is
  // opened.
  EXPECT_FALSE(decodeImageFile(write("cut.jpg", std::string("\xFF\xD8\xFF\xE0\0\x10JFIF", 10)), kLimit));
  EXPECT_FALSE(decodeImageFile(write("text.png", "not an image"), kLimit));
  EXPECT_FALSE(decodeImageFile((dir.path() + "/missing.png").toStdString(), kLimit));
  // A real image over the limit it is given.
  const std::string fine = (dir.path() + "/fine.png").toStdString();
  ASSERT_TRUE(gradient(QImage::Format_RGB32).save(QString::fromStdString(fine), "PNG"));
  // The limit is inclusive: 23 * 17 * 4 = 1564 bytes are needed, so 1563 refuses the image and
  // 1564 lets it through.
  EXPECT_FALSE(decodeImageFile(fine, 23 * 17 * 4 - 1));
  EXPECT_TRUE(decodeImageFile(fine, 23 * 17 * 4));
}

}  // namespace
}  // namespace tabulon::render::raster
