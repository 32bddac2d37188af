// The page renderer: draws one page of a document onto a drawing surface,
// for the screen view, a print preview and printing alike.
#pragma once

#include "render/page_source.h"
#include "render/surface.h"

namespace tabulon::render {

struct DrawOptions {
  SurfaceKind kind = SurfaceKind::Screen;
  // Skip characters and figures whose rectangle is not visible on the
  // surface (their advance still counts). The view sets it; printing may
  // leave it on, since a printer page shows everything.
  bool visibilityTest = true;
  // Percent; 100 for printers and previews, the document's zoom on the
  // screen.
  int zoom = 100;
};

// Draws page `page` (from 1) of the source at options.zoom. A page number
// outside 1 to the page count draws nothing. Each draw keeps its state to
// itself, so draws of different pages (a repaint started while a page
// prints, two preview pages) never disturb one another.
//
// Before the first draw of a page of a form with LineConnect on, the
// page's ruled lines are completed in the document (once; the page is
// marked), with progress shown when drawing on the screen.
void drawPage(Surface& surface, PageSource& source, int page, const DrawOptions& options = {});

}  // namespace tabulon::render
