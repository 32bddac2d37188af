// TEXT, STEXT, CTEXT, BTEXT and DTEXT.
#include <string>

#include "render/command_drawing.h"
#include "render/coordinates.h"
#include "render/extension_commands.h"
#include "text/cp932.h"

namespace tabulon::render {
namespace {

// A run of blanks longer than any page could show is cut to this many.
constexpr long long kMaxSpreadBlanks = 10000;

}  // namespace

void drawTextCommand(RenderContext& ctx, const CommandRecord& r) {
  Surface& surface = ctx.surface;
  TextStateKeeper keep(surface);
  const FontOptions options = fontOptions(r.arg(6).text);
  selectCommandFont(ctx, r.arg(4).text, r.arg(5).value, options.style, 0);
  const std::string& text = r.arg(1).text;
  const Size size = surface.measureText(text);
  const Size m = surface.measureText("M");
  const ScaleContext c = scaleContext(ctx);
  const int x = positionX(c, r.arg(2));
  const int y = positionY(c, r.arg(3));
  Rect rect;
  // `r` makes x the right end of the text, and `d` lifts the top by the height of an M so that y
  // marks the bottom. With x 100, y -200, a text of 60 by 20 and an M of 10 by 20, both letters
  // together give left 40, top -180, right 110, bottom -200. The rectangle is one M wider than the
  // measured text.
  rect.left = options.upperRight ? x - size.cx : x;
  rect.top = options.lowerLeft ? y + m.cy : y;
  rect.right = rect.left + size.cx + m.cx;
  rect.bottom = rect.top - size.cy;
  if (!surface.rectVisible(rect)) return;
  surface.setTextColor(ctx.penColor);
  surface.drawText(text, rect, kFormatSingleLine | kFormatNoPrefix | kFormatLeft);
}

void drawSTextCommand(RenderContext& ctx, const CommandRecord& r) {
  Surface& surface = ctx.surface;
  TextStateKeeper keep(surface);
  const FontOptions options = fontOptions(r.arg(7).text);
  const int sign = escapementSign(ctx.kind, ctx.source.ntFamily(), ctx.source.reverseRotation());
  // The angle is in tenths of a degree, 900 being a quarter turn, and `sign` sets its direction
  // for this surface. The product is formed in 64 bits because negating the smallest int would
  // overflow.
  selectCommandFont(ctx, r.arg(5).text, r.arg(6).value, options.style, saturate(static_cast<long long>(r.arg(4).value) * sign));
  const ScaleContext c = scaleContext(ctx);
  surface.setTextColor(ctx.penColor);
  // Placed by the text alignment in force (top-left unless a rotation
  // code changed it); drawn whether visible or not.
  surface.textOut(positionX(c, r.arg(2)), positionY(c, r.arg(3)), r.arg(1).text);
}

void drawBoxedTextCommand(RenderContext& ctx, const CommandRecord& r) {
  Surface& surface = ctx.surface;
  TextStateKeeper keep(surface);
  const FontOptions options = fontOptions(r.arg(8).text);
  selectCommandFont(ctx, r.arg(6).text, r.arg(7).value, options.style, 0);
  Rect rect = commandRect(ctx, r, 2);
  if (!surface.rectVisible(rect)) return;
  surface.setTextColor(ctx.penColor);
  // CTEXT centres a single line both ways, while BTEXT starts at the left and breaks between
  // words.
  const unsigned format = r.command == document::kCommandCText
                              ? kFormatSingleLine | kFormatCenter | kFormatVCenter | kFormatNoPrefix
                              : kFormatWordBreak | kFormatNoPrefix | kFormatLeft;
  surface.drawText(r.arg(1).text, rect, format);
}

void drawDTextCommand(RenderContext& ctx, const CommandRecord& r) {
  Surface& surface = ctx.surface;
  TextStateKeeper keep(surface);
  const FontOptions options = fontOptions(r.arg(8).text);
  selectCommandFont(ctx, r.arg(6).text, r.arg(7).value, options.style, 0);
  const std::string& text = r.arg(1).text;
  const Size whole = surface.measureText(text);
  Rect rect = commandRect(ctx, r, 2);
  if (!surface.rectVisible(rect)) return;
  surface.setTextColor(ctx.penColor);

  // The characters (a double-byte character counts once).
  std::vector<std::string_view> chars;
  for (std::size_t i = 0; i < text.size();) {
    // The min keeps a lead byte at the very end of the text from counting a byte that is not
    // there.
    const std::size_t n = std::min(text::cp932CharLength(text, i), text.size() - i);
    chars.push_back(std::string_view(text).substr(i, n));
    i += n;
  }
  const long long gaps = static_cast<long long>(chars.size()) - 1;
  // An empty text has gaps of -1 and ends here.
  if (gaps < 0) return;
  if (gaps == 0) {
    // One character has no gaps to spread over: it is centred.
    surface.drawText(text, rect, kFormatSingleLine | kFormatCenter | kFormatVCenter | kFormatNoPrefix);
    return;
  }
  long long x1 = rect.left, x2 = rect.right;
  // The space left over is shared out between the characters. With 11 characters and 109 free
  // units, step is 10 and rest is 9 - 2 = 7, so both ends move in by 3. A text wider than the
  // rectangle gives a negative step, which pulls its characters together.
  const long long freeSpace = (x2 - x1) - whole.cx;
  const long long step = freeSpace / gaps;
  const long long rest = freeSpace % gaps - 2;
  if (rest > 0) {
    x1 += rest / 2;
    x2 -= rest / 2;
  }

  // A run of blanks across the rectangle draws the font's underline or
  // strike-out over the whole width.
  const long long height = static_cast<long long>(rect.top) - rect.bottom;  // positive downward extent
  const int middle = saturate(rect.top - height / 2);
  const int space = surface.measureText(" ").cx;
  if (space > 0) {
    // The division rounds down, so ten blanks are added to reach past the right end. A reversed
    // rectangle can make the count negative, hence the test below.
    const long long blanks = std::min((x2 - x1) / space + 10, kMaxSpreadBlanks);
    if (blanks > 0) {
      Rect band{saturate(x1), saturate(middle + whole.cy / 2), saturate(x2), rect.bottom};
      surface.drawText(std::string(static_cast<std::size_t>(blanks), ' '), band, kFormatSingleLine);
    }
  }

  // Half the text height above the middle, which centres the row vertically: middle -50 and height
  // 20 give -40.
  const int top = saturate(static_cast<long long>(middle) + whole.cy / 2);
  long long x = x1;
  for (std::string_view ch : chars) {
    surface.textOut(saturate(x), top, ch);
    x += surface.measureText(ch).cx + step;
  }
}

}  // namespace tabulon::render
