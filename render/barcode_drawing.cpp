// drawBarcode: a symbol is put onto the target either as one
// black-on-white image stretched with AND, or, on vector targets, as its
// rectangles scaled exactly as that stretch would place them.
#include "render/barcode_drawing.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

#include "document/default_font.h"

namespace tabulon::render {
namespace {

using barcode::Bar;
using barcode::BarcodeType;
using barcode::EncodedSymbol;
using barcode::Symbol;

constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr uint32_t kBlack = 0xFF000000u;
// Fills the text image before the text is drawn, so that the text's opaque
// box can be told from the untouched background.
constexpr Color kUntouched{255, 0, 255};
constexpr uint32_t kUntouchedRgb = 0xFF00FFu;

// Images larger than this are not made; the bars go to the target as
// rectangles instead (only absurdly long data gets there).
constexpr int64_t kMaxImagePixels = 8'000'000;

constexpr int kTextHeight = 16;
constexpr int kTextBottom = 50;

// The part of the image that a text drawn in text mode 1 changed: its box
// (image units, clipped to the image) and the box's pixels.
struct TextLayer {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;  // kUntouchedRgb where the text left the image alone
  bool untouched(int x, int y) const {
    return (pixels[static_cast<size_t>(y - top) * width + (x - left)] & 0xFFFFFFu) == kUntouchedRgb;
  }
};

std::optional<TextLayer> drawTextLayer(Surface& target, const Symbol& s) {
  const int w = s.drawnWidth;
  const int h = s.height;
  if (w <= 0 || h <= 0 || static_cast<int64_t>(w) * h > kMaxImagePixels) return std::nullopt;
  if (s.text.empty()) return std::nullopt;
  auto image = target.createImageSurface(w, h);
  if (!image) return std::nullopt;
  image->fillRect(Rect{-1, 1, w + 1, -(h + 1)}, Brush{Brush::Style::Solid, kUntouched});
  FontSpec font;
  font.face = std::string(document::kDefaultFontName);
  font.height = kTextHeight;
  font.weight = 400;
  image->selectFont(font);
  image->setBackgroundMode(BackgroundMode::Opaque);
  image->setBackgroundColor(Color::white());
  image->setTextColor(Color::black());
  image->setTextAlign(kAlignCenter | kAlignBottom);
  image->textOut(w / 2, -kTextBottom, s.text);
  Bitmap b = image->image();
  if (b.width != w || b.height != h || b.pixels.size() != static_cast<size_t>(w) * h) return std::nullopt;
  // The text is black on white: any pixel tinted towards the fill colour
  // (an anti-aliased edge of the box) counts as untouched, every other one
  // becomes its grey, so no colour reaches the page.
  for (uint32_t& p : b.pixels) {
    const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, bl = p & 0xFF;
    if (g + 8 < r && g + 8 < bl) {
      p = 0xFF000000u | kUntouchedRgb;
    } else {
      const auto grey = static_cast<uint32_t>((r + g + bl) / 3);
      p = 0xFF000000u | grey << 16 | grey << 8 | grey;
    }
  }

  int left = w, right = -1, top = h, bottom = -1;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      if ((b.at(x, y) & 0xFFFFFFu) == kUntouchedRgb) continue;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  }
  if (right < 0) return std::nullopt;
  TextLayer t;
  t.left = left;
  t.top = top;
  t.width = right - left + 1;
  t.height = bottom - top + 1;
  t.pixels.reserve(static_cast<size_t>(t.width) * t.height);
  for (int y = top; y <= bottom; ++y)
    for (int x = left; x <= right; ++x) t.pixels.push_back(b.at(x, y) | 0xFF000000u);
  return t;
}

// a + b, held to the int range.
int saturatedAdd(int a, int b) {
  return static_cast<int>(std::clamp<int64_t>(int64_t{a} + b, INT_MIN, INT_MAX));
}

// The destination with left < right and top > bottom (y upward); a far
// edge beyond the int range is held at its end.
Rect normalised(int x, int y, int width, int height) {
  const int x2 = saturatedAdd(x, width), y2 = saturatedAdd(y, height);
  return Rect{std::min(x, x2), std::max(y, y2), std::max(x, x2), std::min(y, y2)};
}

// Maps image columns and rows onto the destination, on the device's pixel
// grid when it has one, so neighbouring modules share their edges exactly.
class Placement {
 public:
  Placement(const Rect& dest, int imageWidth, int imageHeight, double pixelsPerUnit)
      : dest_(dest), w_(imageWidth), h_(imageHeight), ppu_(pixelsPerUnit) {}

