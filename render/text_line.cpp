#include "render/text_line.h"

#include <algorithm>

#include "document/cp932.h"
#include "render/control_codes.h"
#include "render/coordinates.h"
#include "render/ruled_cell.h"
#include "render/shading.h"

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
  return document::cp932IsLeadByte(static_cast<unsigned char>(line[pos])) ? 2 : 1;
}

unsigned codeAt(std::string_view line, std::size_t pos) {
  if (pos + 1 >= line.size()) return 0;
  return (static_cast<unsigned>(static_cast<unsigned char>(line[pos])) << 8) |
         static_cast<unsigned char>(line[pos + 1]);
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
  Surface& surface = ctx.surface;
  RenderState& s = ctx.state;
  const int zoom = ctx.zoom;
  const int tabs = ctx.form.Tabs;
  const bool alignBottoms = ctx.form.FontBaseLine == 0;
  const int tallest = alignBottoms ? tallestCellFactor(ctx, line) : 0;

  float x = ctx.leftMargin + ctx.moveX;
  float columns = 0;
  int lineFactor = s.verticalFactor;
  bool linePitchPending = false;
  int pendingLinePitch = 0;

  std::size_t pos = 0;
  while (pos < line.size()) {
    // 1. Control sequences change the state and draw nothing.
    const ControlCodeMatch m = controlAt(ctx, line, pos);
    if (m.entry >= 0) {
      const ControlEffect effect = applyControlCode(s, m);
      if (effect.fontChanged) selectTextFont(ctx);
      if (m.entry == kTextColour) surface.setTextColor(s.textColor);
      if (effect.linePitchSet) {
        linePitchPending = true;
        pendingLinePitch = effect.linePitch;
      }
      pos += 1 + m.used;
      continue;
    }

    // 2. Step and cell factors.
    const std::size_t bytes = std::min(characterLength(line, pos), line.size() - pos);
    int step = static_cast<int>(characterLength(line, pos));
    const int S = s.rotation % 2 == 0 ? s.horizontalFactor : s.verticalFactor;  // width factor
    const int U = s.rotation % 2 == 0 ? s.verticalFactor : s.horizontalFactor;  // height factor
    const unsigned char first = static_cast<unsigned char>(line[pos]);
    const bool tab = first == '\t';
    const bool ruled = bytes == 2 && isRuledCellCode(codeAt(line, pos));

    // A tab advances to the next stop (every `tabs` columns); with no tab
    // stops (Tabs 0) it advances one column.
    if (tab) step = tabs > 0 ? tabs - static_cast<int>(static_cast<long long>(columns) % tabs) : 1;
    if (tab || ruled) surface.endTextRun();

    // 3. The cell rectangle, moved down to the bottom of the tallest cell.
    const int baseline = alignBottoms ? saturate(static_cast<long long>(tallest - U) * zoom * 20 / 120) : 0;
    Rect cell;
    cell.left = columnToDevice(x, zoom);
    cell.right = saturate(static_cast<long long>(columnToDevice(x + static_cast<float>((step + 1) * 100 * S), zoom)) + 1);
    cell.top = saturate(static_cast<long long>(lineToDevice(ctx.y, zoom)) - baseline);
    cell.bottom = saturate(static_cast<long long>(lineToDevice(ctx.y + static_cast<float>(U * 20), zoom)) - baseline);
    if (ruled) {
      cell.right = columnToDevice(x + static_cast<float>(200 * S), zoom);
      cell.top += 1;
      cell.bottom -= 1;
      step = 1;
    }

    // 4. Visibility, shading, the character, underline.
    if (!ctx.visibility || surface.rectVisible(cell)) {
      if (isShadingDensity(s.shading)) {
        Rect shade = cell;
        shade.right = saturate(static_cast<long long>(cell.right) - static_cast<long long>(100) * S * zoom / 1000);
        surface.fillRect(shade, shadingBrush(s.shading, Color::black()), RasterOp::Copy);
      }
      if (ruled) {
        Rect segments = cell;
        segments.right = columnToDevice(x + s.pitch * static_cast<float>(S), zoom);
        drawRuledCell(surface, codeAt(line, pos), segments);
      } else if (!tab) {
        surface.textOut(cell.left, cell.top, line.substr(pos, bytes));
      }
      if (s.underline) {
        Pen pen;
        pen.width = 0;  // the stock black pen: the thinnest line of the device
        surface.setPen(pen);
        const float under = ctx.y + static_cast<float>(U * s.linePitch * 15 / 16);
        const int uy = saturate(static_cast<long long>(lineToDevice(under, zoom)) - baseline);
        surface.moveTo(columnToDevice(x, zoom), uy);
        surface.lineTo(columnToDevice(x + static_cast<float>(step) * s.pitch * static_cast<float>(S), zoom), uy);
      }
    }

    // 5. Advance: the pitch is added step x S times, one by one.
    lineFactor = std::max(lineFactor, U);
    const long long adds = static_cast<long long>(step) * S;
    if (adds <= kMaxSingleAdds) {
      for (long long k = 0; k < adds; ++k) x += s.pitch;
    } else {
      x += s.pitch * static_cast<float>(adds);  // only for absurd tab settings
    }
    columns += static_cast<float>(step);
    pos += bytes;
  }
  if (linePitchPending) s.linePitch = pendingLinePitch;
  return lineFactor;
}

}  // namespace tabulon::render
