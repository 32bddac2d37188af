/*
 * Turns one internal command record into drawing calls or into changes of the page state.
 * executeCommand parses the record and switches on its number: texts, figures, bitmaps and
 * barcodes go to their own drawing functions, while moves, aliases and colours are written into
 * the RenderContext, where later records find them. The helpers above it work out coordinates,
 * fonts, pens and brushes from that same context, so a record is drawn with the zoom, margins and
 * colours in force when it runs.
 */
#include "render/extension_commands.h"

#include <cctype>

#include "render/alias.h"
#include "render/command_drawing.h"
#include "render/coordinates.h"
#include "render/font_cache.h"
#include "render/shading.h"

namespace tabulon::render {

using document::Axis;

ScaleContext scaleContext(const RenderContext& ctx) {
  ScaleContext c;
  c.zoom = ctx.zoom;
  c.widthIndex = ctx.widthIndex;
  c.leftMargin = ctx.form.LeftMargin;
  c.upMargin = ctx.form.UpMargin;
  return c;
}

// Reads four consecutive arguments as left, top, right and bottom, starting at `first`: 1 for
// figures, 2 for the boxed texts, whose argument 1 is the string. The corners are not sorted.
Rect commandRect(const RenderContext& ctx, const CommandRecord& r, int first) {
  const ScaleContext c = scaleContext(ctx);
  return {positionX(c, r.arg(first)), positionY(c, r.arg(first + 1)), positionX(c, r.arg(first + 2)),
          positionY(c, r.arg(first + 3))};
}

// Letters count in either case and in any order, and unknown ones are skipped: "BU" gives 1 | 4 =
// 5. `d` and `r` set no style bit; they shift the anchor point of TEXT.
FontOptions fontOptions(std::string_view letters) {
  FontOptions o;
  for (char ch : letters) {
    switch (std::tolower(static_cast<unsigned char>(ch))) {
      case 'b': o.style |= kFontBold; break;
      case 'i': o.style |= kFontItalic; break;
      case 'u': o.style |= kFontUnderline; break;
      case 's': o.style |= kFontStrikeOut; break;
      case 'd': o.lowerLeft = true; break;
      case 'r': o.upperRight = true; break;
      default: break;
    }
  }
  return o;
}

void selectCommandFont(RenderContext& ctx, std::string_view face, int size, unsigned style, int escapement) {
  FontKey key;
  key.face = std::string(face);
  // Sizes no device can draw (negative, or beyond 16 bits) are kept in range.
  key.height = std::clamp(saturate(static_cast<long long>(ctx.zoom) * size / 100), 0, 32767);
  key.width = 0;
  key.style = style;
  key.escapement = escapement;
  ctx.surface.selectFont(ctx.source.fontCache().get(key));
}

// Must be built before a command selects its font or colour, since it saves what is in force at
// that moment; the destructor puts it back on every return path.
TextStateKeeper::TextStateKeeper(Surface& surface)
    : surface_(surface), font_(surface.currentFont()), colour_(surface.textColor()), align_(surface.textAlign()) {}

TextStateKeeper::~TextStateKeeper() {
  surface_.selectFont(font_);
  surface_.setTextColor(colour_);
  surface_.setTextAlign(align_);
}

Pen commandPen(const RenderContext& ctx, int width, bool outline) {
  Pen pen;
  if (!outline) {
    pen.style = Pen::Style::Null;
    return pen;
  }
  pen.style = Pen::Style::Solid;
  // Widths scale with the zoom and round down: 3 at 50 % gives 1, and 1 at 50 % gives 0.
  pen.width = std::clamp(saturate(static_cast<long long>(ctx.zoom) * width / 100), 0, 32767);
  pen.color = ctx.penColor;
  return pen;
}

Brush commandBrush(const RenderContext& ctx, int density) { return shadingBrush(density, ctx.fillColor); }

namespace {

Color colourOf(const CommandRecord& r) {
  // Only the low byte of each component counts: 300 becomes 44 and -1 becomes 255.
  return {static_cast<std::uint8_t>(r.arg(1).value & 0xFF), static_cast<std::uint8_t>(r.arg(2).value & 0xFF),
          static_cast<std::uint8_t>(r.arg(3).value & 0xFF)};
}

void move(RenderContext& ctx, const CommandRecord& r) {
  const ScaleContext c = scaleContext(ctx);
  const int x = moveOffset(c, r.arg(1), Axis::X);
  const int y = moveOffset(c, r.arg(2), Axis::Y);
  // The new y is counted from the top margin, not from the current y: a margin of 10 and an offset
  // of 30 give 230.
  ctx.y = static_cast<float>(static_cast<long long>(ctx.form.UpMargin) * 20 + y);
  ctx.moveX = static_cast<float>(x);
}

}  // namespace

void executeCommand(RenderContext& ctx, std::string_view record) {
  const std::optional<CommandRecord> r = parseCommandRecord(record);
  if (!r) return;
  switch (r->command) {
    case document::kCommandText: drawTextCommand(ctx, *r); break;
    case document::kCommandSText: drawSTextCommand(ctx, *r); break;
    case document::kCommandCText:
    case document::kCommandBText: drawBoxedTextCommand(ctx, *r); break;
    case document::kCommandDText: drawDTextCommand(ctx, *r); break;
    case document::kCommandLine:
    case document::kCommandBox:
    case document::kCommandEllipse:
    case document::kCommandRoundBox:
    case document::kCommandArc:
    case document::kCommandPie: drawFigureCommand(ctx, *r); break;
    case document::kCommandBarcode:
    case document::kCommandBarcodeJan:
    case document::kCommandBarcodeNw7:
    case document::kCommandBarcodeItf:
    case document::kCommandBarcodeCode39:
    case document::kCommandBarcodeJan8:
    case document::kCommandBarcodeUpce:
    case document::kCommandBarcodePost:
    case document::kCommandBarcodeCode128:
    case document::kCommandBarcodeEan128:
    case document::kCommandBarcodeQr: drawBarcodeCommand(ctx, *r); break;
    case document::kCommandBmpFile:
    case document::kCommandWallpaper: drawBitmapCommand(ctx, *r); break;
    case document::kCommandInclude: break;  // done by the document while reading
    case document::kCommandMove: move(ctx, *r); break;
    case document::kCommandAlias: defineAlias(ctx.aliases, r->arg(1).text, r->arg(2).text); break;
    case document::kCommandPColor: ctx.penColor = colourOf(*r); break;
    case document::kCommandBColor: ctx.fillColor = colourOf(*r); break;
    default: break;
  }
}

}  // namespace tabulon::render
