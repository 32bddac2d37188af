// A small raster surface for the tests: an RGB canvas with a fixed number
// of pixels per logical unit, the logical origin at a chosen pixel, y
// upward. Text uses a stand-in font whose glyphs are solid boxes, so tests
// can see where text went. It can pretend to be a vector target, in which
// case fractional rectangles keep their fractions at pixel resolution.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "render/surface.h"

namespace tabulon::render::test {

// Paints rectangles, bitmaps and box-shaped text into one array of 32-bit pixels that can be read
// back. Fills and bitmaps take the same path: toPx and toPy turn logical units into pixel
// positions, forCentres picks the pixels whose centres are covered, and put writes them with the
// raster op. Text is logged in texts, then painted through fillUnits with the font, alignment,
// colours and background mode set beforehand. Pens, lines and shape calls leave the canvas
// untouched.
class RasterSurface : public render::ImageSurface {
 public:
  // A canvas of width x height pixels; logical (0, 0) is pixel (originX, originY).
  RasterSurface(int width, int height, double pixelsPerUnit = 1.0, int originX = 0, int originY = 0)
      : w_(width), h_(height), ppu_(pixelsPerUnit), ox_(originX), oy_(originY),
        pixels_(static_cast<size_t>(width) * height, 0xFFFFFFFFu) {}

  void setVector(bool v) { vector_ = v; }

  int width() const { return w_; }
  int height() const { return h_; }
  // x must lie in [0, width) and y in [0, height); row 0 is the top one.
  uint32_t pixel(int x, int y) const { return pixels_[static_cast<size_t>(y) * w_ + x]; }
  bool isBlack(int x, int y) const { return (pixel(x, y) & 0xFFFFFFu) == 0; }
  bool isWhite(int x, int y) const { return (pixel(x, y) & 0xFFFFFFu) == 0xFFFFFFu; }
  void setPixel(int x, int y, uint32_t argb) { pixels_[static_cast<size_t>(y) * w_ + x] = argb; }
  const std::vector<uint32_t>& pixels() const { return pixels_; }
  int countBlack() const {
    return static_cast<int>(std::count_if(pixels_.begin(), pixels_.end(), [](uint32_t p) { return (p & 0xFFFFFFu) == 0; }));
  }

  // Text drawn so far, with the box it covered (logical units).
  struct TextCall {
    std::string text;
    render::Rect box;
    bool opaque;
  };
  std::vector<TextCall> texts;
  int fillRectFCalls = 0;
  int stretchCalls = 0;

  // Fonts and text: glyph cells are height/2 wide, full height.
  void selectFont(const render::FontSpec& font) override { font_ = font; }
  render::FontSpec currentFont() const override { return font_; }
  render::TextMetrics textMetrics() override {
    // Three quarters of the height lie above the baseline, the share textOut also uses: height 20
    // gives 15 above and 5 below.
    return {font_.height, font_.height * 3 / 4, font_.height / 4, font_.height / 2, font_.height / 2};
  }
  render::Size measureText(std::string_view text) override {
    // Counts bytes, so a two-byte character takes two cells: four bytes at height 20 measure 40 x
    // 20.
    return {static_cast<int>(text.size()) * (font_.height / 2), font_.height};
  }
  void setTextAlign(unsigned align) override { align_ = align; }
  unsigned textAlign() const override { return align_; }
  void setTextColor(render::Color c) override { textColor_ = c; }
  render::Color textColor() const override { return textColor_; }
  void setBackgroundMode(render::BackgroundMode m) override { bkMode_ = m; }
  render::BackgroundMode backgroundMode() const override { return bkMode_; }
  void setBackgroundColor(render::Color c) override { bkColor_ = c; }

  void textOut(int x, int y, std::string_view text) override {
    const render::Size s = measureText(text);
    int left = x;
    // All bits of the centre value must be set, so a value sharing just some of them can still
    // reach the right-align test.
    if ((align_ & render::kAlignCenter) == render::kAlignCenter) {
      left = x - s.cx / 2;
    } else if (align_ & render::kAlignRight) {
      left = x - s.cx;
    }
    int top = y;
    if ((align_ & render::kAlignBaseline) == render::kAlignBaseline) {
      // y grows upward, so the top lies above the reference point: at y = 0 and height 20 the box
      // runs from 15 down to -5.
      top = y + s.cy * 3 / 4;
    } else if (align_ & render::kAlignBottom) {
      top = y + s.cy;
    }
    paintText(text, render::Rect{left, top, left + s.cx, top - s.cy});
  }

