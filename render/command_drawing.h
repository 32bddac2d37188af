// Helpers shared by the extension commands.
#pragma once

#include <string_view>

#include "render/command_record.h"
#include "render/render_context.h"
#include "render/scale_value.h"

namespace tabulon::render {

ScaleContext scaleContext(const RenderContext& ctx);

// The rectangle of arguments x1, y1, x2, y2 starting at argument `first`.
Rect commandRect(const RenderContext& ctx, const CommandRecord& r, int first);

// Font option letters (case ignored): b bold, i italic, u underline, s
// strike-out; d and r place TEXT by its lower-left or upper-right corner.
struct FontOptions {
  unsigned style = 0;  // FontStyle flags
  bool lowerLeft = false;
  bool upperRight = false;
};
FontOptions fontOptions(std::string_view letters);

// Selects the command font (face, cell height z x size / 100, style,
// escapement) from the document's cache.
void selectCommandFont(RenderContext& ctx, std::string_view face, int size, unsigned style, int escapement);

// Saves the surface's font, text colour and alignment, and restores them
// when it goes, so that a command leaves the text lines as it found them.
class TextStateKeeper {
 public:
  explicit TextStateKeeper(Surface& surface);
  ~TextStateKeeper();
  TextStateKeeper(const TextStateKeeper&) = delete;
  TextStateKeeper& operator=(const TextStateKeeper&) = delete;

 private:
  Surface& surface_;
  FontSpec font_;
  Color colour_;
  unsigned align_;
};

// A solid pen of width z x w / 100 in the pen colour, or the null pen.
Pen commandPen(const RenderContext& ctx, int width, bool outline = true);
// The fill of a density 1-8 in the fill colour on white, else none.
Brush commandBrush(const RenderContext& ctx, int density);

// The commands by group.
void drawTextCommand(RenderContext& ctx, const CommandRecord& r);
void drawSTextCommand(RenderContext& ctx, const CommandRecord& r);
void drawBoxedTextCommand(RenderContext& ctx, const CommandRecord& r);  // CTEXT, BTEXT
void drawDTextCommand(RenderContext& ctx, const CommandRecord& r);
void drawFigureCommand(RenderContext& ctx, const CommandRecord& r);    // LINE .. PIE
void drawBitmapCommand(RenderContext& ctx, const CommandRecord& r);    // BMPFILE, WALLPAPER
void drawBarcodeCommand(RenderContext& ctx, const CommandRecord& r);   // BARCODE and its forms

// Radial point of ARC and PIE for an angle in degrees (0 to the top of the
// page, counter-clockwise) on the bounding rectangle.
Point radialPoint(const Rect& r, int degrees);

}  // namespace tabulon::render
