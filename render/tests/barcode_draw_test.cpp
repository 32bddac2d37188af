// drawBarcode: stretching onto any rectangle with AND, the vector path, and
// the text modes.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "render/barcode_drawing.h"
#include "barcode/linear.h"
#include "render/tests/raster_surface.h"

namespace tabulon::render {
namespace {

using namespace tabulon::barcode;

using test::RasterSurface;

constexpr int kMargin = 10;

RasterSurface page(int widthUnits, int heightUnits, double ppu = 1.0) {
  return RasterSurface(static_cast<int>(widthUnits * ppu) + 2 * kMargin,
                       static_cast<int>(heightUnits * ppu) + 2 * kMargin, ppu, kMargin, kMargin);
}

// Dark columns of one pixel row of the page, '#' or '.', inside the margins.
std::string pixelRow(const RasterSurface& s, int y) {
  std::string out;
  for (int x = kMargin; x < s.width() - kMargin; ++x) out += s.isBlack(x, y) ? '#' : '.';
  return out;
}

std::string symbolRow(const Symbol& s, int scale) {
  std::string out(static_cast<size_t>(s.drawnWidth * scale), '.');
  for (const Bar& b : s.bars)
    for (int x = b.x * scale; x < (b.x + b.width) * scale; ++x) out[static_cast<size_t>(x)] = '#';
  return out;
}

TEST(Draw, TwiceTheNaturalWidthDoublesEveryBar) {
  auto p = page(380, 50);
  ASSERT_TRUE(drawBarcode(p, 0, 0, 380, -50, BarcodeType::JAN, "490123456789", 0));
  const Symbol s = *encodeJan("490123456789");
  for (int y : {kMargin, kMargin + 25, kMargin + 49}) EXPECT_EQ(pixelRow(p, y), symbolRow(s, 2));
  // Nothing outside the rectangle.
  for (int x = 0; x < p.width(); ++x) {
    EXPECT_FALSE(p.isBlack(x, kMargin - 1));
    EXPECT_FALSE(p.isBlack(x, kMargin + 50));
  }
}

TEST(Draw, AnyAspectIsFilledAndCombinedByAnd) {
  // NW7's image is wider than what it draws; the stretch takes only the
  // drawn part, so the last bar reaches the rectangle's right edge.
  for (BarcodeType type : {BarcodeType::JAN, BarcodeType::NW7, BarcodeType::POST, BarcodeType::QR}) {
    const char* data = type == BarcodeType::JAN ? "490123456789" : type == BarcodeType::NW7 ? "A1a2B" : "1234";
    auto p = page(60, 200);
    for (auto& px : const_cast<std::vector<uint32_t>&>(p.pixels())) px = 0xFF00FF00u;  // green page
    ASSERT_TRUE(drawBarcode(p, 0, 0, 60, -200, type, data, 0, 1));
    bool sawGreen = false, sawOther = false;
    for (int y = kMargin; y < kMargin + 200; ++y)
      for (int x = kMargin; x < kMargin + 60; ++x) {
        const uint32_t c = p.pixel(x, y) & 0xFFFFFFu;
        if (c == 0x00FF00u) sawGreen = true;
        else if (c != 0) sawOther = true;
      }
    EXPECT_TRUE(sawGreen) << static_cast<int>(type);
    EXPECT_FALSE(sawOther) << static_cast<int>(type);  // only black bars and the page
    // Guard bars, start and stop characters and finder patterns reach the
    // corners; the postal symbol's last row is white.
    const int left = kMargin, right = kMargin + 59, top = kMargin, bottom = kMargin + 199;
    if (type == BarcodeType::POST) {
      EXPECT_EQ(pixelRow(p, bottom).substr(0, 60), std::string(60, '.'));
    } else {
      EXPECT_TRUE(p.isBlack(left, top) && p.isBlack(right, top) && p.isBlack(left, bottom))
          << static_cast<int>(type);
      EXPECT_TRUE(p.isBlack(right, bottom) || type == BarcodeType::QR) << static_cast<int>(type);
    }
  }
}

TEST(Draw, RefusedDataDrawsNothing) {
  struct Case {
    BarcodeType type;
    const char* data;
  };
  const Case cases[] = {{BarcodeType::JAN, "4901234567894"}, {BarcodeType::JAN8, "490123"},
                        {BarcodeType::ITF, "1234"},          {BarcodeType::UPCE, "12345"},
                        {static_cast<BarcodeType>(12), "1"}};
  for (const auto& c : cases) {
    auto p = page(200, 60);
    EXPECT_FALSE(drawBarcode(p, 0, 0, 200, -60, c.type, c.data, 3)) << c.data;
    EXPECT_EQ(p.countBlack(), 0);
    EXPECT_TRUE(p.texts.empty());
  }
}

TEST(Draw, EmptyResultsReturnTrueAndDrawNoBars) {
  auto p = page(200, 60);
  EXPECT_TRUE(drawBarcode(p, 0, 0, 200, -60, BarcodeType::QR, "", 2, 1));
  EXPECT_TRUE(drawBarcode(p, 0, 0, 200, -60, BarcodeType::QR, std::string(3000, 'x'), 2, 1));
  EXPECT_EQ(p.countBlack(), 0);
  EXPECT_TRUE(p.texts.empty());
  // A refused CODE128 still shows the text read so far.
  EXPECT_TRUE(drawBarcode(p, 0, 0, 200, -60, BarcodeType::CODE128, "|STARTB|AB\x01", 2));
  EXPECT_EQ(p.stretchCalls, 0);
  ASSERT_EQ(p.texts.size(), 1u);
  EXPECT_EQ(p.texts[0].text, "AB");
}

TEST(Draw, VectorTargetsMatchTheStretchedImage) {
  struct Case {
    BarcodeType type;
    const char* data;
    int width, height, textMode;
  };
  const Case cases[] = {
      {BarcodeType::JAN, "490123456789", 250, 80, 0},
      {BarcodeType::CODE128, "|STARTB|Vector 128", 333, 48, 0},
      {BarcodeType::POST, "263-0023 3-5-7", 400, 25, 0},
      {BarcodeType::QR, "VECTOR QR 0123456789", 100, 100, 0},
      {BarcodeType::JAN, "490123456789", 380, 100, 1},
      {BarcodeType::NW7, "A0123B", 201, 73, 1},
      {BarcodeType::CODE39, "TEX", 250, 80, 1},  // odd drawn widths never put an edge half-way
  };
  for (const auto& c : cases) {
    auto raster = page(c.width, c.height, 3);
    auto vector = page(c.width, c.height, 3);
    vector.setVector(true);
    ASSERT_TRUE(drawBarcode(raster, 0, 0, c.width, -c.height, c.type, c.data, c.textMode, 1));
    ASSERT_TRUE(drawBarcode(vector, 0, 0, c.width, -c.height, c.type, c.data, c.textMode, 1));
    EXPECT_GT(vector.fillRectFCalls, 0);
    EXPECT_EQ(vector.stretchCalls, 0);
    EXPECT_EQ(raster.stretchCalls, 1);
    int differing = 0;
    for (size_t i = 0; i < raster.pixels().size(); ++i) differing += raster.pixels()[i] != vector.pixels()[i];
    EXPECT_EQ(differing, 0) << static_cast<int>(c.type);
    EXPECT_GT(raster.countBlack(), 0);
  }
}

TEST(Draw, VectorTargetsWithoutFractions) {
  struct Case {
    BarcodeType type;
    const char* data;
    int width, height;
    bool rectangles;  // else the stretched image
  };
  const Case cases[] = {
      {BarcodeType::JAN, "490123456789", 380, 100, true},   // a whole multiple
      {BarcodeType::JAN, "490123456789", 250, 80, false},   // uneven elements otherwise
      {BarcodeType::NW7, "A0123B", 250, 80, false},
      {BarcodeType::QR, "QR", 100, 100, true},              // modules stand whole units
  };
  for (const auto& c : cases) {
    auto vector = page(c.width, c.height, 3);
    vector.setVector(true);
    vector.setFractional(false);
    ASSERT_TRUE(drawBarcode(vector, 0, 0, c.width, -c.height, c.type, c.data, 0, 1));
    EXPECT_EQ(vector.stretchCalls, c.rectangles ? 0 : 1) << c.data << " " << c.width;
    EXPECT_EQ(vector.fillRectCalls > 0, c.rectangles) << c.data << " " << c.width;
    if (c.type != BarcodeType::QR) {
      // Either way the same image as a raster target's.
      auto raster = page(c.width, c.height, 3);
      ASSERT_TRUE(drawBarcode(raster, 0, 0, c.width, -c.height, c.type, c.data, 0, 1));
      EXPECT_EQ(raster.pixels(), vector.pixels()) << c.data << " " << c.width;
    }
  }
}

TEST(Draw, ExtentsBeyondTheIntRangeAreHeld) {
  auto p = page(100, 50);
  EXPECT_TRUE(drawBarcode(p, 2000000000, 0, 2000000000, -50, BarcodeType::JAN, "490123456789", 3));
  EXPECT_TRUE(drawBarcode(p, 0, -2000000000, 100, -2000000000, BarcodeType::QR, "A", 0));
  EXPECT_TRUE(drawBarcode(p, -2000000000, 0, -2000000000, -50, BarcodeType::CODE128, "|STARTB|A", 2));
}

TEST(Draw, NegativeExtentsAreNotMirrored) {
  auto a = page(190, 50), b = page(190, 50), c = page(190, 50);
  drawBarcode(a, 0, 0, 190, -50, BarcodeType::JAN, "490123456789", 0);
  drawBarcode(b, 190, 0, -190, -50, BarcodeType::JAN, "490123456789", 0);
  drawBarcode(c, 0, -50, 190, 50, BarcodeType::JAN, "490123456789", 0);
  EXPECT_EQ(a.pixels(), b.pixels());
  EXPECT_EQ(a.pixels(), c.pixels());
}

TEST(DrawText, ModeOneIsDrawnInTheImage) {
  auto plain = page(190, 50), withText = page(190, 50);
  drawBarcode(plain, 0, 0, 190, -50, BarcodeType::JAN, "490123456789", 0);
  drawBarcode(withText, 0, 0, 190, -50, BarcodeType::JAN, "490123456789", 1);
  EXPECT_TRUE(withText.texts.empty());  // not on the target
  // 13 glyphs of 8 units centred on 95, rows 34 to 49: the box is white
  // behind the glyphs, the bars above it are untouched.
  for (int y = 0; y < 34; ++y) EXPECT_EQ(pixelRow(withText, kMargin + y), pixelRow(plain, kMargin + y)) << y;
  const std::string boxRow = pixelRow(withText, kMargin + 34);
  EXPECT_EQ(boxRow.substr(43, 104), std::string(104, '.'));
  EXPECT_EQ(boxRow.substr(0, 43), pixelRow(plain, kMargin + 34).substr(0, 43));
  const std::string glyphRow = pixelRow(withText, kMargin + 40);
  EXPECT_EQ(glyphRow.substr(43, 16), ".######..######.");
  // The text scales with the symbol.
  auto doubled = page(380, 100);
  drawBarcode(doubled, 0, 0, 380, -100, BarcodeType::JAN, "490123456789", 1);
  EXPECT_EQ(pixelRow(doubled, kMargin + 80).substr(86, 32), "..############....############..");
}

TEST(DrawText, ModeOneOnPostalShowsNothing) {
  auto plain = page(266, 15), withText = page(266, 15);
  drawBarcode(plain, 0, 0, 266, -15, BarcodeType::POST, "123-4567", 0);
  drawBarcode(withText, 0, 0, 266, -15, BarcodeType::POST, "123-4567", 1);
  EXPECT_EQ(plain.pixels(), withText.pixels());
}

TEST(DrawText, ModesTwoAndMoreDrawOnTheTarget) {
  struct Case {
    BarcodeType type;
    const char* data;
    int mode;
    const char* text;  // "" when no text is drawn
  };
  const Case cases[] = {
      {BarcodeType::JAN, "490123456789", 2, "4901234567894"},
      {BarcodeType::JAN, "490123456789", 10, "490123456789"},  // bit 3: the data
      {BarcodeType::JAN8, "4901234", 3, "49012347"},
      {BarcodeType::UPCE, "0123450", 2, "01234505"},
      {BarcodeType::ITF, "12345", 2, "12345"},
      {BarcodeType::CODE39, "AB-1", 4, "AB-1"},
      {BarcodeType::NW7, "A12B", 2, "A12B"},
      {BarcodeType::POST, "123-4567", 2, "123-4567"},
      {BarcodeType::CODE128, "|STARTB|AB|SOH|", 2, "ABa"},
      {BarcodeType::EAN128, "(10)123", 2, "(10)123"},
      {BarcodeType::EAN128, "(10)123", 8 + 2, "(10)123"},
      {BarcodeType::QR, "QR", 2, ""},
      {BarcodeType::QR, "QR", 1, ""},
      {BarcodeType::JAN, "490123456789", 0, ""},
      {BarcodeType::JAN, "490123456789", -3, ""},
      // Only the low 16 bits count.
      {BarcodeType::JAN, "490123456789", 0x10002, "4901234567894"},
      {BarcodeType::JAN, "490123456789", 0x8002, ""},
  };
  for (const auto& c : cases) {
    auto p = page(300, 80);
    p.selectFont(render::FontSpec{"IPAGothic", 10});
    p.setTextColor(render::Color{1, 2, 3});
    p.setBackgroundColor(render::Color{200, 200, 255});
    ASSERT_TRUE(drawBarcode(p, 0, 0, 300, -80, c.type, c.data, c.mode, 1)) << c.data;
    if (*c.text == 0) {
      EXPECT_TRUE(p.texts.empty()) << c.data << " " << c.mode;
      continue;
    }
    ASSERT_EQ(p.texts.size(), 1u) << c.data << " " << c.mode;
    EXPECT_EQ(p.texts[0].text, c.text);
    EXPECT_TRUE(p.texts[0].opaque);
    // Centred, at the bottom of the rectangle, in the target's font.
    const int w = static_cast<int>(std::string_view(c.text).size()) * 5;
    EXPECT_EQ(p.texts[0].box, (render::Rect{(300 - w) / 2, -80 + 10, (300 - w) / 2 + w, -80})) << c.text;
    // The text's own box is painted in the target's background colour.
    EXPECT_NE(std::find(p.pixels().begin(), p.pixels().end(), 0xFFC8C8FFu), p.pixels().end()) << c.text;
    // The state is given back.
    EXPECT_EQ(p.backgroundMode(), render::BackgroundMode::Transparent);
    EXPECT_EQ(p.textColor(), (render::Color{1, 2, 3}));
  }
}

TEST(DrawText, BitZeroHidesTheBarsBehindTheText) {
  auto two = page(300, 80), three = page(300, 80);
  for (auto* p : {&two, &three}) p->selectFont(render::FontSpec{"IPAGothic", 10});
  drawBarcode(two, 0, 0, 300, -80, BarcodeType::ITF, "12345", 2);
  drawBarcode(three, 0, 0, 300, -80, BarcodeType::ITF, "12345", 3);
  // Rows of the text: bars beside the text stay with mode 2 and are
  // covered by the white band with mode 3; above, both are the same.
  const int bandRow = kMargin + 80 - 5;
  EXPECT_NE(pixelRow(two, bandRow).substr(0, 100).find('#'), std::string::npos);
  EXPECT_EQ(pixelRow(three, bandRow).substr(0, 100), std::string(100, '.'));
  EXPECT_EQ(pixelRow(two, kMargin + 60), pixelRow(three, kMargin + 60));
  // The band reaches one unit past the rectangle's right edge.
  EXPECT_TRUE(three.isWhite(kMargin + 300, bandRow));
}

TEST(Draw, VeryLongDataDrawsWithoutAHugeImage) {
  for (BarcodeType type : {BarcodeType::NW7, BarcodeType::CODE128, BarcodeType::CODE39}) {
    std::string data = type == BarcodeType::CODE128 ? "|STARTB|" : "";
    data += std::string(100000, type == BarcodeType::NW7 ? '1' : 'X');
    auto p = page(400, 50);
    EXPECT_TRUE(drawBarcode(p, 0, 0, 400, -50, type, data, 1));
    EXPECT_EQ(p.stretchCalls, 0);
    EXPECT_GT(p.fillRectCalls, 0);
  }
}

}  // namespace
}  // namespace tabulon::render

