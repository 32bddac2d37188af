/*
 * Supplies the state a page starts with, taking the column pitch from the shared column width
 * table.
 */
#include "render/render_state.h"

#include <algorithm>

namespace tabulon::render {

float tablePitch(int index) {
  const auto& table = document::kColumnWidths;
  // An index outside the table reads entry 0 instead of memory beyond it.
  if (index < 0 || static_cast<std::size_t>(index) >= table.size()) index = 0;
  const document::ColumnWidth& w = table[static_cast<std::size_t>(index)];
  return static_cast<float>(w.numerator * 1000) / static_cast<float>(w.denominator);
}

RenderState initialRenderState(const document::FormSetting& form) {
  RenderState s;
  s.linePitch = form.YPitch;
  // Kinds 1 and 2 own five table entries each, 5 to 9 and 10 to 14: kind 2 with XPitch 3 reads
  // entry 13.
  switch (form.FontKind) {
    case 0:
      s.pitch = tablePitch(0);
      break;
    case 1:
    case 2:
      // XPitch is not forced into 0 to 4 when stored; other values read as 0.
      s.pitch = tablePitch(form.FontKind * 5 + (form.XPitch >= 0 && form.XPitch <= 4 ? form.XPitch : 0));
      break;
    default:
      s.pitch = 100;
      break;
  }
  if (form.FontKind == 2) {
    s.fontWidthUnit = 5;
    s.fontHeightUnit = 14;
  }
  return s;
}

}  // namespace tabulon::render
