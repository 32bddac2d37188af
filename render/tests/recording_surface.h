// A surface that records every drawing call with its arguments as one
// line of text ("textOut 10 -20 A"), for tests and the fuzz targets.
// Text is measured by a fixed rule: a half-width character is the font's
// width wide (half its height when the width is 0), a double-byte
// character twice that, and every text is the font's height high.
#pragma once

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "render/surface.h"
#include "text/cp932.h"

namespace tabulon::render::testing {

// Paints nothing: drawing and state-setting calls are formatted by record and appended to calls in
// the order they arrive, so a test can compare whole sequences. The font, alignment and text
// colour are also kept, because the getters and the text measuring answer from them. Queries such
// as measureText and rectVisible add no line. The public fields vector and visibleArea are set by
// the test to steer what the drawing code is told.
class RecordingSurface : public ImageSurface {
 public:
  std::vector<std::string> calls;
  // Only rectangles meeting this one are visible; everything when unset.
  std::optional<Rect> visibleArea;
  bool vector = true;

  // The calls whose text starts with `prefix` ("textOut", "lineTo" ...).
  std::vector<std::string> callsOf(std::string_view prefix) const {
    // The match is on characters, not on whole call names: "fillRect" also returns the fillRectF
    // lines, while "fillRect " with its trailing space does not.
    std::vector<std::string> out;
    for (const auto& c : calls)
      if (std::string_view(c).substr(0, prefix.size()) == prefix) out.push_back(c);
    return out;
  }
  void clear() { calls.clear(); }

  void selectFont(const FontSpec& font) override {
    font_ = font;
    record("selectFont %s h=%d w=%d esc=%d wt=%d%s%s%s", font.face.c_str(), font.height,
           font.width, font.escapement, font.weight, font.italic ? " italic" : "",
           font.underline ? " underline" : "", font.strikeOut ? " strike" : "");
  }
  FontSpec currentFont() const override { return font_; }
  TextMetrics textMetrics() override {
    TextMetrics m;
    m.height = font_.height;
    m.ascent = font_.height * 4 / 5;
    // Taken as the remainder, so ascent and descent add up to the height even when 4/5 is rounded
    // down: height 12 gives 9 and 3.
    m.descent = font_.height - m.ascent;
    m.averageWidth = charWidth();
    m.maxWidth = 2 * charWidth();
    return m;
  }
  Size measureText(std::string_view text) override {
    int halves = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
      const auto b = static_cast<unsigned char>(text[i]);
      // A lead byte at the very end has no partner and counts as one half. With height 20 and
      // width 0, "A" and one double-byte character make 3 halves, 30 units.
      if (text::cp932IsLeadByte(b) && i + 1 < text.size()) {
        halves += 2;
        ++i;
      } else {
        halves += 1;
      }
    }
    return {halves * charWidth(), font_.height};
  }
  void setTextAlign(unsigned align) override {
    align_ = align;
    record("setTextAlign %u", align);
  }
  unsigned textAlign() const override { return align_; }
  void setTextColor(Color color) override {
    textColor_ = color;
    record("setTextColor %s", hex(color).c_str());
  }
  Color textColor() const override { return textColor_; }
  void setBackgroundMode(BackgroundMode mode) override {
    record("setBackgroundMode %s", mode == BackgroundMode::Transparent ? "transparent" : "opaque");
  }
  void setBackgroundColor(Color color) override {
    record("setBackgroundColor %s", hex(color).c_str());
  }
  void textOut(int x, int y, std::string_view text) override {
    // The copy supplies the terminating zero that %s needs and a string_view does not promise. A
    // zero byte inside the text ends the recorded line there.
    record("textOut %d %d %s", x, y, std::string(text).c_str());
  }
  int drawText(std::string_view text, Rect& rect, unsigned format) override {
    record("drawText %d %d %d %d 0x%x %s", rect.left, rect.top, rect.right, rect.bottom, format,
           std::string(text).c_str());
    // The rectangle stays as it was passed, whatever the format flags ask for.
    return font_.height;
  }
  void setPen(const Pen& pen) override {
    record("setPen %s %d %s", pen.style == Pen::Style::Null ? "null" : "solid", pen.width,
           hex(pen.color).c_str());
  }
  void setBrush(const Brush& brush) override { record("setBrush %s", brushText(brush).c_str()); }
  void moveTo(int x, int y) override { record("moveTo %d %d", x, y); }
  void lineTo(int x, int y) override { record("lineTo %d %d", x, y); }
  void rectangle(const Rect& r) override { record("rectangle %s", rectText(r).c_str()); }
  void ellipse(const Rect& r) override { record("ellipse %s", rectText(r).c_str()); }
  void roundRect(const Rect& r, int cw, int ch) override {
    record("roundRect %s %d %d", rectText(r).c_str(), cw, ch);
  }
  void arc(const Rect& r, Point s, Point e) override {
    record("arc %s %d %d %d %d", rectText(r).c_str(), s.x, s.y, e.x, e.y);
  }
  void pie(const Rect& r, Point s, Point e) override {
    record("pie %s %d %d %d %d", rectText(r).c_str(), s.x, s.y, e.x, e.y);
  }
  void fillRect(const Rect& r, const Brush& brush, RasterOp op) override {
    record("fillRect %s %s %s", rectText(r).c_str(), brushText(brush).c_str(), opText(op));
  }
  bool fillRectF(const RectF& r, const Brush& brush, RasterOp op) override {
    record("fillRectF %g %g %g %g %s %s", r.left, r.top, r.right, r.bottom, brushText(brush).c_str(), opText(op));
    // Accepts fractional fills even when vector is false. %g keeps six significant digits, so
    // 1234.5678 is recorded as 1234.57.
    return true;
  }
  void stretchBitmap(const Rect& dest, const Bitmap& bitmap, RasterOp op) override {
    record("stretchBitmap %s %dx%d %s", rectText(dest).c_str(), bitmap.width, bitmap.height,
           opText(op));
    // The line holds just the size, so the pixels are kept here, for the latest call alone;
    // clear() does not reset them.
    lastBitmap = bitmap;
  }
  bool rectVisible(const Rect& r) const override {
    if (!visibleArea) return true;
    const Rect& v = *visibleArea;
    const int l = std::min(r.left, r.right), rr = std::max(r.left, r.right);
    const int b = std::min(r.top, r.bottom), t = std::max(r.top, r.bottom);
    const int vl = std::min(v.left, v.right), vr = std::max(v.left, v.right);
    const int vb = std::min(v.top, v.bottom), vt = std::max(v.top, v.bottom);
    // Both rectangles were put in order first, so swapped edges do no harm. Touching counts as
    // visible: with an area from 0 to 100, a rectangle starting at x = 100 passes and one at 101
    // does not.
    return l <= vr && rr >= vl && b <= vt && t >= vb;
  }
  bool isVector() const override { return vector; }
  double pixelsPerUnit() const override { return 1.0; }
  std::unique_ptr<ImageSurface> createImageSurface(int width, int height) override {
    record("createImageSurface %d %d", width, height);
    // The new surface starts with default state and its own list; what is drawn on it does not
    // show up in these calls.
    return std::make_unique<RecordingSurface>();
  }
  Bitmap image() const override { return {}; }

