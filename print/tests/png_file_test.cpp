// PNG pages compressed in bands: the file reads back as the image it was
// written from, and its bytes do not depend on which thread took a band.
#include "print/png_file.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>

#include <thread>
#include <vector>

#include "print/tests/test_support.h"

namespace tabulon::print {
namespace {

// A page with shapes in a few colours; grey pages carry grey only.
QImage page(int width, int height, bool grey) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(Qt::white);
  for (int y = 0; y < height; ++y)
    for (int x = (y * 7) % 13; x < width; x += 17) {
      const int v = (x * 31 + y * 17) % 256;
      image.setPixel(x, y, grey ? qRgb(v, v, v) : qRgb(v, 255 - v, (v * 3) % 256));
    }
  return image;
}

// Runs each piece of work on a thread of its own at once.
struct Helpers {
  std::vector<std::thread> threads;
  PngHelper helper() {
    return [this](std::function<void()> work) { threads.emplace_back(std::move(work)); };
  }
  ~Helpers() {
    for (auto& t : threads) t.join();
  }
};

TEST(PngFile, BandsJoinIntoTheImageWhoeverCompressesThem) {
  struct Case {
    int width, height;
    bool grey;
  };
  // One row; a band and a bit; several bands with a short last one.
  for (const Case c : {Case{5, 1, true}, Case{40, 257, false}, Case{301, 1000, true}, Case{123, 777, false}}) {
    const QImage image = page(c.width, c.height, c.grey);
    testing::TempDir dir;
    const std::string alone = dir.file("alone.png"), helped = dir.file("helped.png");
    ASSERT_TRUE(writePng(alone, image, c.grey, 300)) << c.height;
    {
      Helpers helpers;
      ASSERT_TRUE(writePng(helped, image, c.grey, 300, helpers.helper())) << c.height;
    }
    EXPECT_EQ(testing::readFile(alone), testing::readFile(helped)) << c.height;
    const QImage back(QString::fromStdString(alone));
    ASSERT_FALSE(back.isNull()) << c.height;
    EXPECT_EQ(back.isGrayscale(), c.grey) << c.height;
    EXPECT_NEAR(back.dotsPerMeterX() * 0.0254, 300, 1);
    EXPECT_EQ(back.convertToFormat(QImage::Format_RGB32), image) << c.width << "x" << c.height;
  }
}

}  // namespace
}  // namespace tabulon::print
