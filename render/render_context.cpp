/*
 * Turns the render state into a font and alignment and selects both on the surface, with the font
 * coming from the page source's font cache.
 */
#include "render/render_context.h"

#include "render/coordinates.h"
#include "render/font_cache.h"

namespace tabulon::render {

int escapementSign(SurfaceKind kind, bool ntFamily, bool reverseRotation) {
  // Tested first because the switch overrides the screen and NT printer cases below.
  if (reverseRotation && kind != SurfaceKind::Preview) return -1;
  if (kind == SurfaceKind::Screen) return 1;
  if (kind == SurfaceKind::Printer && ntFamily) return 1;
  return -1;
}

unsigned rotationAlignment(int rotation) {
  switch (rotation) {
    case 1: return kAlignBottom | kAlignLeft;
    case 2: return kAlignBottom | kAlignRight;
    case 3: return kAlignTop | kAlignRight;
    default: return kAlignTop | kAlignLeft;
  }
}

FontSpec selectTextFont(RenderContext& ctx) {
  const RenderState& s = ctx.state;
  FontKey key;
  key.face = ctx.form.FontName;
  // Multiplied as long long to avoid int overflow; unit 15, factor 2 and zoom 150 give 45.
  key.height = saturate(static_cast<long long>(s.fontHeightUnit) * s.verticalFactor * ctx.zoom / 100);
  key.width = saturate(static_cast<long long>(s.fontWidthUnit) * s.horizontalFactor * ctx.zoom / 100);
  key.style = (s.bold ? kFontBold : 0u) | (s.italic ? kFontItalic : 0u);
  // In tenths of a degree: rotation 1 in a preview gives -900.
  key.escapement = s.rotation * 900 *
                   escapementSign(ctx.kind, ctx.source.ntFamily(), ctx.source.reverseRotation());
  FontSpec font = ctx.source.fontCache().get(key);
  ctx.surface.selectFont(font);
  ctx.surface.setTextAlign(rotationAlignment(s.rotation));
  return font;
}

}  // namespace tabulon::render
