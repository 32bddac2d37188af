// What each entry of the control-code table does to the render state.
#pragma once

#include "render/page_source.h"
#include "render/render_state.h"

namespace tabulon::render {

// Index of entries with a fixed meaning (entries 38 and later have none).
enum ControlEntry : int {
  kBoldOn = 0, kBoldOff = 1, kUnderlineOn = 2, kUnderlineOff = 3, kItalicOn = 4, kItalicOff = 5,
  kShadingArg = 6, kShadingOff = 7, kShading1 = 8, kShading5 = 12,
  kPica = 13, kHalfWidthArg = 14, kImageArg = 15, kHalfWidth0 = 16, kHalfWidth4 = 20,
  kImage0 = 21, kImage4 = 25,
  kEnlargeArg = 26, kDoubleHeight = 27, kDoubleWidth = 28, kQuadruple = 29, kNormalSize = 30,
  kLinePitchArg = 31, kRotationArg = 32, kRotation1 = 33, kRotation0 = 36, kTextColour = 37,
};

struct ControlEffect {
  bool fontChanged = false;  // the text font must be selected anew
  bool linePitchSet = false; // a line pitch takes effect at the end of the line
  int linePitch = 0;
};

// Applies entry `match.entry` with its arguments to the state.
ControlEffect applyControlCode(RenderState& state, const ControlCodeMatch& match);

// Applies only the enlargement (26 to 30) and rotation (32 to 36) entries,
// as the baseline pre-scan does; true when the entry was one of them.
bool applyCellShapeCode(int& horizontal, int& vertical, int& rotation, const ControlCodeMatch& match);

}  // namespace tabulon::render
