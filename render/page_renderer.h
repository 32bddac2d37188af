// The page renderer: draws the current page of a document onto a drawing
// surface, for the screen view, a print preview and printing alike.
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
};

// Draws the document's current page. A page number outside 1 to the page
// count draws nothing. A draw of another page started while this one is
// unfinished (a nested draw from a message handled during it) sets the
// current page back to the unfinished one and draws nothing.
//
// Before the first draw of a page of a form with LineConnect on, the
// page's ruled lines are completed in the document (once; the page is
// marked), with progress shown when drawing on the screen.
void drawPage(Surface& surface, PageSource& source, const DrawOptions& options = {});

}  // namespace tabulon::render