  double column(int c) const { return snap(dest_.left + static_cast<double>(c) * (dest_.right - dest_.left) / w_); }
  double row(int r) const { return snap(dest_.top - static_cast<double>(r) * (dest_.top - dest_.bottom) / h_); }

 private:
  double snap(double v) const { return ppu_ > 0 ? std::round(v * ppu_) / ppu_ : v; }
  Rect dest_;
  int w_;
  int h_;
  double ppu_;
};

// Fills a rectangle combined by AND, with fractional edges where the
// surface keeps them, else rounded to whole units.
void fillAnd(Surface& target, bool fractional, const RectF& r, const Brush& brush) {
  if (fractional && target.fillRectF(r, brush, RasterOp::And)) return;
  target.fillRect(Rect{static_cast<int>(std::lround(r.left)), static_cast<int>(std::lround(r.top)),
                       static_cast<int>(std::lround(r.right)), static_cast<int>(std::lround(r.bottom))},
                  brush, RasterOp::And);
}

// Fills the bar, less the text box when there is one, with black.
void fillBar(Surface& target, bool fractional, const Placement& at, const Bar& bar, const TextLayer* text) {
  const Brush black{Brush::Style::Solid, Color::black()};
  auto fill = [&](int x0, int y0, int x1, int y1) {
    if (x0 >= x1 || y0 >= y1) return;
    fillAnd(target, fractional, RectF{at.column(x0), at.row(y0), at.column(x1), at.row(y1)}, black);
  };
  const int x0 = bar.x, y0 = bar.y, x1 = bar.x + bar.width, y1 = bar.y + bar.height;
  if (text == nullptr) {
    fill(x0, y0, x1, y1);
    return;
  }
  const int tx0 = text->left, ty0 = text->top, tx1 = text->left + text->width, ty1 = text->top + text->height;
  if (x1 <= tx0 || x0 >= tx1 || y1 <= ty0 || y0 >= ty1) {
    fill(x0, y0, x1, y1);
    return;
  }
  fill(x0, y0, x1, std::max(y0, ty0));               // above the box
  fill(x0, std::min(y1, ty1), x1, y1);               // below it
  const int my0 = std::max(y0, ty0), my1 = std::min(y1, ty1);
  fill(x0, my0, std::max(x0, tx0), my1);             // left of it
  fill(std::min(x1, tx1), my0, x1, my1);             // right of it
}

void drawAsRectangles(Surface& target, bool fractional, const Rect& dest, const Symbol& s,
                      const TextLayer* text) {
  // Without fractions the edges can only fall on whole units.
  const Placement at(dest, s.drawnWidth, s.height, fractional ? target.pixelsPerUnit() : 1.0);
  for (const Bar& bar : s.bars) fillBar(target, fractional, at, bar, text);
  if (text == nullptr) return;
  // The text's pixels as runs of one colour. White needs nothing: under AND
  // it leaves the page as it is, and the bars behind the box were left out.
  for (int y = text->top; y < text->top + text->height; ++y) {
    for (int x = text->left; x < text->left + text->width;) {
      const uint32_t c = text->pixels[static_cast<size_t>(y - text->top) * text->width + (x - text->left)] & 0xFFFFFFu;
      int end = x + 1;
      while (end < text->left + text->width &&
             (text->pixels[static_cast<size_t>(y - text->top) * text->width + (end - text->left)] & 0xFFFFFFu) == c)
        ++end;
      if (c != 0xFFFFFFu && c != kUntouchedRgb) {
        const Brush brush{Brush::Style::Solid,
                          Color{static_cast<uint8_t>(c >> 16), static_cast<uint8_t>(c >> 8), static_cast<uint8_t>(c)}};
        fillAnd(target, fractional, RectF{at.column(x), at.row(y), at.column(end), at.row(y + 1)}, brush);
      }
      x = end;
    }
  }
}

void drawAsImage(Surface& target, const Rect& dest, const Symbol& s, const TextLayer* text) {
  const int w = s.drawnWidth;
  const int h = s.height;
  Bitmap image{w, h, std::vector<uint32_t>(static_cast<size_t>(w) * h, kWhite)};
  for (const Bar& bar : s.bars) {
    const int x0 = std::max(bar.x, 0), x1 = std::min(bar.x + bar.width, w);
    const int y0 = std::max(bar.y, 0), y1 = std::min(bar.y + bar.height, h);
    for (int y = y0; y < y1; ++y)
      std::fill(image.pixels.begin() + static_cast<ptrdiff_t>(y) * w + x0,
                image.pixels.begin() + static_cast<ptrdiff_t>(y) * w + x1, kBlack);
  }
  if (text != nullptr) {
    for (int y = text->top; y < text->top + text->height; ++y)
      for (int x = text->left; x < text->left + text->width; ++x)
        if (!text->untouched(x, y))
          image.pixels[static_cast<size_t>(y) * w + x] =
              text->pixels[static_cast<size_t>(y - text->top) * text->width + (x - text->left)];
  }
  target.stretchBitmap(dest, image, RasterOp::And);
}

// Text modes of 2 or more: the text on the target, centred at the bottom
// of the rectangle, over the bars.
void drawTargetText(Surface& target, const Rect& dest, std::string_view text, int mode) {
  const BackgroundMode oldMode = target.backgroundMode();
  const Color oldColor = target.textColor();
  target.setBackgroundMode(BackgroundMode::Opaque);
  target.setTextColor(Color::black());
  if (mode & 1) {
    const int textHeight = target.measureText(text).cy;
    target.fillRect(Rect{dest.left, saturatedAdd(dest.bottom, textHeight), saturatedAdd(dest.right, 1), dest.bottom},
                    Brush{Brush::Style::Solid, Color::white()});
  }
  Rect r = dest;
  target.drawText(text, r,
                  kFormatSingleLine | kFormatNoPrefix | kFormatCenter |
                      kFormatBottom);
  target.setBackgroundMode(oldMode);
  target.setTextColor(oldColor);
}

}  // namespace

