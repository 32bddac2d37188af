// Everything one page draw works with: the surface, the document, the
// render state and the per-draw values that text lines and extension
// commands share (cursor, MOVE offset, colours, aliases).
#pragma once

#include <ctime>
#include <string>
#include <vector>

#include "document/form_setting.h"
#include "render/page_source.h"
#include "render/render_state.h"
#include "render/surface.h"

namespace tabulon::render {

struct Alias {
  std::string name;  // as defined; compared without regard to A-Z case
  std::string text;
};
using AliasTable = std::vector<Alias>;

struct RenderContext {
  RenderContext(Surface& s, PageSource& src, SurfaceKind k, bool visibilityTest)
      : surface(s), source(src), kind(k), visibility(visibilityTest), form(src.formSetting()) {}

  Surface& surface;
  PageSource& source;
  SurfaceKind kind;
  bool visibility;  // skip characters and figures outside the visible area
  const document::FormSetting& form;
  int zoom = 100;
  int page = 0;
  int pageCount = 0;
  int widthIndex = 0;  // column width table index of the form

  RenderState state;
  float leftMargin = 0;  // column space
  float moveX = 0;       // x offset set by MOVE, column space
  float y = 0;           // line space, top of the current line
  Color penColor = Color::black();
  Color fillColor = Color::black();
  AliasTable aliases;
  FontSpec pageFont;  // the text font as selected at the page start
  std::time_t now = 0;  // the time DATEEX and TIMEEX show; 0: the clock's
};

// +1 or -1: escapements are positive on the screen and on NT printers,
// negative in a print preview and on other printers; with the
// reverse-rotation switch negative everywhere except in a preview.
int escapementSign(SurfaceKind kind, bool ntFamily, bool reverseRotation);

// Text alignment for a rotation: 0 top-left, 1 bottom-left, 2
// bottom-right, 3 top-right.
unsigned rotationAlignment(int rotation);

// Selects the text font of the render state (face FontName, cell
// height unit x vertical factor, width unit x horizontal factor, zoomed;
// bold and italic; escapement from the rotation) and its alignment.
FontSpec selectTextFont(RenderContext& ctx);

}  // namespace tabulon::render
