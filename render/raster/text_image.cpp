/*
 * Draws into one in-memory pixel array: logical coordinates with y upward become device pixels
 * with y downward by scaling and negating y. Text passes from CP932 bytes to UTF-32, is measured
 * by the face's advances, placed by the alignment, and then rendered by FreeType one glyph at a
 * time over an optional background box. Font, alignment, colours and background mode are state
 * that textOut reads when called, so they must be set before it. The scaled face is looked up on
 * first use after a font change and serves both measuring and drawing.
 */
#include "render/raster/text_image.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "render/fonts/scaled_face.h"
#include "render/fonts/utf32.h"
#include "render/text_placement.h"
#include "text/cp932.h"

namespace tabulon::render::raster {
namespace {

std::uint32_t rgb(Color c) { return 0xFF000000u | std::uint32_t{c.r} << 16 | std::uint32_t{c.g} << 8 | c.b; }

// Blends each channel by coverage, 0 keeping the old pixel and 255 giving the new colour exactly.
// The 127 rounds to nearest: black over white at coverage 128 gives (255 * 127 + 127) / 255 = 127.
// The result is fully opaque.
std::uint32_t mix(std::uint32_t under, Color over, unsigned coverage) {
  const auto channel = [&](int shift, std::uint8_t value) {
    const unsigned u = (under >> shift) & 0xFF;
    return ((u * (255 - coverage) + value * coverage + 127) / 255) << shift;
  };
  return 0xFF000000u | channel(16, over.r) | channel(8, over.g) | channel(0, over.b);
}

class TextImage final : public ImageSurface {
 public:
  TextImage(int width, int height, double dpi)
      : ppu_(dpi / 100.0), bitmap_{std::max(0, width), std::max(0, height), {}} {
    // Uses the clamped sizes, so a negative width or height gives an empty image instead of a huge
    // count after the cast to size_t.
    bitmap_.pixels.assign(static_cast<std::size_t>(bitmap_.width) * static_cast<std::size_t>(bitmap_.height),
                          0xFFFFFFFFu);
  }

  Bitmap image() const override { return bitmap_; }

  void selectFont(const FontSpec& font) override {
    // Selecting the same font again keeps the face already looked up; a different one drops it,
    // and face() fetches the new one when needed.
    if (font == spec_ && face_) return;
    spec_ = font;
    face_.reset();
  }
  FontSpec currentFont() const override { return spec_; }
  TextMetrics textMetrics() override {
    TextMetrics m;
    const fonts::ScaledFace* f = face();
    if (!f) return m;
    m.height = static_cast<int>(std::lround(f->cellHeight() / ppu_));
    m.ascent = static_cast<int>(std::lround(f->ascent / ppu_));
    // Derived from the rounded values so that ascent and descent add up to the height. At 3 pixels
    // a unit, a cell of 50 with ascent 40 gives 17, 13 and 4; rounding the descent by itself would
    // give 3.
    m.descent = m.height - m.ascent;
    m.averageWidth = static_cast<int>(std::lround(f->averageWidth / ppu_));
    m.maxWidth = static_cast<int>(std::lround(f->maxWidth / ppu_));
    return m;
  }
  Size measureText(std::string_view text) override {
    const fonts::ScaledFace* f = face();
    if (!f) return {};
    return {static_cast<int>(std::lround(advance(*f, decode(text)) * f->sx / ppu_)),
            static_cast<int>(std::lround(f->cellHeight() / ppu_))};
  }
  void setTextAlign(unsigned align) override { align_ = align; }
  unsigned textAlign() const override { return align_; }
  void setTextColor(Color color) override { textColor_ = color; }
  Color textColor() const override { return textColor_; }
  void setBackgroundMode(BackgroundMode mode) override { backgroundMode_ = mode; }
  BackgroundMode backgroundMode() const override { return backgroundMode_; }
  void setBackgroundColor(Color color) override { backgroundColor_ = color; }