  int drawText(std::string_view text, render::Rect& rect, unsigned format) override {
    const render::Size s = measureText(text);
    const int l = std::min(rect.left, rect.right), r = std::max(rect.left, rect.right);
    const int t = std::max(rect.top, rect.bottom), b = std::min(rect.top, rect.bottom);
    int left = l;
    // Later flags win: right overrides centre, and vertical centring overrides bottom. In a box
    // 100 x 100 going down from (0, 0), text of 40 x 20 gets left 30 centred or 60 right-aligned,
    // and top -80 at the bottom or -40 centred.
    if (format & render::kFormatCenter) left = l + (r - l - s.cx) / 2;
    if (format & render::kFormatRight) left = r - s.cx;
    int top = t;
    if (format & render::kFormatBottom) top = b + s.cy;
    if (format & render::kFormatVCenter) top = t - (t - b - s.cy) / 2;
    if (format & render::kFormatCalcRect) {
      // Measuring hands the placed box back through rect and returns before paintText, so neither
      // the canvas nor texts changes.
      rect = render::Rect{left, top, left + s.cx, top - s.cy};
      return s.cy;
    }
    paintText(text, render::Rect{left, top, left + s.cx, top - s.cy});
    return s.cy;
  }

  void setPen(const render::Pen&) override {}
  void setBrush(const render::Brush&) override {}
  void moveTo(int, int) override {}
  void lineTo(int, int) override {}
  void rectangle(const render::Rect&) override {}
  void ellipse(const render::Rect&) override {}
  void roundRect(const render::Rect&, int, int) override {}
  void arc(const render::Rect&, render::Point, render::Point) override {}
  void pie(const render::Rect&, render::Point, render::Point) override {}

  void fillRect(const render::Rect& r, const render::Brush& brush, render::RasterOp op) override {
    ++fillRectCalls;
    fillUnits(r.left, r.top, r.right, r.bottom, brush, op);
  }
  // Counts fillRect calls, null brushes included; the boxes painted for text go straight to
  // fillUnits and are not counted.
  int fillRectCalls = 0;
  // Fractional fills are kept on vector targets unless turned off.
  bool fillRectF(const render::RectF& r, const render::Brush& brush, render::RasterOp op) override {
    // False means that nothing was drawn or counted.
    if (!vector_ || !fractional_) return false;
    ++fillRectFCalls;
    fillUnits(r.left, r.top, r.right, r.bottom, brush, op);
    return true;
  }
  void setFractional(bool f) { fractional_ = f; }

  void stretchBitmap(const render::Rect& dest, const render::Bitmap& bm, render::RasterOp op) override {
    ++stretchCalls;
    if (bm.width <= 0 || bm.height <= 0) return;
    const double x0 = toPx(std::min(dest.left, dest.right)), x1 = toPx(std::max(dest.left, dest.right));
    const double y0 = toPy(std::max(dest.top, dest.bottom)), y1 = toPy(std::min(dest.top, dest.bottom));
    forCentres(x0, y0, x1, y1, [&](int px, int py) {
      // Samples at the pixel's centre: with two source columns over x 0 to 4, pixel 1 gives 1.5 *
      // 2 / 4 = 0.75, column 0, and pixel 2 gives 1.25, column 1. An empty destination covers no
      // centres, so its zero width is never divided by.
      const int sx = std::clamp(static_cast<int>(std::floor((px + 0.5 - x0) * bm.width / (x1 - x0))), 0, bm.width - 1);
      const int sy = std::clamp(static_cast<int>(std::floor((py + 0.5 - y0) * bm.height / (y1 - y0))), 0, bm.height - 1);
      put(px, py, bm.at(sx, sy), op);
    });
  }

