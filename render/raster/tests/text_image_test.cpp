// The text image the PDF output draws a barcode's text line on: the text's
// opaque box where the painter surface puts it, and the glyphs inside it
// close to the painter's.
#include "render/raster/text_image.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "document/default_font.h"
#include "render/qt/painter_surface.h"
#include "render/qt/tests/gui_application.h"

namespace tabulon::render::raster {
namespace {

constexpr Color kFill{255, 0, 255};

// Draws as the barcode drawing does: a fill colour, then the text centred
// above a bottom line in opaque mode.
Bitmap drawLine(Surface& image, int width, int height, int bottom, const std::string& text) {
  image.fillRect(Rect{-1, 1, width + 1, -(height + 1)}, Brush{Brush::Style::Solid, kFill});
  FontSpec font;
  font.face = std::string(document::kDefaultFontName);
  font.height = 16;
  font.weight = 400;
  image.selectFont(font);
  image.setBackgroundMode(BackgroundMode::Opaque);
  image.setBackgroundColor(Color::white());
  image.setTextColor(Color::black());
  image.setTextAlign(kAlignCenter | kAlignBottom);
  image.textOut(width / 2, -bottom, text);
  return dynamic_cast<ImageSurface&>(image).image();
}

struct Box {
  int left = 0, top = 0, right = -1, bottom = -1;
  friend bool operator==(const Box&, const Box&) = default;
};

// The pixels the text changed, and how dark they are in all.
Box touched(const Bitmap& b, long& ink) {
  Box box{b.width, b.height, -1, -1};
  ink = 0;
  for (int y = 0; y < b.height; ++y)
    for (int x = 0; x < b.width; ++x) {
      const std::uint32_t p = b.at(x, y);
      const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, bl = p & 0xFF;
      if (g + 8 < r && g + 8 < bl) continue;  // the fill colour, or tinted towards it
      box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x), std::max(box.bottom, y)};
      ink += 255 - (r + g + bl) / 3;
    }
  return box;
}

TEST(TextImage, TextLinePlacedAsThePainterPlacesIt) {
  struct Case {
    int width, height, bottom;
    const char* text;
  };
  const Case cases[] = {
      {190, 60, 50, "4912345678904"},
      {301, 80, 50, "INV-2026-0123"},
      {95, 60, 50, "*ABC-123*"},
      {40, 60, 50, "WIDER THAN THE IMAGE"},
  };
  for (const Case& c : cases) {
    QtImageSurface painter(c.width, c.height, 100.0);
    const auto ours = makeTextImage(c.width, c.height, 100.0);
    long painterInk = 0, ourInk = 0;
    const Box expected = touched(drawLine(painter, c.width, c.height, c.bottom, c.text), painterInk);
    const Box got = touched(drawLine(*ours, c.width, c.height, c.bottom, c.text), ourInk);
    EXPECT_EQ(got, expected) << c.text << ": " << got.left << "," << got.top << " " << got.right << "," << got.bottom
                             << " against " << expected.left << "," << expected.top << " " << expected.right << ","
                             << expected.bottom;
    // The same glyphs: their ink within a tenth of the painter's.
    EXPECT_NEAR(static_cast<double>(ourInk), static_cast<double>(painterInk), painterInk * 0.1) << c.text;
  }
}

}  // namespace
}  // namespace tabulon::render::raster
