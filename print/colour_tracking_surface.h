// A surface that passes every call on to another and notes whether any
// colour other than a grey was drawn with, so a page can be stored as
// grey without looking at its pixels afterwards.
#pragma once

#include "render/surface.h"

namespace tabulon::print {

// Wraps a target surface, which must outlive it. Calls that set the background colour, pen or
// brush are copied here as well as forwarded, because the drawing calls later need them to tell
// which colours they put on the page; the text colour and background mode are asked of the target
// instead. Setting a colour counts for nothing until something is drawn with it. The flag only
// ever goes from false to true, so its answer is final for a page once all of it has been drawn.
class ColourTrackingSurface final : public render::Surface {
 public:
  explicit ColourTrackingSurface(render::Surface& target) : target_(target) {}
  // True once anything was drawn in a colour that is not a grey.
  bool usedColour() const { return colour_; }

  void selectFont(const render::FontSpec& font) override { target_.selectFont(font); }
  render::FontSpec currentFont() const override { return target_.currentFont(); }
  render::TextMetrics textMetrics() override { return target_.textMetrics(); }
  render::Size measureText(std::string_view text) override { return target_.measureText(text); }
  void setTextAlign(unsigned align) override { target_.setTextAlign(align); }
  unsigned textAlign() const override { return target_.textAlign(); }
  void setTextColor(render::Color color) override { target_.setTextColor(color); }
  render::Color textColor() const override { return target_.textColor(); }
  void setBackgroundMode(render::BackgroundMode mode) override { target_.setBackgroundMode(mode); }
  render::BackgroundMode backgroundMode() const override { return target_.backgroundMode(); }
  // Kept for noteText, which needs it when text is drawn in opaque mode.
  void setBackgroundColor(render::Color color) override {
    background_ = color;
    target_.setBackgroundColor(color);
  }
  void textOut(int x, int y, std::string_view text) override {
    noteText();
    target_.textOut(x, y, text);
  }
  int drawText(std::string_view text, render::Rect& rect, unsigned format) override {
    // With the calc-rect flag the call only measures, so its colours do not count.
    if (!(format & render::kFormatCalcRect)) noteText();
    return target_.drawText(text, rect, format);
  }
  void endTextRun() override { target_.endTextRun(); }
  void setPen(const render::Pen& pen) override {
    pen_ = pen;
    target_.setPen(pen);
  }
  void setBrush(const render::Brush& brush) override {
    brush_ = brush;
    target_.setBrush(brush);
  }
  // Only moves the current point; the pen is noted when lineTo draws.
  void moveTo(int x, int y) override { target_.moveTo(x, y); }
  void lineTo(int x, int y) override {
    notePen();
    target_.lineTo(x, y);
  }
  void rectangle(const render::Rect& r) override {
    noteFigure();
    target_.rectangle(r);
  }
  void ellipse(const render::Rect& r) override {
    noteFigure();
    target_.ellipse(r);
  }
  void roundRect(const render::Rect& r, int w, int h) override {
    noteFigure();
    target_.roundRect(r, w, h);
  }
  void arc(const render::Rect& r, render::Point start, render::Point end) override {
    // An arc is only an outline, so the brush is left out; a pie is filled and notes both.
    notePen();
    target_.arc(r, start, end);
  }
  void pie(const render::Rect& r, render::Point start, render::Point end) override {
    noteFigure();
    target_.pie(r, start, end);
  }
  void fillRect(const render::Rect& r, const render::Brush& brush, render::RasterOp op) override {
    // Uses the brush passed in, not the current one, and draws no outline, so neither brush_ nor
    // the pen is noted.
    noteBrush(brush);
    target_.fillRect(r, brush, op);
  }
  bool fillRectF(const render::RectF& r, const render::Brush& brush, render::RasterOp op) override {
    noteBrush(brush);
    return target_.fillRectF(r, brush, op);
  }
  void stretchBitmap(const render::Rect& dest, const render::Bitmap& bitmap, render::RasterOp op) override {
    // Once a colour has been seen the pixels need no look; otherwise the scan stops at the first
    // coloured one.
    if (!colour_) {
      for (const uint32_t p : bitmap.pixels) {
        // Pixels hold red, green and blue from bit 16 down, and the top byte is ignored: 0x808080
        // is grey, 0x808081 is not.
        if (!isGrey(render::Color{static_cast<uint8_t>(p >> 16), static_cast<uint8_t>(p >> 8),
                                  static_cast<uint8_t>(p)})) {
          colour_ = true;
          break;
        }
      }
    }
    target_.stretchBitmap(dest, bitmap, op);
  }
  bool rectVisible(const render::Rect& r) const override { return target_.rectVisible(r); }
  bool isVector() const override { return target_.isVector(); }
  double pixelsPerUnit() const override { return target_.pixelsPerUnit(); }
  std::unique_ptr<render::ImageSurface> createImageSurface(int width, int height) override {
    return target_.createImageSurface(width, height);
  }

 private:
  // Equal parts make a grey, black and white included; there is no tolerance for near greys.
  static bool isGrey(render::Color c) { return c.r == c.g && c.g == c.b; }
  void note(render::Color c) { colour_ = colour_ || !isGrey(c); }
  void noteText() {
    note(target_.textColor());
    // Only opaque mode paints the background behind the text, so black text over a red background
    // colour counts as colour in that mode alone.
    if (target_.backgroundMode() == render::BackgroundMode::Opaque) note(background_);
  }
  void notePen() {
    // A null pen draws no line, so whatever colour it carries is ignored.
    if (pen_.style != render::Pen::Style::Null) note(pen_.color);
  }
  void noteBrush(const render::Brush& brush) {
    if (brush.style == render::Brush::Style::Null) return;
    note(brush.color);
    // Only a pattern also shows its background: a black solid brush with a red background stays
    // grey, a black pattern with one does not.
    if (brush.style == render::Brush::Style::Pattern) note(brush.background);
  }
  void noteFigure() {
    notePen();
    noteBrush(brush_);
  }

  render::Surface& target_;
  bool colour_ = false;
  // White is a grey, so opaque text drawn before any background colour is set does not raise the
  // flag.
  render::Color background_ = render::Color::white();
  render::Pen pen_;
  render::Brush brush_;
};

}  // namespace tabulon::print
