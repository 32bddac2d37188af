/*
 * Turns a matched control code into changes of the render state and tells the caller what else
 * must follow. applyControlCode offers each match to applyCellShapeCode first, then tests the
 * numbered ranges of shading and pitch entries, and last the single entries. Changes stay in the
 * state for later text, while the returned effect reports a changed font or a requested line
 * pitch.
 */
#include "render/control_codes.h"

#include <algorithm>
#include <array>

namespace tabulon::render {
namespace {

// Entries 16 to 20 and 21 to 25 use these whole numbers, not the exact
// fractions of the column width table.
constexpr std::array<float, 5> kHalfWidthPitches{75, 81, 86, 93, 100};
constexpr std::array<float, 5> kImagePitches{50, 56, 62, 68, 75};

// Spacing arguments beyond the table (the matcher delivers one digit, up
// to 9) take its last entry.
int spacing(int arg) { return std::clamp(arg, 0, 4); }

// Pitch codes set these units and the pitch together, since a pitch left with the other group's
// units would mix two kinds of font size.
void halfWidthUnits(RenderState& s) {
  s.fontWidthUnit = 8;
  s.fontHeightUnit = 15;
}
void imageUnits(RenderState& s) {
  s.fontWidthUnit = 5;
  s.fontHeightUnit = 14;
}

}  // namespace

// Works on three plain integers, so it needs no render state. True means the entry belongs to this
// group, even if no value changed; false leaves all three untouched.
bool applyCellShapeCode(int& horizontal, int& vertical, int& rotation, const ControlCodeMatch& m) {
  switch (m.entry) {
    // The first argument is the height factor and the second the width factor, so arguments 2 and
    // 1 give double height.
    case kEnlargeArg: vertical = m.arg(1); horizontal = m.arg(2); return true;
    case kDoubleHeight: horizontal = 1; vertical = 2; return true;
    case kDoubleWidth: horizontal = 2; vertical = 1; return true;
    case kQuadruple: horizontal = 2; vertical = 2; return true;
    case kNormalSize: horizontal = 1; vertical = 1; return true;
    case kRotationArg:
      // Rotations beyond 3 have no alignment or angle: they change nothing.
      if (m.arg(1) >= 0 && m.arg(1) <= 3) rotation = m.arg(1);
      return true;
    case kRotation1: case kRotation1 + 1: case kRotation1 + 2: rotation = m.entry - kRotation1 + 1; return true;
    case kRotation0: rotation = 0; return true;
    default: return false;
  }
}

ControlEffect applyControlCode(RenderState& s, const ControlCodeMatch& m) {
  ControlEffect effect;
  const int n = m.entry;
  if (applyCellShapeCode(s.horizontalFactor, s.verticalFactor, s.rotation, m)) {
    effect.fontChanged = true;
    return effect;
  }
  if (n >= kShading1 && n <= kShading5) {
    // The entries are consecutive, so the distance from the first gives the level: kShading1 + 2
    // sets shading 3.
    s.shading = n - kShading1 + 1;
  } else if (n >= kHalfWidth0 && n <= kHalfWidth4) {
    halfWidthUnits(s);
    s.pitch = kHalfWidthPitches[static_cast<std::size_t>(n - kHalfWidth0)];
    effect.fontChanged = true;
  } else if (n >= kImage0 && n <= kImage4) {
    imageUnits(s);
    s.pitch = kImagePitches[static_cast<std::size_t>(n - kImage0)];
    effect.fontChanged = true;
  } else {
    switch (n) {
      case kBoldOn: s.bold = true; effect.fontChanged = true; break;
      case kBoldOff: s.bold = false; effect.fontChanged = true; break;
      // Underline, like shading and colour, changes the state without reporting a font change.
      case kUnderlineOn: s.underline = true; break;
      case kUnderlineOff: s.underline = false; break;
      case kItalicOn: s.italic = true; effect.fontChanged = true; break;
      case kItalicOff: s.italic = false; effect.fontChanged = true; break;
      case kShadingArg: s.shading = m.arg(1); break;
      case kShadingOff: s.shading = 0; break;
      case kPica:
        halfWidthUnits(s);
        s.pitch = 100;
        effect.fontChanged = true;
        break;
      case kHalfWidthArg:
        halfWidthUnits(s);
        // Half-width pitches start at table index 5 and image pitches at 10, five each: argument 7
        // is held to 4 and reads index 9 here, or 14 for images.
        s.pitch = tablePitch(5 + spacing(m.arg(1)));
        effect.fontChanged = true;
        break;
      case kImageArg:
        imageUnits(s);
        s.pitch = tablePitch(10 + spacing(m.arg(1)));
        effect.fontChanged = true;
        break;
      case kLinePitchArg:
        // The line pitch is not kept in the state; the caller gets the raw argument through the
        // effect.
        effect.linePitchSet = true;
        effect.linePitch = m.arg(1);
        break;
      case kTextColour:
        // Only the low 8 bits of each colour argument count, so 300 becomes 44.
        s.textColor = {static_cast<std::uint8_t>(m.arg(1) & 0xFF), static_cast<std::uint8_t>(m.arg(2) & 0xFF),
                       static_cast<std::uint8_t>(m.arg(3) & 0xFF)};
        break;
      default: break;  // entries added by the user: skipped, no effect
    }
  }
  return effect;
}

}  // namespace tabulon::render
