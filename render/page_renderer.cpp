#include "render/page_renderer.h"

#include "document/command_record.h"
#include "document/ruled_line.h"
#include "render/alias.h"
#include "render/coordinates.h"
#include "render/extension_commands.h"
#include "render/render_context.h"
#include "render/text_line.h"

namespace tabulon::render {
namespace {

void completePage(PageSource& source, int page, bool showProgress) {
  std::vector<std::string> lines = source.pageLines(page);
  document::RuledLineSyntax syntax;
  syntax.tabs = source.formSetting().Tabs;
  syntax.escByte = source.escByte();
  syntax.matchControl = [&source](std::string_view afterEsc) -> std::optional<std::size_t> {
    const ControlCodeMatch m = source.matchControlCode(afterEsc);
    if (m.entry < 0) return std::nullopt;
    return m.used;
  };
  document::completeRuledLines(lines, syntax, showProgress ? source.progress() : nullptr);
  source.replacePageLines(page, lines);
}

}  // namespace

void drawPage(Surface& surface, PageSource& source, int page, const DrawOptions& options) {
  // 1. Page in range.
  const int count = source.pageCount();
  if (page <= 0 || page > count) return;

  // 2. Reset the state of the draw.
  RenderContext ctx(surface, source, options.kind, options.visibilityTest);
  const document::FormSetting& form = ctx.form;
  ctx.zoom = options.zoom;
  ctx.page = page;
  ctx.pageCount = count;
  ctx.widthIndex = document::columnWidthIndex(form.FontKind, form.XPitch);
  ctx.state = initialRenderState(form);
  // LeftMargin columns of the form's own width: tenths of a column x 100
  // converted to hundredths of an inch reads as thousandths.
  ctx.leftMargin = static_cast<float>(document::convertCoordinate(
      saturate(static_cast<long long>(form.LeftMargin) * 100), document::ConversionUnit::TenthColumn,
      document::ConversionUnit::HundredthInch, ctx.widthIndex));
  ctx.y = static_cast<float>(static_cast<long long>(form.UpMargin) * 20);
  surface.setTextColor(Color::black());
  surface.setTextAlign(kAlignTop | kAlignLeft);

  // 3. Ruled-line completion, once per page.
  if (form.LineConnect != 0 && !source.completionMark(page)) {
    source.setCompletionMark(page);
    completePage(source, page, options.kind == SurfaceKind::Screen);
  }

  // 4. Background mode and the text font.
  surface.setBackgroundMode(BackgroundMode::Transparent);
  const FontSpec previousFont = surface.currentFont();
  ctx.pageFont = selectTextFont(ctx);

  // 5. The lines in order.
  const unsigned char ext = source.extByte();
  for (const std::string& stored : source.pageLines(page)) {
    const std::string line = expandAliases(stored, ctx);
    if (line.size() >= 2 && static_cast<unsigned char>(line[0]) == ext &&
        static_cast<unsigned char>(line[1]) == ext)
      continue;  // a comment line: invisible, takes no space
    if (document::isCommandRecord(line)) {
      executeCommand(ctx, line);
      continue;
    }
    const int factor = drawTextLine(ctx, line);
    ctx.y += static_cast<float>(static_cast<long long>(factor) * ctx.state.linePitch);
  }

  // 6. The font selected before.
  surface.selectFont(previousFont);
}

}  // namespace tabulon::render