  bool rectVisible(const render::Rect&) const override { return true; }
  bool isVector() const override { return vector_; }
  double pixelsPerUnit() const override { return ppu_; }

  std::unique_ptr<render::ImageSurface> createImageSurface(int width, int height) override {
    ++imagesMade;
    // The new image has one pixel per unit and its origin at the top left, whatever this surface
    // uses, so its visible y values run from 0 down to -height.
    return std::make_unique<RasterSurface>(width, height);
  }
  int imagesMade = 0;

  render::Bitmap image() const override { return render::Bitmap{w_, h_, pixels_}; }

 private:
  double toPx(double x) const { return ox_ + x * ppu_; }
  // Pixel rows count downward while y counts upward: with origin row 100 and 2 pixels per unit, y
  // = 30 lands on 40.
  double toPy(double y) const { return oy_ - y * ppu_; }

  // Calls f for every pixel whose centre lies in [x0, x1) x [y0, y1).
  template <typename F>
  void forCentres(double x0, double y0, double x1, double y1, F f) {
    // Clamped as doubles: far edges may lie beyond the int range.
    auto pixel = [](double v, int size) { return static_cast<int>(std::clamp(std::ceil(v - 0.5), 0.0, double(size))); };
    // ceil(v - 0.5) is the first pixel whose centre is at or past v: the span 1.5 to 3.5 covers
    // pixels 1 and 2. Rectangles sharing an edge therefore neither overlap nor leave a gap.
    const int px0 = pixel(x0, w_);
    const int px1 = pixel(x1, w_);
    const int py0 = pixel(y0, h_);
    const int py1 = pixel(y1, h_);
    for (int py = py0; py < py1; ++py)
      for (int px = px0; px < px1; ++px) f(px, py);
  }

  void fillUnits(double l, double t, double r, double b, const render::Brush& brush, render::RasterOp op) {
    if (brush.style == render::Brush::Style::Null) return;
    const uint32_t argb = 0xFF000000u | (uint32_t{brush.color.r} << 16) | (uint32_t{brush.color.g} << 8) | brush.color.b;
    forCentres(toPx(std::min(l, r)), toPy(std::max(t, b)), toPx(std::max(l, r)), toPy(std::min(t, b)),
               [&](int px, int py) { put(px, py, argb, op); });
  }

  void put(int px, int py, uint32_t argb, render::RasterOp op) {
    uint32_t& d = pixels_[static_cast<size_t>(py) * w_ + px];
    // And combines the channels bit by bit, so white leaves the colour unchanged and black wins;
    // alpha ends up opaque either way.
    d = op == render::RasterOp::And ? (d & argb) | 0xFF000000u : argb | 0xFF000000u;
  }

  void paintText(std::string_view text, const render::Rect& box) {
    texts.push_back({std::string(text), box, bkMode_ == render::BackgroundMode::Opaque});
    if (bkMode_ == render::BackgroundMode::Opaque)
      fillUnits(box.left, box.top, box.right, box.bottom, render::Brush{render::Brush::Style::Solid, bkColor_},
                render::RasterOp::Copy);
    const int cell = font_.height / 2;
    for (size_t i = 0; i < text.size(); ++i) {
      const int l = box.left + static_cast<int>(i) * cell;
      // Insets of one unit at the sides and two at top and bottom keep neighbouring glyphs apart:
      // at height 20 the box is 8 x 16 in a 10 x 20 cell. Spaces get a box too.
      fillUnits(l + 1, box.top - 2, l + cell - 1, box.bottom + 2,
                render::Brush{render::Brush::Style::Solid, textColor_}, render::RasterOp::Copy);
    }
  }

  int w_;
  int h_;
  double ppu_;
  int ox_;
  int oy_;
  bool vector_ = false;
  bool fractional_ = true;
  std::vector<uint32_t> pixels_;
  render::FontSpec font_;
  unsigned align_ = 0;
  render::Color textColor_ = render::Color::black();
  render::Color bkColor_ = render::Color::white();
  render::BackgroundMode bkMode_ = render::BackgroundMode::Transparent;
};

}  // namespace tabulon::render::test
