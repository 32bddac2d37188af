/*
 * Draws the page view's grid in two passes, vertical lines first and horizontal ones second. Both
 * take their positions from scaleMarks() for the document's ruler units and skip lines that the
 * surface reports as not visible.
 */
#include "ui/page_grid.h"

#include "ui/scale_marks.h"

namespace tabulon::ui {

namespace {

render::Pen gridPen(bool major) {
  render::Pen pen;
  pen.width = 1;
  pen.color = major ? kGridMajorColor : kGridMinorColor;
  return pen;
}

}  // namespace

void drawGrid(render::Surface& surface, const document::CTabulonDoc& doc, int zoom) {
  const document::PageSize page = doc.pageSize();
  const document::ViewSettings& view = doc.viewSettings();
  const int widthIndex = doc.formSetting().columnWidthIndex();
  const int right = gridExtent(page.width, zoom);
  // Downwards is negative on the surface, so the lower end and the horizontal lines' positions are
  // negated: a mark at 100 is drawn at y = -100.
  const int bottom = -gridExtent(page.height, zoom);

  for (const ScaleMark& m : scaleMarks(ScaleAxis::Horizontal, view.horzRulerUnit, page.width, zoom, widthIndex)) {
    if (!surface.rectVisible({m.position, 0, m.position + 1, bottom})) continue;
    surface.setPen(gridPen(m.major));
    surface.moveTo(m.position, 0);
    surface.lineTo(m.position, bottom);
  }
  for (const ScaleMark& m : scaleMarks(ScaleAxis::Vertical, view.vertRulerUnit, page.height, zoom, widthIndex)) {
    const int y = -m.position;
    if (!surface.rectVisible({0, y, right, y - 1})) continue;
    surface.setPen(gridPen(m.major));
    surface.moveTo(0, y);
    surface.lineTo(right, y);
  }
}

}  // namespace tabulon::ui
