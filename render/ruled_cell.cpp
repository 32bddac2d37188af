/*
 * Draws a ruled cell by looking its code up in the segment table and splitting the entry into four
 * half-segment weights. Each half is then stroked with its own pen, which stays selected on the
 * surface afterwards.
 */
#include "render/ruled_cell.h"

namespace tabulon::render {
namespace {

void segment(Surface& surface, int weight, Point from, Point to) {
  // An absent half leaves the pen and the current position untouched.
  if (weight == 0) return;
  Pen pen;
  pen.style = Pen::Style::Solid;
  pen.width = weight;  // thin 1, thick 2 device units
  pen.color = Color::black();
  surface.setPen(pen);
  surface.moveTo(from.x, from.y);
  surface.lineTo(to.x, to.y);
}

}  // namespace

void drawRuledCell(Surface& surface, unsigned code, const Rect& rect) {
  const int index = ruledCellIndex(code);
  if (index < 0) return;
  const unsigned entry = kRuledCellSegments[static_cast<unsigned>(index)];
  // Code 0x8643 has index 0 and entry 0x10: nibble 1 gives two thin horizontal halves, nibble 0 no
  // vertical ones.
  const NibbleHalves horizontal = nibbleHalves(entry >> 4);
  const NibbleHalves vertical = nibbleHalves(entry & 0x0F);

  const int centre = (rect.left + rect.right) / 2;
  const int middle = (rect.top + rect.bottom) / 2;
  const int cellTop = rect.top - 1;
  const int cellBottom = rect.bottom + 1;

  segment(surface, horizontal.first, {rect.left, middle}, {centre, middle});
  segment(surface, horizontal.second, {rect.right, middle}, {centre, middle});
  segment(surface, vertical.first, {centre, cellTop}, {centre, middle});
  segment(surface, vertical.second, {centre, middle},
          {centre, vertical.second == 2 ? rect.bottom : cellBottom});
}

}  // namespace tabulon::render