  void textOut(int x, int y, std::string_view text) override {
    const fonts::ScaledFace* f = face();
    if (!f || text.empty()) return;
    const std::u32string chars = decode(text);
    // Offsets in the face's unscaled pixels from the point, as the painter
    // surface places them; the scale (sx, sy) is applied about the point.
    const double width = advance(*f, chars);
    const auto [dx, baseline] = textPlacement(align_, width, f->natural.ascent, f->natural.descent);
    // Only the offsets from the point are scaled by sx and sy; the point itself is scaled by ppu_
    // alone.
    const double ox = x * ppu_, oy = -y * ppu_;
    // The box must be filled before the glyphs are drawn, or it would cover them.
    if (backgroundMode_ == BackgroundMode::Opaque) {
      fill(ox + dx * f->sx, oy + (baseline - f->natural.ascent) * f->sy, ox + (dx + width) * f->sx,
           oy + (baseline + f->natural.descent) * f->sy, rgb(backgroundColor_));
    }
    drawGlyphs(*f, chars, ox + dx * f->sx, oy + baseline * f->sy);
  }

  int drawText(std::string_view, Rect&, unsigned) override { return 0; }
  void setPen(const Pen&) override {}
  void setBrush(const Brush&) override {}
  void moveTo(int, int) override {}
  void lineTo(int, int) override {}
  void rectangle(const Rect&) override {}
  void ellipse(const Rect&) override {}
  void roundRect(const Rect&, int, int) override {}
  void arc(const Rect&, Point, Point) override {}
  void pie(const Rect&, Point, Point) override {}
  void fillRect(const Rect& r, const Brush& brush, RasterOp) override {
    if (brush.style != Brush::Style::Solid) return;
    fill(r.left * ppu_, -r.top * ppu_, r.right * ppu_, -r.bottom * ppu_, rgb(brush.color));
  }
  void stretchBitmap(const Rect&, const Bitmap&, RasterOp) override {}
  // A rectangle that merely touches an edge of the image counts as visible.
  bool rectVisible(const Rect& r) const override {
    return r.right * ppu_ >= 0 && r.left * ppu_ <= bitmap_.width && -r.bottom * ppu_ >= 0 &&
           -r.top * ppu_ <= bitmap_.height;
  }
  bool isVector() const override { return false; }
  double pixelsPerUnit() const override { return ppu_; }
  std::unique_ptr<ImageSurface> createImageSurface(int width, int height) override {
    // Fixed at 100 dpi so that one unit is one pixel, whatever the resolution of this surface.
    return makeTextImage(width, height, 100.0);
  }

 private:
  static std::u32string decode(std::string_view cp932) { return fonts::utf8ToUtf32(text::cp932ToUtf8Lossy(cp932)); }

  // An invalid face stays cached and is reported as null, so it is not looked up again until the
  // font changes. Callers must test for null.
  const fonts::ScaledFace* face() {
    if (!face_) face_ = fonts::scaledFace(spec_, ppu_);
    return face_ && face_->valid ? face_.get() : nullptr;
  }

  // Sums the advances before horizontal scaling; callers multiply by sx themselves.
  static double advance(const fonts::ScaledFace& f, const std::u32string& chars) {
    double width = 0;
    for (char32_t c : chars) width += f.face->advance(f.face->glyph(c), f.pixelSize);
    return width;
  }

  // Fills the pixels whose centres lie inside the box (device pixels,
  // y downward), as a raster painter does.
  void fill(double x0, double y0, double x1, double y1, std::uint32_t colour) {
    // Rounding the edges selects pixels by their centres: 2.4 to 5.6 becomes 2 to 6, which fills
    // columns 2 to 5. Corners may come in either order, and the box is cut to the image.
    const int left = std::max(0, static_cast<int>(std::lround(std::min(x0, x1))));
    const int right = std::min(bitmap_.width, static_cast<int>(std::lround(std::max(x0, x1))));
    const int top = std::max(0, static_cast<int>(std::lround(std::min(y0, y1))));
    const int bottom = std::min(bitmap_.height, static_cast<int>(std::lround(std::max(y0, y1))));
    for (int y = top; y < bottom; ++y)
      std::fill_n(bitmap_.pixels.begin() + static_cast<std::ptrdiff_t>(y) * bitmap_.width + left,
                  std::max(0, right - left), colour);
  }

