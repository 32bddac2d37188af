// The extension command executor: draws what an internal command record
// asks for (texts, figures, bitmaps, barcodes) and applies MOVE, ALIAS,
// PCOLOR and BCOLOR to the page draw.
#pragma once

#include <string_view>

#include "document/command_record.h"  // the command numbers
#include "render/render_context.h"

namespace tabulon::render {

// Executes one record (a line that document::isCommandRecord accepts).
// Unknown command numbers and records too short to hold one do nothing.
void executeCommand(RenderContext& ctx, std::string_view record);

}  // namespace tabulon::render
