#include "render/text_line.h"

#include <algorithm>

#include "render/control_codes.h"
#include "render/coordinates.h"
#include "render/ruled_cell.h"
#include "render/shading.h"
#include "text/cp932.h"

namespace tabulon::render {
namespace {

// Beyond this many pitch additions for one character (a tab setting no
// form can store) the advance is computed in one multiplication.
constexpr long long kMaxSingleAdds = 4096;

bool startsControl(const RenderContext& ctx, unsigned char b) {
  return b == ctx.source.escByte() || b == 0x1B;
}

// The control-code entry that matches at `pos` (an ESC byte), if any.
ControlCodeMatch controlAt(const RenderContext& ctx, std::string_view line, std::size_t pos) {
  if (!startsControl(ctx, static_cast<unsigned char>(line[pos]))) return {};
  ControlCodeMatch m = ctx.source.matchControlCode(line.substr(pos + 1));
  if (m.entry >= 0) m.used = std::min(m.used, line.size() - pos - 1);
  return m;
}

std::size_t characterLength(std::string_view line, std::size_t pos) {
  return text::cp932IsLeadByte(static_cast<unsigned char>(line[pos])) ? 2 : 1;
}

unsigned codeAt(std::string_view line, std::size_t pos) {
  if (pos + 1 >= line.size()) return 0;
  return (static_cast<unsigned>(static_cast<unsigned char>(line[pos])) << 8) |
         static_cast<unsigned char>(line[pos + 1]);
}

// Where the line is drawn up to, and what its control sequences left for
// after it.
struct LineCursor {
  float x = 0;        // left edge of the next character, 1/1000 inch
  float columns = 0;  // columns advanced, for the tab stops
  int lineFactor = 1;  // tallest height factor on the line
  bool linePitchPending = false;
  int pendingLinePitch = 0;
};

// One character: its bytes, how many columns it takes, and the cell factors.
struct Character {
  std::size_t pos = 0;
  std::size_t bytes = 1;
  int step = 1;
  int widthFactor = 1;   // S: the factor across, after rotation
  int heightFactor = 1;  // U: the factor down, after rotation
  bool tab = false;
  bool ruled = false;    // a ruled-cell code, drawn as line segments
};

// 1. A control sequence at `pos` changes the state and draws nothing.
// Returns the bytes it takes, 0 when none starts there.
std::size_t applyControlSequence(RenderContext& ctx, std::string_view line, std::size_t pos, LineCursor& cursor) {
  const ControlCodeMatch m = controlAt(ctx, line, pos);
  if (m.entry < 0) return 0;
  const ControlEffect effect = applyControlCode(ctx.state, m);
  if (effect.fontChanged) selectTextFont(ctx);
  if (m.entry == kTextColour) ctx.surface.setTextColor(ctx.state.textColor);
  if (effect.linePitchSet) {
    cursor.linePitchPending = true;
    cursor.pendingLinePitch = effect.linePitch;
  }
  return 1 + m.used;
}

// 2. Step and cell factors. A tab advances to the next stop (every `tabs`
// columns); with no tab stops (Tabs 0) it advances one column. A ruled
// cell advances one step.
Character characterAt(const RenderContext& ctx, std::string_view line, std::size_t pos, float columns) {
  const RenderState& s = ctx.state;
  Character c;
  c.pos = pos;
  c.bytes = std::min(characterLength(line, pos), line.size() - pos);
  c.step = static_cast<int>(characterLength(line, pos));
  c.widthFactor = s.rotation % 2 == 0 ? s.horizontalFactor : s.verticalFactor;
  c.heightFactor = s.rotation % 2 == 0 ? s.verticalFactor : s.horizontalFactor;
  c.tab = static_cast<unsigned char>(line[pos]) == '\t';
  c.ruled = c.bytes == 2 && isRuledCellCode(codeAt(line, pos));
  const int tabs = ctx.form.Tabs;
  if (c.tab) c.step = tabs > 0 ? tabs - static_cast<int>(static_cast<long long>(columns) % tabs) : 1;
  if (c.ruled) c.step = 1;
  return c;
}

// 3. The cell rectangle, moved down by `baseline` to the bottom of the
// tallest cell. A ruled cell is two columns wide and one pixel inside the
// line.
Rect cellRect(const RenderContext& ctx, float x, const Character& c, int baseline) {
  const int zoom = ctx.zoom;
  const int S = c.widthFactor;
  const int U = c.heightFactor;
  Rect cell;
  cell.left = columnToDevice(x, zoom);
  cell.top = saturate(static_cast<long long>(lineToDevice(ctx.y, zoom)) - baseline);
  cell.bottom = saturate(static_cast<long long>(lineToDevice(ctx.y + static_cast<float>(U * 20), zoom)) - baseline);
  if (c.ruled) {
    cell.right = columnToDevice(x + static_cast<float>(200 * S), zoom);
    cell.top += 1;
    cell.bottom -= 1;
  } else {
    cell.right = saturate(static_cast<long long>(columnToDevice(x + static_cast<float>((c.step + 1) * 100 * S), zoom)) + 1);
  }
  return cell;
}

// 4. Shading, the character (or the ruled cell's segments) and the underline.
void drawCell(RenderContext& ctx, std::string_view line, const Character& c, const Rect& cell, float x, int baseline) {
  Surface& surface = ctx.surface;
  const RenderState& s = ctx.state;
  const int zoom = ctx.zoom;
  const int S = c.widthFactor;
  if (isShadingDensity(s.shading)) {
    Rect shade = cell;
    shade.right = saturate(static_cast<long long>(cell.right) - static_cast<long long>(100) * S * zoom / 1000);
    surface.fillRect(shade, shadingBrush(s.shading, Color::black()), RasterOp::Copy);
  }
  if (c.ruled) {
    Rect segments = cell;
    segments.right = columnToDevice(x + s.pitch * static_cast<float>(S), zoom);
    drawRuledCell(surface, codeAt(line, c.pos), segments);
  } else if (!c.tab) {
    surface.textOut(cell.left, cell.top, line.substr(c.pos, c.bytes));
  }
  if (s.underline) {
    Pen pen;
    pen.width = 0;  // the stock black pen: the thinnest line of the device
    surface.setPen(pen);
    // 15/16 of the line pitch in whole units, as the device computes it.
    const float under = ctx.y + static_cast<float>(c.heightFactor * s.linePitch * 15 / 16);  // NOLINT(bugprone-integer-division)
    const int uy = saturate(static_cast<long long>(lineToDevice(under, zoom)) - baseline);
    surface.moveTo(columnToDevice(x, zoom), uy);
    surface.lineTo(columnToDevice(x + static_cast<float>(c.step) * s.pitch * static_cast<float>(S), zoom), uy);
  }
}

// 5. Advance: the pitch is added step x S times, one by one (a float sum
// that one multiplication would not give exactly).
void advance(const RenderState& s, const Character& c, LineCursor& cursor) {
  cursor.lineFactor = std::max(cursor.lineFactor, c.heightFactor);
  const long long adds = static_cast<long long>(c.step) * c.widthFactor;
  if (adds <= kMaxSingleAdds) {
    for (long long k = 0; k < adds; ++k) cursor.x += s.pitch;
  } else {
    cursor.x += s.pitch * static_cast<float>(adds);  // only for absurd tab settings
  }
  cursor.columns += static_cast<float>(c.step);
}

}  // namespace

int tallestCellFactor(const RenderContext& ctx, std::string_view line) {
  int horizontal = ctx.state.horizontalFactor;
  int vertical = ctx.state.verticalFactor;
  int rotation = ctx.state.rotation;
  int tallest = vertical;
  std::size_t pos = 0;
  while (pos < line.size()) {
    const ControlCodeMatch m = controlAt(ctx, line, pos);
    if (m.entry >= 0) {
      applyCellShapeCode(horizontal, vertical, rotation, m);
      pos += 1 + m.used;
      continue;
    }
    tallest = std::max(tallest, rotation % 2 == 0 ? vertical : horizontal);
    pos += characterLength(line, pos);
  }
  return tallest;
}

int drawTextLine(RenderContext& ctx, std::string_view line) {
  const bool alignBottoms = ctx.form.FontBaseLine == 0;
  const int tallest = alignBottoms ? tallestCellFactor(ctx, line) : 0;
  LineCursor cursor;
  cursor.x = ctx.leftMargin + ctx.moveX;
  cursor.lineFactor = ctx.state.verticalFactor;

  std::size_t pos = 0;
  while (pos < line.size()) {
    if (const std::size_t used = applyControlSequence(ctx, line, pos, cursor)) {
      pos += used;
      continue;
    }
    const Character c = characterAt(ctx, line, pos, cursor.columns);
    // What lies between characters ends their run of text.
    if (c.tab || c.ruled) ctx.surface.endTextRun();
    const int baseline =
        alignBottoms ? saturate(static_cast<long long>(tallest - c.heightFactor) * ctx.zoom * 20 / 120) : 0;
    const Rect cell = cellRect(ctx, cursor.x, c, baseline);
    if (!ctx.visibility || ctx.surface.rectVisible(cell)) drawCell(ctx, line, c, cell, cursor.x, baseline);
    advance(ctx.state, c, cursor);
    pos += c.bytes;
  }
  if (cursor.linePitchPending) ctx.state.linePitch = cursor.pendingLinePitch;
  return cursor.lineFactor;
}

}  // namespace tabulon::render