bool drawBarcode(Surface& target, int x, int y, int width, int height, BarcodeType type,
                 std::string_view data, int textMode, int qrLevel, int qrVersion, bool qrAutoExtend,
                 int qrMask) {
  std::optional<EncodedSymbol> made = barcode::encodeBarcode(type, data, qrLevel, qrVersion, qrAutoExtend, qrMask);
  if (!made) return false;
  const Symbol& s = made->symbol;
  int mode = static_cast<int16_t>(textMode);
  if (type == BarcodeType::QR) mode = 0;  // QR symbols never get text
  const Rect dest = normalised(x, y, width, height);

  if (!made->empty && s.drawnWidth > 0 && s.height > 0) {
    std::optional<TextLayer> text;
    if (mode == 1) text = drawTextLayer(target, s);
    const TextLayer* layer = text ? &*text : nullptr;
    // Vector targets get rectangles with fractional edges where the surface
    // keeps them (probed with an empty fill). Where it keeps only whole
    // units, QR modules still come out well, and so does any symbol scaled
    // by a whole factor; other linear symbols would get uneven elements, so
    // they get the stretched image, which the device places to its own
    // pixels. Absurdly long data gets rectangles rather than a huge image.
    const bool fitsImage = static_cast<int64_t>(s.drawnWidth) * s.height <= kMaxImagePixels;
    const bool fractional = target.fillRectF(RectF{}, Brush{}, RasterOp::And);
    const bool wholeScale = (dest.right - dest.left) % s.drawnWidth == 0 && (dest.top - dest.bottom) % s.height == 0;
    const bool rectangles =
        !fitsImage || (target.isVector() && (fractional || type == BarcodeType::QR || wholeScale));
    if (rectangles) {
      drawAsRectangles(target, fractional, dest, s, layer);
    } else {
      drawAsImage(target, dest, s, layer);
    }
    if (layer) {
      // The text's box in the image, mapped onto the destination.
      const double sx = static_cast<double>(dest.right - dest.left) / s.drawnWidth;
      const double sy = static_cast<double>(dest.top - dest.bottom) / s.height;
      target.imageText(RectF{dest.left + layer->left * sx, dest.top - layer->top * sy,
                             dest.left + (layer->left + layer->width) * sx,
                             dest.top - (layer->top + layer->height) * sy},
                       s.text);
    }
  }
  if (mode >= 2) drawTargetText(target, dest, (mode & 8) ? data : std::string_view(s.text), mode);
  return true;
}

}  // namespace tabulon::render
