// The extension command executor: draws what an internal command record
// asks for (texts, figures, bitmaps, barcodes) and applies MOVE, ALIAS,
// PCOLOR and BCOLOR to the page draw.
#pragma once

#include <string_view>

#include "render/render_context.h"

namespace tabulon::render {

// Command numbers (the position of the template in the extension table).
enum ExtensionCommand : int {
  kCmdText = 0, kCmdSText = 1, kCmdCText = 2, kCmdLine = 3, kCmdBox = 4, kCmdEllipse = 5,
  kCmdRoundBox = 6, kCmdArc = 7, kCmdPie = 8, kCmdBarcode = 9, kCmdBarcodeJan = 10,
  kCmdBarcodeNw7 = 11, kCmdBarcodeItf = 12, kCmdBarcodeCode39 = 13, kCmdBarcodeJan8 = 14,
  kCmdBarcodeUpce = 15, kCmdBarcodePost = 16, kCmdBmpFile = 17, kCmdInclude = 18, kCmdMove = 19,
  kCmdWallpaper = 20, kCmdAlias = 21, kCmdBText = 22, kCmdDText = 23, kCmdPColor = 24,
  kCmdBColor = 25, kCmdBarcodeCode128 = 26, kCmdBarcodeEan128 = 27, kCmdBarcodeQr = 28,
};

// Executes one record (a line whose first byte is 0x05). Unknown command
// numbers and records too short to hold one do nothing.
void executeCommand(RenderContext& ctx, std::string_view record);

}  // namespace tabulon::render