namespace tabulon::render {
namespace {

// Every type with empty data, each single byte value and all 256 values in
// one data: never a crash, and the documented outcome.
TEST(DrawBadInput, EveryByteValueAndEmptyData) {
  std::string all;
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  auto refused = [](BarcodeType t, std::string_view d) {
    switch (t) {
      case BarcodeType::JAN: return d.size() != 12;
      case BarcodeType::JAN8:
      case BarcodeType::UPCE: return d.size() != 7;
      case BarcodeType::ITF: return d.size() % 2 == 0 || !(d.size() == 1 && d[0] >= '0' && d[0] <= '9');
      default: return false;
    }
  };
  for (int t = 0; t < 10; ++t) {
    const auto type = static_cast<BarcodeType>(t);
    std::vector<std::string> inputs = {"", all};
    for (int b = 0; b < 256; ++b) inputs.emplace_back(1, static_cast<char>(b));
    for (const std::string& d : inputs) {
      for (bool vector : {false, true}) {
        auto p = page(120, 40);
        p.setVector(vector);
        const NaturalSize n = barcodeNaturalSize(type, d, 3, 1);
        EXPECT_GE(n.width, 0);
        EXPECT_EQ(drawBarcode(p, 0, 0, 120, -40, type, d, vector ? 1 : 3, 1), !refused(type, d))
            << t << " size " << d.size();
      }
    }
  }
}

}  // namespace
}  // namespace tabulon::render

