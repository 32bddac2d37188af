// The marks of the measuring grid and of the rulers: both follow the
// ruler units of the document and reach 110 % of the page.
#pragma once

#include <vector>

#include "document/tabulon_doc.h"

namespace tabulon::ui {

enum class ScaleAxis {
  Horizontal,  // marks along x: vertical grid lines, horizontal ruler ticks
  Vertical,    // marks along y: horizontal grid lines, vertical ruler ticks
};

struct ScaleMark {
  int n = 0;         // the mark's value in the unit's steps (tenths of a column or line, hundredths of an inch, tenths of a millimetre)
  int position = 0;  // distance from the page origin, 1/100 inch x zoom / 100
  bool major = false;
  // The ruler's label of a major mark: columns, lines, tenths of an inch
  // or millimetres.
  int label() const { return n / 10; }
  friend bool operator==(const ScaleMark&, const ScaleMark&) = default;
};

// The marks along one axis: n = 0, s, 2s, ... while n converted to
// hundredths of an inch is within 110 % of `pageExtent` (hundredths of an
// inch). Steps: 10 tenths of a column or line, 10 hundredths of an inch,
// 50 tenths of a millimetre; majors every 10 steps (every 5 lines for line
// units).
std::vector<ScaleMark> scaleMarks(ScaleAxis axis, document::RulerUnit unit, int pageExtent, int zoom,
                                  int widthIndex);

// The extent the grid covers: 110 % of the page extent, zoomed.
int gridExtent(int pageExtent, int zoom);

}  // namespace tabulon::ui
