// The measuring grid of the page view, drawn through the same surface as
// the page: light grey lines every step, grey majors, over 110 % of the
// page in both directions. Never drawn when printing or previewing.
#pragma once

#include "document/tabulon_doc.h"
#include "render/surface.h"

namespace tabulon::ui {

inline constexpr render::Color kGridMinorColor{192, 192, 192};
inline constexpr render::Color kGridMajorColor{128, 128, 128};

// Draws the grid of the document's ruler units at `zoom`; lines whose
// narrow rectangle is not visible on the surface are skipped.
void drawGrid(render::Surface& surface, const document::CTabulonDoc& doc, int zoom);

}  // namespace tabulon::ui