  // The glyphs from the pen position (device pixels) along the baseline,
  // each scaled by (sx, sy) and laid on the image by its coverage.
  void drawGlyphs(const fonts::ScaledFace& f, const std::u32string& chars, double penX, double penY) {
    // Glyphs and advances first: the face's own functions take the lock
    // FreeType's face is used under.
    std::vector<std::uint32_t> glyphs;
    std::vector<double> advances;
    for (char32_t c : chars) {
      glyphs.push_back(f.face->glyph(c));
      // The same advances that advance() sums, so the last glyph's advance ends at the right edge
      // of the opaque box.
      advances.push_back(f.face->advance(glyphs.back(), f.pixelSize) * f.sx);
    }
    f.face->withFreeTypeFace([&](FT_Face face) {
      if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(std::max(1, f.pixelSize))) != 0) return;
      // FreeType takes 16.16 fixed point, where 65536 is 1.0; a scale of 0.5 becomes 32768.
      FT_Matrix matrix{static_cast<FT_Fixed>(std::lround(f.sx * 65536)), 0, 0,
                       static_cast<FT_Fixed>(std::lround(f.sy * 65536))};
      double x = penX;
      for (std::size_t i = 0; i < glyphs.size(); ++i) {
        // Splits the pen into whole pixels, used by blit, and a fraction in 1/64 pixel that
        // FreeType applies to the outline. A pen at (12.25, 40.75) gives pixel (12, 40) and delta
        // (16, -48), negative because FreeType's y points upward.
        const double fx = std::floor(x), fy = std::floor(penY);
        FT_Vector delta{static_cast<FT_Pos>(std::lround((x - fx) * 64)),
                        static_cast<FT_Pos>(-std::lround((penY - fy) * 64))};
        FT_Set_Transform(face, &matrix, &delta);
        // A glyph that fails to load is left out, but the pen still advances past it.
        if (FT_Load_Glyph(face, glyphs[i], FT_LOAD_RENDER | FT_LOAD_NO_HINTING | FT_LOAD_TARGET_NORMAL) == 0) {
          const FT_GlyphSlot slot = face->glyph;
          blit(slot->bitmap, static_cast<int>(fx) + slot->bitmap_left, static_cast<int>(fy) - slot->bitmap_top);
        }
        x += advances[i];
      }
      // The transform stays set on the FreeType face, so it is cleared here to keep it from
      // affecting later glyph loads.
      FT_Set_Transform(face, nullptr, nullptr);
    });
  }

  void blit(const FT_Bitmap& glyph, int left, int top) {
    // The loop below reads one coverage byte per pixel, which holds only for the gray format.
    if (glyph.pixel_mode != FT_PIXEL_MODE_GRAY) return;
    for (unsigned row = 0; row < glyph.rows; ++row) {
      const int y = top + static_cast<int>(row);
      // Clipping is per pixel, so text wider than the image is cut at its edges.
      if (y < 0 || y >= bitmap_.height) continue;
      // Rows are pitch bytes apart, which can differ from the glyph's width.
      const unsigned char* coverage = glyph.buffer + static_cast<std::ptrdiff_t>(row) * glyph.pitch;
      for (unsigned col = 0; col < glyph.width; ++col) {
        const int x = left + static_cast<int>(col);
        if (x < 0 || x >= bitmap_.width || coverage[col] == 0) continue;
        std::uint32_t& p = bitmap_.pixels[static_cast<std::size_t>(y) * bitmap_.width + x];
        p = mix(p, textColor_, coverage[col]);
      }
    }
  }

  double ppu_;
  Bitmap bitmap_;
  FontSpec spec_;
  // Null until face() looks it up; selectFont clears it when the font changes.
  std::shared_ptr<const fonts::ScaledFace> face_;
  unsigned align_ = 0;
  Color textColor_ = Color::black();
  Color backgroundColor_ = Color::white();
  BackgroundMode backgroundMode_ = BackgroundMode::Transparent;
};

}  // namespace

std::unique_ptr<ImageSurface> makeTextImage(int width, int height, double dpi) {
  return std::make_unique<TextImage>(width, height, dpi);
}

}  // namespace tabulon::render::raster