namespace tabulon::render {
namespace {

// An image surface whose text has an anti-aliased box edge (a blend of the
// fill and white) and coloured glyph fringes, as real font rendering may.
class SmudgedText : public RasterSurface {
 public:
  using RasterSurface::RasterSurface;
  void textOut(int x, int y, std::string_view text) override {
    RasterSurface::textOut(x, y, text);
    const render::Rect box = texts.back().box;
    for (int py = -box.top; py < -box.bottom; ++py) {
      if (box.left > 0) setPixel(box.left - 1, py, 0xFFFF90FFu);   // pink edge
      setPixel(box.left + 3, py, 0xFF605A70u);                     // tinted fringe
    }
  }
};

class SmudgingPage : public RasterSurface {
 public:
  using RasterSurface::RasterSurface;
  std::unique_ptr<render::ImageSurface> createImageSurface(int width, int height) override {
    return std::make_unique<SmudgedText>(width, height);
  }
};

TEST(DrawText, ModeOneNeverPutsColourOnThePage) {
  for (bool vector : {false, true}) {
    SmudgingPage p(190 + 2 * kMargin, 50 + 2 * kMargin, 1.0, kMargin, kMargin);
    p.setVector(vector);
    ASSERT_TRUE(drawBarcode(p, 0, 0, 190, -50, BarcodeType::JAN, "490123456789", 1));
    for (uint32_t px : p.pixels()) {
      const uint32_t r = (px >> 16) & 0xFF, g = (px >> 8) & 0xFF, b = px & 0xFF;
      ASSERT_TRUE(r == g && g == b) << std::hex << px;
    }
    // The glyphs are there, in grey.
    EXPECT_NE(pixelRow(p, kMargin + 40).find('#'), std::string::npos);
  }
}

}  // namespace
}  // namespace tabulon::render