  Bitmap lastBitmap;

 private:
  int charWidth() const { return font_.width > 0 ? font_.width : font_.height / 2; }

  template <typename... Args>
  void record(const char* format, Args... args) {
    char buffer[512];
    // Cuts a line off after 511 characters, so long text is recorded in part. Arguments must be
    // plain printf types, hence the c_str() calls; their temporary strings live until record has
    // copied them.
    std::snprintf(buffer, sizeof buffer, format, args...);
    calls.emplace_back(buffer);
  }
  static std::string hex(Color c) {
    char b[8];
    std::snprintf(b, sizeof b, "%02x%02x%02x", c.r, c.g, c.b);
    return b;
  }
  static std::string rectText(const Rect& r) {
    char b[64];
    std::snprintf(b, sizeof b, "%d %d %d %d", r.left, r.top, r.right, r.bottom);
    return b;
  }
  static std::string brushText(const Brush& brush) {
    switch (brush.style) {
      case Brush::Style::Null: return "null";
      case Brush::Style::Solid: return "solid " + hex(brush.color);
      case Brush::Style::Pattern:
        // Pattern number, then foreground and background, as in "pattern3 000000/ffffff".
        return "pattern" + std::to_string(brush.pattern) + " " + hex(brush.color) + "/" +
               hex(brush.background);
    }
    return "?";
  }
  static const char* opText(RasterOp op) { return op == RasterOp::Copy ? "copy" : "and"; }

  FontSpec font_;
  unsigned align_ = 0;
  Color textColor_ = Color::black();
};

}  // namespace tabulon::render::testing
