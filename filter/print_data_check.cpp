/*
 * Judges from a leading sample whether input reads as text.
 */
#include "filter/print_data_check.h"

#include <cstddef>

namespace tabulon::filter {

bool looksLikePrintData(std::string_view bytes) {
  const std::string_view sample = bytes.substr(0, 64 * 1024);
  size_t strange = 0;
  for (const char c : sample) {
    const auto b = static_cast<unsigned char>(c);
    if (b == 0) return false;
    const bool control = b < 0x20 || b == 0x7F;
    const bool printerControl = b == '\t' || b == '\n' || b == 0x0B || b == 0x0C || b == '\r' || b == 0x0E ||
                                b == 0x0F || b == 0x1B || b == 0x1C;
    if (control && !printerControl) ++strange;
  }
  // Of 64 bytes, two strange ones pass (64 <= 64) and three fail (96 > 64). Empty input passes,
  // since 0 <= 0.
  return strange * 32 <= sample.size();
}

}  // namespace tabulon::filter
