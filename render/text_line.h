// Drawing one text line of a page character by character, as a line
// printer prints it: control sequences change the state, ruled cells
// become segments, tabs jump to the next stop, shading and underline are
// drawn per character.
#pragma once

#include <string_view>

#include "render/render_context.h"

namespace tabulon::render {

// The tallest cell height factor of a line, starting from the current
// vertical factor; only enlargement and rotation codes are applied, to a
// private copy of the state.
int tallestCellFactor(const RenderContext& ctx, std::string_view line);

// Draws a text line at the current y position. Returns the line's height
// factor (the largest cell height factor met, at least the vertical
// factor at its start); a line-pitch code takes effect in ctx.state when
// the line ends.
int drawTextLine(RenderContext& ctx, std::string_view line);

}  // namespace tabulon::render
