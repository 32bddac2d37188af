// The eight QR mask patterns.
#pragma once

#include <cstdint>

namespace tabulon::barcode::detail {

// Copies the size x size matrix `from` to `to` (rows `stride` bytes apart),
// inverting bit 0 of every module without `functionFlag` where mask
// pattern `mask` (0 to 7) is dark.
void qrApplyMask(int mask, const uint8_t* from, uint8_t* to, int size, int stride, uint8_t functionFlag);

}  // namespace tabulon::barcode::detail
