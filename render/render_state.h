// The drawing state that control codes change while a page is drawn. It
// is reset at the start of every page draw; nothing carries over from one
// page to the next.
#pragma once

#include "document/form_setting.h"
#include "render/surface.h"

namespace tabulon::render {

struct RenderState {
  bool bold = false;
  bool underline = false;  // drawn as a line under each character
  bool italic = false;
  int shading = 0;          // 0 none; 1 to 8 a pattern behind each character
  int horizontalFactor = 1;
  int verticalFactor = 1;
  int fontWidthUnit = 8;    // 1/100 inch per unit of horizontal factor
  int fontHeightUnit = 15;  // 1/100 inch per unit of vertical factor
  int rotation = 0;         // 0 upright, 1 90, 2 180, 3 270 degrees
  float pitch = 100;        // advance of one half-width column, 1/1000 inch
  int linePitch = 20;       // 1/120 inch, advance of a line of factor 1
  Color textColor = Color::black();
};

// Advance of one column at column-width-table index `index`, in 1/1000
// inch: numerator x 1000 / denominator, single precision.
float tablePitch(int index);

// The state at the start of a page for a form setting: pitch from
// FontKind and XPitch (FontKind 0 always index 0; FontKind other than 0, 1
// and 2 starts like pica), units 8 x 15 (5 x 14 for image), line pitch
// YPitch.
RenderState initialRenderState(const document::FormSetting& form);

}  // namespace tabulon::render
