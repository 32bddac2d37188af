// The drawing surface: the one interface through which the page renderer,
// the extension commands and the barcodes draw. Screen, print preview,
// printer, PDF and PNG all implement it (render/qt/), and tests implement
// it to record or rasterise the calls.
//
// Coordinates are logical units: 1 unit = 1/100 inch, origin at the
// top-left corner of the printable area, x to the right and y upward, so
// points on the page have y <= 0. A rectangle's `top` is therefore the
// larger y. Text is CP932 bytes; the surface converts it where it draws.
#pragma once

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tabulon::render {

struct Point {
  int x = 0;
  int y = 0;
  friend bool operator==(const Point&, const Point&) = default;
};

struct Size {
  int cx = 0;
  int cy = 0;
  friend bool operator==(const Size&, const Size&) = default;
};

// Edges in logical units. With y upward, top >= bottom for a rectangle
// that extends downward on the page; operations accept either order.
struct Rect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  int width() const { return right - left; }
  int height() const { return bottom - top; }
  friend bool operator==(const Rect&, const Rect&) = default;
};

// A rectangle with fractional edges, for shapes that must not snap to
// whole logical units (barcode modules on vector targets).
struct RectF {
  double left = 0;
  double top = 0;
  double right = 0;
  double bottom = 0;
  friend bool operator==(const RectF&, const RectF&) = default;
};

struct Color {
  uint8_t r = 0;
  uint8_t g = 0;
  uint8_t b = 0;
  static constexpr Color black() { return {0, 0, 0}; }
  static constexpr Color white() { return {255, 255, 255}; }
  friend bool operator==(const Color&, const Color&) = default;
};

// Font request. `height` is the character cell height (not the em size)
// and `width` the average character width, both in logical units; width 0
// means the face's natural width for that height. Escapement and
// orientation are in tenths of a degree, counter-clockwise.
struct FontSpec {
  std::string face;  // CP932 face name as written in the data
  int height = 0;
  int width = 0;
  int escapement = 0;
  int orientation = 0;
  int weight = 400;  // 700 = bold
  bool italic = false;
  bool underline = false;
  bool strikeOut = false;
  friend bool operator==(const FontSpec&, const FontSpec&) = default;
};

// Metrics of the selected font, logical units.
struct TextMetrics {
  int height = 0;  // cell height = ascent + descent
  int ascent = 0;
  int descent = 0;
  int averageWidth = 0;
  int maxWidth = 0;
};

// Text alignment for textOut (combine one horizontal and one vertical flag).
enum TextAlign : unsigned {
  kAlignLeft = 0,
  kAlignRight = 2,
  kAlignCenter = 6,
  kAlignTop = 0,
  kAlignBottom = 8,
  kAlignBaseline = 24,
};

// Format flags for drawText.
enum TextFormat : unsigned {
  kFormatLeft = 0x0000,
  kFormatCenter = 0x0001,
  kFormatRight = 0x0002,
  kFormatVCenter = 0x0004,
  kFormatBottom = 0x0008,
  kFormatWordBreak = 0x0010,
  kFormatSingleLine = 0x0020,
  kFormatExpandTabs = 0x0040,
  kFormatNoClip = 0x0100,
  kFormatCalcRect = 0x0400,
  kFormatNoPrefix = 0x0800,
};

enum class BackgroundMode { Transparent, Opaque };

struct Pen {
  enum class Style { Solid, Null };
  Style style = Style::Solid;
  int width = 1;  // logical units; 0 draws the thinnest line the device has
  Color color = Color::black();
  friend bool operator==(const Pen&, const Pen&) = default;
};

// Brush for filling figures. A pattern brush is one of the eight 8 x 8
// shading patterns (1..8); it is opaque: its dots are painted in `color`
// and its other pixels in `background`.
struct Brush {
  enum class Style { Null, Solid, Pattern };
  Style style = Style::Null;
  Color color = Color::black();
  int pattern = 0;  // 1..8 for Style::Pattern
  Color background = Color::white();
  friend bool operator==(const Brush&, const Brush&) = default;
};

// How a bitmap or a fill combines with what is already on the surface.
enum class RasterOp {
  Copy,  // source replaces destination
  And,   // destination = destination AND source (black stays, white shows through)
};

// A device-independent image: 32-bit 0xAARRGGBB pixels, rows top to bottom.
struct Bitmap {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;
  uint32_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

class Surface {
 public:
  virtual ~Surface() = default;

  // Fonts and text.
  virtual void selectFont(const FontSpec& font) = 0;
  virtual FontSpec currentFont() const = 0;
  virtual TextMetrics textMetrics() = 0;
  virtual Size measureText(std::string_view text) = 0;
  virtual void setTextAlign(unsigned align) = 0;
  virtual unsigned textAlign() const = 0;
  virtual void setTextColor(Color color) = 0;
  virtual Color textColor() const = 0;
  virtual void setBackgroundMode(BackgroundMode mode) = 0;
  // The mode last set. Surfaces that track it should override this; the
  // default answers the mode a fresh surface starts with.
  virtual BackgroundMode backgroundMode() const { return BackgroundMode::Transparent; }
  virtual void setBackgroundColor(Color color) = 0;
  // Text at a point, placed by the text alignment; rotated by the font's
  // escapement around that point.
  virtual void textOut(int x, int y, std::string_view text) = 0;
  // Text in a rectangle with format flags. With kFormatCalcRect nothing is
  // drawn and `rect` is adjusted to the text's extent. Returns the text
  // height.
  virtual int drawText(std::string_view text, Rect& rect, unsigned format) = 0;
  // The characters drawn one by one since the last call stop being one
  // run of text (a tab or a ruled cell comes between them). Surfaces that
  // keep the text of a page readable end the run there; others ignore it.
  virtual void endTextRun() {}
  // Text that was just drawn as pixels (a barcode's text inside its
  // image) and fills `box`. Surfaces that keep the text of a page
  // readable put it there without drawing it; others ignore it.
  virtual void imageText(const RectF& /*box*/, std::string_view /*text*/) {}

  // Lines and figures: outlines with the pen, fills with the brush.
  virtual void setPen(const Pen& pen) = 0;
  virtual void setBrush(const Brush& brush) = 0;
  virtual void moveTo(int x, int y) = 0;
  virtual void lineTo(int x, int y) = 0;
  virtual void rectangle(const Rect& r) = 0;
  virtual void ellipse(const Rect& r) = 0;
  virtual void roundRect(const Rect& r, int cornerWidth, int cornerHeight) = 0;
  // Arc and pie of the ellipse in `r`, counter-clockwise from the radial
  // point `start` to the radial point `end`.
  virtual void arc(const Rect& r, Point start, Point end) = 0;
  virtual void pie(const Rect& r, Point start, Point end) = 0;
  // Fills a rectangle with a brush, no outline, combined by `op`.
  virtual void fillRect(const Rect& r, const Brush& brush, RasterOp op = RasterOp::Copy) = 0;
  // The same with fractional edges, for surfaces that can place an edge
  // between whole units (vector targets should): they fill and return
  // true. The default keeps only whole units, so it draws nothing and
  // returns false, and the caller draws another way.
  virtual bool fillRectF(const RectF&, const Brush&, RasterOp = RasterOp::Copy) { return false; }

  // Stretches a whole bitmap onto the destination rectangle.
  virtual void stretchBitmap(const Rect& dest, const Bitmap& bitmap, RasterOp op = RasterOp::Copy) = 0;

  // Whether any part of the rectangle lies in the area being drawn.
  virtual bool rectVisible(const Rect& r) const = 0;

  // Device facts the drawing code needs.
  // True for resolution-independent targets (PDF, printer, recording),
  // where barcodes are drawn as rectangles instead of a stretched image.
  virtual bool isVector() const = 0;
  // Device pixels per logical unit (1 unit = 1/100 inch), e.g. 3.0 at 300 dpi.
  virtual double pixelsPerUnit() const = 0;

  // An off-screen image surface of the given size in pixels, with one
  // logical unit per pixel, origin top-left and y upward like every
  // surface, cleared to white. Used to draw a symbol at its natural size.
  virtual std::unique_ptr<class ImageSurface> createImageSurface(int width, int height) = 0;
};

// A surface whose contents can be taken out as a bitmap.
class ImageSurface : public Surface {
 public:
  virtual Bitmap image() const = 0;
};

}  // namespace tabulon::render
